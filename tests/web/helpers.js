'use strict';
// Shared by the browser tests: the build's folder, a local server for it,
// Debian's headless Chromium, and ways to watch and touch the game.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const buildDir = process.env.UPDRAFT_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
// A phone: the size of a common one, touch, and its pixel density.
const PHONE = { hasTouch: true, isMobile: true, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 };

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

function requireBuild(dir = buildDir) {
  for (const f of ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data', 'sw.js', 'manifest.webmanifest'])
    assert.ok(fs.existsSync(path.join(dir, f)), `${f} missing in ${dir}: build with ./dev.sh web`);
}

async function launch(extraArgs = []) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', ...extraArgs];
  if (os.userInfo().uid === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), args });
}

/** The build served on a free loopback port: { server, url }. */
async function serveBuild(dir = buildDir) {
  const server = await serve(dir);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

/**
 * A test file's page and browser: before its tests the build is served and
 * one browser started, `take({ browser, url })` told of them; after its tests
 * both close.
 */
function servedBuildForTests(take) {
  const { before, after } = require('node:test');
  let server, browser;
  before(async () => {
    requireBuild();
    let url;
    ({ server, url } = await serveBuild());
    browser = await launch();
    take({ browser, url });
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });
}

// Console lines and page errors are kept on the page for the checks.
function watch(page) {
  page.log = [];
  page.errors = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

async function openGame(context, url) {
  const page = watch(await context.newPage());
  await page.goto(url);
  return page;
}

function waitForFrames(page, atLeast, timeout = 60000) {
  return page.waitForFunction((n) => window.Module && Module.updraftFrames >= n, atLeast, { timeout });
}

/** Waits until `fn` (run in the page) is true, with frames still coming. */
function waitInGame(page, fn, arg, timeout = 30000) {
  return page.waitForFunction(fn, arg, { timeout, polling: 50 });
}

async function canvasBox(page) {
  const box = await page.locator('#canvas').boundingBox();
  assert.ok(box && box.width > 0 && box.height > 0, 'the canvas has no size');
  return box;
}

/** A point of the canvas, as fractions of its size from the top left, in page pixels. */
async function at(page, fx, fy) {
  const box = await canvasBox(page);
  return { x: box.x + fx * box.width, y: box.y + fy * box.height };
}

async function tap(page, fx, fy) {
  const p = await at(page, fx, fy);
  await page.touchscreen.tap(p.x, p.y);
}

// A finger held down at a point until release() (CDP touch events: the
// page gets touchstart now and touchend on release).
async function hold(page, fx, fy) {
  const p = await at(page, fx, fy);
  const cdp = await page.context().newCDPSession(page);
  const point = [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  return {
    async release() {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await cdp.detach();
    },
  };
}

// Plays the run in progress by touch, a frame at a time from inside the page
// (a round trip from here is slower than the game's frames): a finger on
// the half of the screen toward the platform the game's hook names
// (Module._updraft_page_steer_target), or away from it with `avoid`, which
// loses the run. Ends when the score reaches `score`, the run ends, or after
// `seconds`; lifts the finger and returns { score, alive }.
function steer(page, { score = Infinity, avoid = false, seconds = 60 } = {}) {
  return page.evaluate(({ score, avoid, seconds }) => new Promise((resolve) => {
    const canvas = Module.canvas;
    const start = performance.now();
    let side = 0;
    const touch = (type, s) => {
      const box = canvas.getBoundingClientRect();
      const t = new Touch({ identifier: 41, target: canvas, clientX: box.left + (s > 0 ? 0.85 : 0.15) * box.width,
                            clientY: box.top + 0.85 * box.height });
      const down = type === 'touchend' ? [] : [t];
      canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down, changedTouches: [t],
                                                  bubbles: true, cancelable: true }));
    };
    const frame = () => {
      const x = Module.updraftPlayerX;
      if (Number.isNaN(x) || Module.updraftScore >= score || performance.now() - start > seconds * 1000) {
        if (side) touch('touchend', side);
        return resolve({ score: Module.updraftScore, alive: !Number.isNaN(x) });
      }
      const target = Module._updraft_page_steer_target();
      let want = Number.isNaN(target) || Math.abs(target - x) < 0.25 ? 0 : Math.sign(target - x);
      if (avoid) want = -want || 1;
      if (want !== side) {
        if (side) touch('touchend', side);
        if (want) touch('touchstart', want);
        side = want;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }), { score, avoid, seconds });
}

module.exports = { buildDir, PHONE, chromiumPath, requireBuild, launch, serveBuild, servedBuildForTests, watch, openGame, waitForFrames, waitInGame,
                   canvasBox, at, tap, hold, steer };
