// The web build's figures in headless Chromium on software WebGL (SwiftShader), from build/web/site/
// served on 127.0.0.1: the first playable frame after navigation (the menu up, the loading screen
// gone), the frame rate of a level at 540x960 with the bot playing (one sample a second), and the
// download sizes gzip-compressed. Prints one JSON object; bench/bench_web.sh runs it beside the
// native build's figures.
//   node bench/web/page_figures.mjs [--runs N] [--seconds S]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openPage, siteDir, startSite } from '../../web/tests/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const runs = option('--runs', 5);
const seconds = option('--seconds', 10);

// Kept in the page from its first script on: the time of the first frame at which the menu stands
// (the probe says the loading panel is hidden), and the frames the browser draws after that.
function watchFrames() {
  window.figures = { playableAt: null, frames: [] };
  const tick = (now) => {
    if (window.figures.playableAt === null && document.body?.dataset.state === 'playing') {
      const panel = window.rangeline.ui('/Canvas/LoadingPanel');
      if (panel.found && !panel.active) window.figures.playableAt = now;
    }
    if (window.figures.playableAt !== null) window.figures.frames.push(now);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function load(browser, url, query) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const { page, problems } = await openPage(context, url);
  await page.addInitScript(watchFrames);
  await page.goto(url + query);
  await page.waitForFunction(() => window.figures?.playableAt !== null || ['stopped', 'crashed', 'failed', 'no-webgl2'].includes(document.body.dataset.state), null, { timeout: 120000 });
  const playable = await page.evaluate(() => window.figures.playableAt);
  if (playable === null) throw new Error(`the game did not start: ${problems.join('; ')}`);
  return { context, page, playable };
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const mid = s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  return { min: s[0], median: mid, max: s[s.length - 1], n: s.length };
};

const site = await startSite();
const browser = await launchBrowser();
try {
  // A fresh profile each time: nothing cached, no save in IndexedDB.
  const firstFrame = [];
  for (let i = 0; i < runs; i++) {
    const { context, playable } = await load(browser, site.url, '');
    firstFrame.push(playable / 1000);
    await context.close();
  }
  const fps = [];
  for (let i = 0; i < Math.max(1, Math.ceil(runs / 2)); i++) {
    const { context, page } = await load(browser, site.url, '?args=--autoplay');
    await page.waitForTimeout(seconds * 1000);
    const frames = await page.evaluate(() => window.figures.frames);
    const start = frames[0];
    for (let s = 0; start + (s + 1) * 1000 <= frames[frames.length - 1]; s++)
      fps.push(frames.filter((t) => t >= start + s * 1000 && t < start + (s + 1) * 1000).length);
    await context.close();
  }
  const gz = (f) => gzipSync(readFileSync(path.join(siteDir, f)), { level: 9 }).length;
  const mb = (n) => Math.round((n / 1e6) * 1000) / 1000;
  console.log(JSON.stringify({
    firstPlayableFrameSeconds: stats(firstFrame),
    levelFps540x960: stats(fps),
    gzipMB: {
      programWasmAndJs: mb(gz('rangeline.wasm') + gz('rangeline.js')),
      contentAndFonts: mb(gz('content.data') + gz('content.js')),
      page: mb(gz('index.html') + gz('page.js') + gz('page.css')),
    },
  }, null, 1));
} finally {
  await browser.close();
  await site.close();
}
