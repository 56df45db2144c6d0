// The web build in headless Chromium on software WebGL, served from build/web/site/ on 127.0.0.1: the
// page loads with no console error, failed or outside request; its first frame shows the menu at level
// 1; clicks and touch taps fire; the bot completes level 1 and a reload continues at level 2 with the
// gems it earned; the sound switch survives a reload; a landscape window keeps the play area centred;
// the loading bar counts up; a missing WebGL 2 and unknown URL arguments are told on screen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  freshGame, gameReady, launchBrowser, openPage, openSettings, pictureFacts, playAreaCentre, reload, siteForTests,
  switchSound, ui, waitLabel, waitPlaying, waitUi,
} from './harness.mjs';

const level = '/Canvas/Hud/ProgressBar/CurLevel/Label';
const score = '/Canvas/Hud/Score/Value';
const money = '/Canvas/Hud/Money/Total';
const portrait = { width: 540, height: 960 };

const env = siteForTests();

describe('the game page', () => {
  test('loads cleanly and its first frame shows the menu at level 1', async () => {
    const { context, page, problems } = await freshGame(env);
    assert.match(await page.title(), /^rangeline \d+\.\d+\.\d+$/);
    assert.equal((await ui(page, level)).text, '1');
    assert.equal((await ui(page, score)).text, '0');
    const facts = await pictureFacts(page, await page.screenshot());
    assert.ok(facts.colours > 50, `the first frame has only ${facts.colours} colours`);
    assert.equal(await page.locator('#loading').isHidden(), true);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a click at the target breaks it, and so does a touch tap', async () => {
    for (const touch of [false, true]) {
      const { context, page, problems } = await freshGame(env, { options: touch ? { hasTouch: true, isMobile: true } : {} });
      const at = await playAreaCentre(page);
      if (touch) await page.touchscreen.tap(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
      await waitLabel(page, score, '1');
      assert.deepEqual(problems, [], touch ? 'touch' : 'click');
      await context.close();
    }
  });

  test('autoplay completes level 1 and a reload continues at level 2 with the gems earned', async () => {
    const { context, page, problems, lines } = await freshGame(env);
    const moneyBefore = Number((await ui(page, money)).text);
    await page.goto(env.site.url + '?args=--autoplay');
    await waitPlaying(page);
    // The complete panel says "+N" for the level's gems; the bot leaves it after a second.
    const gems = await waitUi(page, '/Canvas/LevelComplete/Results/Gems/Value', (o) => o.active, 'shown', 120000);
    assert.match(gems.text, /^\+\d+$/);
    const line = await waitFor(() => lines.find((l) => l.startsWith('level 1:')), "the bot's level 1 line");
    assert.match(line, /^level 1: shots \d+, time [\d.]+ s, complete, hash=/);
    await page.goto(env.site.url);
    await gameReady(page);
    assert.equal((await ui(page, level)).text, '2');
    assert.equal(Number((await ui(page, money)).text), moneyBefore + Number(gems.text));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the sound switch keeps its state across a reload', async () => {
    const { context, page, problems } = await freshGame(env);
    const now = await switchSound(page, await openSettings(page));
    await reload(page);
    assert.equal(await openSettings(page), now);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a landscape window keeps the play area centred', async () => {
    const { context, page, problems } = await freshGame(env);
    await page.setViewportSize({ width: 1280, height: 720 });
    const o = await waitUi(page, level, (x) => x.window[0] > x.window[1], 'in a landscape window');
    const [x, y, w, h] = o.playArea;
    assert.ok(Math.abs(x + w / 2 - 640) <= 1, `play area ${o.playArea}`);
    assert.ok(Math.abs(h - 720) <= 1 && Math.abs(w - (720 * 9) / 16) <= 2, `play area ${o.playArea}`);
    assert.equal(y, 0);
    await page.waitForTimeout(200);
    const facts = await pictureFacts(page, await page.screenshot());
    // What differs from the window's left edge (the sky) is the play area, centred.
    assert.ok(Math.abs(facts.left + facts.right - 1280) <= 8, `drawn from x=${facts.left} to ${facts.right}`);
    await page.mouse.click(640, 360);
    await waitLabel(page, score, '1');
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('the page around the game', () => {
  test('the loading bar counts up while the files download', async () => {
    const context = await env.browser.newContext({ viewport: portrait });
    const { page } = await openPage(context, env.site.url);
    await page.addInitScript(() => {
      window.seenPercents = [];
      new MutationObserver(() => {
        const p = document.getElementById('percent');
        if (p) window.seenPercents.push(p.textContent);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: -1 });
    await page.goto(env.site.url);
    await waitPlaying(page, 120000);
    const seen = await page.evaluate(() => window.seenPercents);
    const middle = seen.map((t) => parseInt(t, 10)).filter((p) => p > 0 && p < 100);
    assert.ok(middle.length >= 3, `percentages shown: ${seen.join(', ')}`);
    assert.ok(seen.some((t) => t.startsWith('100 %')));
    await context.close();
  });

  test('unknown URL arguments are told in the console and on screen', async () => {
    const context = await env.browser.newContext({ viewport: portrait });
    const { page, problems } = await openPage(context, env.site.url);
    await page.goto(env.site.url + '?level=3');
    await waitPlaying(page);
    assert.match(await page.locator('#notice').textContent(), /Unknown URL argument "level"/);
    assert.ok(problems.some((p) => p.includes('Unknown URL argument "level"')), problems.join('\n'));
    // The program's own flags: a bad one stops it with its usage, shown on the page.
    await page.goto(env.site.url + '?args=--no-such-flag');
    await page.waitForFunction(() => document.body.dataset.state === 'stopped', null, { timeout: 60000 });
    const notice = await page.locator('#notice').textContent();
    assert.match(notice, /exit code 2/);
    assert.match(notice, /--no-such-flag/);
    await context.close();
  });

  test('without WebGL 2 the page says what is missing', async () => {
    const plain = await launchBrowser(['--disable-webgl']);
    try {
      const context = await plain.newContext({ viewport: portrait });
      const { page } = await openPage(context, env.site.url);
      await page.goto(env.site.url);
      await page.waitForFunction(() => document.body.dataset.state === 'no-webgl2', null, { timeout: 30000 });
      assert.match(await page.locator('#notice').textContent(), /needs WebGL 2/);
      assert.equal(await page.locator('#notice').isVisible(), true);
    } finally {
      await plain.close();
    }
  });
});

async function waitFor(get, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = get();
    if (v) return v;
    if (Date.now() > end) throw new Error(`no ${what} after ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
