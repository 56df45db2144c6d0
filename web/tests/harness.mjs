// What the browser tests and benches share: the site served on 127.0.0.1, Debian's chromium found on
// PATH (or RL_CHROMIUM) driven headless by playwright-core on software WebGL, a page that records
// every console error and failed request, a fresh game opened there, and the game's UI read and
// clicked.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { addressOf, serve } from '../serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.RL_WEB_SITE ?? path.join(root, 'build/web/site');

export function findChromium() {
  const wanted = process.env.RL_CHROMIUM ?? 'chromium';
  if (wanted.includes('/')) return wanted;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    const candidate = path.join(dir, wanted);
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error(`no ${wanted} on PATH (scripts/deps --test installs Debian's chromium; RL_CHROMIUM names another)`);
}

// Headless on SwiftShader, the software WebGL; no traffic of the browser's own (updates, sync, probes).
const browserFlags = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-default-apps', '--disable-domain-reliability', '--disable-quic',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
];

export async function launchBrowser(extraFlags = []) {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: [...browserFlags, ...extraFlags] });
}

export async function startSite() {
  if (!existsSync(path.join(siteDir, 'index.html'))) throw new Error(`no site in ${siteDir}: run scripts/web-site`);
  const server = await serve(siteDir, 0);
  return { server, url: addressOf(server), close: () => new Promise((r) => server.close(r)) };
}

// One site and one browser for the tests of a file, started before them and closed after them; the
// fields fill in once the tests begin.
export function siteForTests() {
  const env = { site: null, browser: null };
  before(async () => {
    env.site = await startSite();
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.site?.close();
  });
  return env;
}

// A page whose console errors, uncaught exceptions and failed or non-local requests are kept in
// `problems`, for a test to require none.
export async function openPage(context, origin) {
  const page = await context.newPage();
  const problems = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  page.on('request', (r) => {
    if (!r.url().startsWith(origin) && !r.url().startsWith('data:')) problems.push(`external request: ${r.url()}`);
  });
  return { page, problems, lines };
}

// Waits for the page's first game frame (the page marks it), failing with what the page showed.
export async function waitPlaying(page, timeout = 60000) {
  try {
    await page.waitForFunction(() => document.body.dataset.state !== undefined, null, { timeout });
  } catch (e) {
    throw new Error(`the game did not start within ${timeout} ms`);
  }
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'playing') {
    const notice = await page.locator('#notice').textContent();
    throw new Error(`the page is '${state}': ${notice}`);
  }
}

// A tap at the track fires only once the weapon's entrance has lifted its block over the play area.
export async function waitFireable(page) {
  await waitUi(page, '/Canvas/GunFireBlock', (o) => o.found && !o.active, 'lifted');
}

// The menu is up (the loading panel gone) and a tap at the track would fire.
export async function gameReady(page) {
  await waitPlaying(page);
  await waitUi(page, '/Canvas/LoadingPanel', (o) => o.found && !o.active, 'hidden');
  await waitFireable(page);
}

// A fresh profile (empty storage) in a portrait window, the page opened at `query` (after
// `initScript`, if any, which runs before the page's own scripts on every load) and the game ready.
export async function freshGame({ site, browser }, { options = {}, query = '', initScript = null } = {}) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, ...options });
  const opened = await openPage(context, site.url);
  if (initScript) await opened.page.addInitScript(initScript);
  await opened.page.goto(site.url + query);
  await gameReady(opened.page);
  return { context, ...opened };
}

export async function reload(page) {
  await page.reload();
  await gameReady(page);
}

// What the UI object at `objectPath` shows, rectangles in page pixels (app/UiProbe.hpp).
export const ui = (page, objectPath) => page.evaluate((p) => window.rangeline.ui(p), objectPath);
export const label = async (page, objectPath) => (await ui(page, objectPath)).text;

// Waits until `test(ui object)` holds; the error names what the object showed last.
export async function waitUi(page, objectPath, test, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let seen;
  for (;;) {
    seen = await ui(page, objectPath);
    if (test(seen)) return seen;
    if (Date.now() > end) break;
    await page.waitForTimeout(50);
  }
  throw new Error(`${objectPath} is not ${what} after ${timeout} ms: ${JSON.stringify(seen)}`);
}

export const waitLabel = (page, objectPath, text, timeout) =>
  waitUi(page, objectPath, (o) => o.text === text, `showing '${text}'`, timeout);

// Until the game has drawn at least one more frame (its frames come from the page's animation frames).
export const nextFrame = (page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The middle of the object's rectangle on the page, where a click or a tap finds it.
// Waits for the object to stand still inside the play area first: menu buttons slide in from outside
// it when the menu opens, some after a delay. Still means unmoved over a quarter second and over a game
// frame, since on a loaded machine a frame can take longer than that and two looks within one frame
// always agree.
export async function centreOf(page, objectPath, timeout = 30000) {
  const end = Date.now() + timeout;
  const inside = (o) => {
    const [x, y, w, h] = o.rect;
    const [px, py, pw, ph] = o.playArea;
    return x >= px - 0.5 && y >= py - 0.5 && x + w <= px + pw + 0.5 && y + h <= py + ph + 0.5;
  };
  let last = null;
  for (;;) {
    const o = await waitUi(page, objectPath, (x) => x.found && x.active, 'shown', timeout);
    if (last && inside(o) && o.rect.every((v, i) => Math.abs(v - last[i]) < 0.5))
      return { x: o.rect[0] + o.rect[2] / 2, y: o.rect[1] + o.rect[3] / 2 };
    if (Date.now() > end) throw new Error(`${objectPath} is still moving after ${timeout} ms: ${JSON.stringify(o)}`);
    last = o.rect;
    await Promise.all([page.waitForTimeout(250), nextFrame(page)]);
  }
}

// The middle of the play area (the track), where a tap fires.
export async function playAreaCentre(page) {
  const o = await ui(page, '/Canvas/Hud/ProgressBar/CurLevel/Label');
  return { x: o.playArea[0] + o.playArea[2] / 2, y: o.playArea[1] + o.playArea[3] / 2 };
}

export const soundToggle = '/Canvas/Settings/Sound/Toggle';

// Opens the settings panel from the menu and tells whether the sound is on.
export async function openSettings(page) {
  await hoverClick(page, await centreOf(page, '/Canvas/MainPanel/SettingButton'));
  return (await waitUi(page, soundToggle, (o) => o.active, 'shown')).on;
}

// Turns the sound switch of the open settings panel over; tells how it stands now.
export async function switchSound(page, wasOn) {
  await hoverClick(page, await centreOf(page, soundToggle));
  await waitUi(page, soundToggle, (o) => o.on === !wasOn, 'switched');
  return !wasOn;
}

// A desktop click as a hand makes it: the pointer rests on the spot a moment before the press. (A
// phone's tap presses at once: page.touchscreen.tap.)
export async function hoverClick(page, at) {
  await page.mouse.move(at.x, at.y);
  await page.waitForTimeout(300);
  await page.mouse.click(at.x, at.y);
}

// How many different colours a screenshot holds (decoded by the browser itself) and the horizontal
// span of the columns that differ from the window's left edge.
export async function pictureFacts(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const colours = new Set();
    let left = img.width, right = -1;
    for (let y = 0; y < img.height; y++) {
      const edge = (y * img.width) * 4;
      for (let x = 0; x < img.width; x++) {
        const i = (y * img.width + x) * 4;
        colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
        const d = Math.abs(px[i] - px[edge]) + Math.abs(px[i + 1] - px[edge + 1]) + Math.abs(px[i + 2] - px[edge + 2]);
        if (d > 24) { left = Math.min(left, x); right = Math.max(right, x); }
      }
    }
    return { width: img.width, height: img.height, colours: colours.size, left, right };
  }, png.toString('base64'));
}

export { execFileSync };
