// The static server of ./play --web: files of its folder with their types, the index for a folder,
// and nothing outside the folder whatever the path says (dot segments, encoded dots, NUL bytes).
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { addressOf, serve } from '../serve.mjs';

let dir;
let server;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'rangeline-serve-'));
  mkdirSync(path.join(dir, 'site/sub'), { recursive: true });
  writeFileSync(path.join(dir, 'site/index.html'), '<p>page</p>');
  writeFileSync(path.join(dir, 'site/game.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(dir, 'site/sub/index.html'), 'sub');
  writeFileSync(path.join(dir, 'secret.txt'), 'outside the site');
  server = await serve(path.join(dir, 'site'), 0);
});
after(() => {
  server?.close();
  rmSync(dir, { recursive: true, force: true });
});

// The raw request path goes out as written: the client does not tidy it.
function get(rawPath, method = 'GET') {
  const { port } = server.address();
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method }, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serves the files of its folder with their types', async () => {
  assert.match(addressOf(server), /^http:\/\/127\.0\.0\.1:\d+\/$/);
  const cases = [
    ['/', 200, 'text/html; charset=utf-8', '<p>page</p>'],
    ['/index.html?args=--autoplay', 200, 'text/html; charset=utf-8', '<p>page</p>'],
    ['/sub/', 200, 'text/html; charset=utf-8', 'sub'],
    ['/game.wasm', 200, 'application/wasm', '\0asm'],
    ['/missing.js', 404, undefined, null],
  ];
  for (const [p, status, type, body] of cases) {
    const r = await get(p);
    assert.equal(r.status, status, p);
    if (type) assert.equal(r.type, type, p);
    if (body !== null) assert.equal(r.body, body, p);
  }
  assert.equal((await get('/game.wasm', 'HEAD')).body, '');
  assert.equal((await get('/', 'POST')).status, 405);
});

test('never answers with a file outside its folder', async () => {
  for (const p of ['/../secret.txt', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt',
    '/%2e%2e%2fsecret.txt', '/x%00y', '/%ZZ', '//../secret.txt']) {
    const r = await get(p);
    assert.notEqual(r.body, 'outside the site', p);
    assert.ok(r.status === 400 || r.status === 404, `${p}: ${r.status}`);
  }
});
