// The program's platform layer in a browser page (headless Chromium, software WebGL): two fingers
// landing together fire one shot and the page's audio runs after the first tap; a tab going out of
// sight pauses the game (the next tap resumes, the one after fires); the saves live in IndexedDB,
// where a damaged data.dat is set aside and a fresh game starts with the notice, and a broken
// settings.json is set aside (when the settings are next written); a change the page left before the
// store had copied it is kept across the reload, and a damaged note of it is set aside; storage the
// browser refuses shows the disk-full notice while play goes on; the rate link opens the store's page
// in a new tab.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  centreOf, freshGame, gameReady, openSettings, playAreaCentre, reload, siteForTests, switchSound, ui, waitLabel,
  waitUi,
} from './harness.mjs';

const score = '/Canvas/Hud/Score/Value';
const level = '/Canvas/Hud/ProgressBar/CurLevel/Label';
const notice = '/Canvas/SaveNotice';
const noticeLabel = '/Canvas/SaveNotice/Box/Label';
// Where the program keeps its data folder in the page (SDL's per-user folder in the virtual files),
// and the localStorage key of the changes a page left before they reached the store.
const dataDir = '/libsdl/rangeline/rangeline';
const noteKey = `rangeline-store:${dataDir}`;

const env = siteForTests();

// Touch points through the browser's own input pipeline (touchstart / touchend on the canvas), each
// event a list of the points touching.
async function touches(page, events) {
  const cdp = await page.context().newCDPSession(page);
  for (const [type, points] of events) await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await cdp.detach();
}

// Until the store has copied what the page wrote (the program's copies run after each save).
const persisted = (page) => page.waitForFunction(() => Module.rlStore && !Module.rlStore.busy && !Module.rlStore.again);

describe('the platform layer in a browser page', () => {
  test('two fingers landing together fire one shot, and the audio runs after the tap', async () => {
    const { context, page, problems } = await freshGame(env, { options: { hasTouch: true, isMobile: true } });
    const at = await playAreaCentre(page);
    await touches(page, [['touchStart', [{ x: at.x, y: at.y, id: 1 }, { x: at.x + 40, y: at.y, id: 2 }]],
      ['touchEnd', []]]);
    await waitLabel(page, score, '1');
    await page.waitForTimeout(1500);
    assert.equal((await ui(page, score)).text, '1', 'the second finger fired too');
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    assert.equal(audio, 'running');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a tab out of sight pauses the game: the next tap resumes it, the one after fires', async () => {
    const { context, page, problems } = await freshGame(env);
    const at = await playAreaCentre(page);
    await page.evaluate(() => {
      const hidden = (h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      hidden(true);
      return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => { hidden(false); r(); })));
    });
    await page.waitForTimeout(500);
    await page.mouse.click(at.x, at.y);
    await page.waitForTimeout(1500);
    assert.equal((await ui(page, score)).text, '0', 'the tap that resumes does not fire');
    await page.mouse.click(at.x, at.y);
    await waitLabel(page, score, '1');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a damaged data.dat in IndexedDB is set aside and a fresh game starts with the notice', async () => {
    const { context, page, problems } = await freshGame(env);
    const damaged = [0, 1, 0, 0, 0, 255, 255, 255, 255, 7, 7];
    await page.evaluate(([dir, bytes]) => {
      FS.writeFile(dir + '/data.dat', new Uint8Array(bytes));
      Module.rlPersist();
    }, [dataDir, damaged]);
    await persisted(page);
    await reload(page);
    await waitUi(page, notice, (o) => o.active, 'shown');
    assert.match((await ui(page, noticeLabel)).text, /\S/);
    assert.equal((await ui(page, level)).text, '1');
    const files = await page.evaluate((dir) => FS.readdir(dir), dataDir);
    assert.ok(files.includes('data.dat.unreadable'), files.join(' '));
    // The set-aside copy is in the store too, byte for byte: it is there after another reload.
    await persisted(page);
    await reload(page);
    const kept = await page.evaluate((dir) => Array.from(FS.readFile(dir + '/data.dat.unreadable')), dataDir);
    assert.deepEqual(kept, damaged);
    assert.deepEqual(problems.filter((p) => !p.includes('save:')), []);
    await context.close();
  });

  test('a broken settings.json is told and the game starts with its defaults', async () => {
    const { context, page, problems, lines } = await freshGame(env);
    await page.evaluate((dir) => {
      FS.writeFile(dir + '/settings.json', '{"music": fal');
      Module.rlPersist();
    }, dataDir);
    await persisted(page);
    await reload(page);
    assert.equal((await ui(page, level)).text, '1');
    // The desktop's rule: the broken file stays until the settings are next written, then it is kept
    // aside as settings.json.broken; meanwhile the defaults hold and the start says so. (The browser
    // build keeps no window size, so it writes no settings: the file stays, read and told each start.)
    assert.ok(lines.some((l) => l.includes('settings.json is not a JSON object')), lines.join('\n'));
    assert.equal(await page.evaluate((dir) => FS.readFile(dir + '/settings.json', { encoding: 'utf8' }), dataDir),
      '{"music": fal');
    assert.deepEqual(problems.filter((p) => !p.includes('settings')), []);
    await context.close();
  });

  test('a reload before the store has copied a change keeps it, and the note of it goes once copied', async () => {
    const { context, page, problems, lines } = await freshGame(env);
    // A store slow to copy: the page is left while its copy still runs.
    await page.evaluate(() => {
      const copy = FS.syncfs;
      FS.syncfs = (populate, done) => (populate ? copy(populate, done) : setTimeout(() => copy(populate, done), 600000));
    });
    const now = await switchSound(page, await openSettings(page));
    await reload(page);
    assert.ok(lines.some((l) => l.includes('storage: put back')), lines.join('\n'));
    assert.equal(await openSettings(page), now);
    // Once copied, the note holds none of the saves (at most analytics lines appended since).
    await persisted(page);
    const note = await page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '{"files":{}}'), noteKey);
    assert.deepEqual(Object.keys(note.files).filter((p) => !p.startsWith(`${dataDir}/analytics/`)), []);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a damaged note of changes is set aside with an error and the stored game plays', async () => {
    const { context, page, problems } = await freshGame(env);
    const damaged = [
      '{"version":1,"files":{',
      JSON.stringify({ version: 1, files: { [`${dataDir}/../../etc/data.dat`]: { mtime: 1, data: 'AA==' } }, removed: [] }),
      JSON.stringify({ version: 1, files: { [`${dataDir}/data.dat`]: { mtime: 1, data: '#not base64#' } }, removed: [] }),
      JSON.stringify({ version: 2, files: {}, removed: [] }),
    ];
    for (const note of damaged) {
      problems.length = 0;
      // Written from a page of the site without the game, since a game page leaving writes its own.
      await page.goto(env.site.url + 'page.css');
      await page.evaluate(([key, text]) => {
        localStorage.removeItem(key + '.damaged');
        localStorage.setItem(key, text);
      }, [noteKey, note]);
      await page.goto(env.site.url);
      await gameReady(page);
      assert.ok(problems.some((p) => p.includes('storage: the changes kept at the last reload are damaged')), note);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key + '.damaged'), noteKey), note);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), noteKey), null);
      assert.equal((await ui(page, level)).text, '1');
    }
    await context.close();
  });

  test('storage the browser refuses shows the disk-full notice and play goes on', async () => {
    const refuse = () => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('the quota is used up', 'QuotaExceededError');
      };
    };
    const { context, page, problems } = await freshGame(env, { initScript: refuse });
    // The sound switch writes settings.json through the save path at once.
    await switchSound(page, await openSettings(page));
    await waitUi(page, notice, (o) => o.active, 'shown');
    assert.ok(problems.some((p) => p.includes('refused to keep the saved game')), problems.join('\n'));
    await page.keyboard.press('Escape');
    await waitUi(page, '/Canvas/Settings', (o) => !o.active, 'closed');
    const at = await playAreaCentre(page);
    await page.mouse.click(at.x, at.y);
    await waitLabel(page, score, '1');
    await context.close();
  });

  test('the rate link opens the store page in a new tab', async () => {
    const { context, page } = await freshGame(env);
    await context.route('https://play.google.com/**', (route) => route.fulfill({ body: 'store' }));
    await openSettings(page);
    const rate = await centreOf(page, '/Canvas/Settings/RateUs');
    const [tab] = await Promise.all([context.waitForEvent('page'), page.mouse.click(rate.x, rate.y)]);
    await tab.waitForLoadState();
    assert.equal(tab.url(), 'https://play.google.com/store/apps/details?id=org.rangeline.game');
    assert.equal(await tab.evaluate(() => window.opener), null);
    await context.close();
  });
});
