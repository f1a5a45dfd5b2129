'use strict';
// The browser build end to end: headless Chromium with touch opens the page,
// the menu renders through WebGL2, a tap on PLAY loads the level, and what
// the game saved is in IndexedDB and back in its files after a reload.
// Run with ./dev.sh web-test (it builds first). Screenshots land in build-web/.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const buildDir = process.env.UPDRAFT_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
const PREFS = '/saves/prefs.txt';
// Where PLAY sits on the menu, as fractions of the canvas (x from the left, y from the top).
const PLAY = { x: 0.5, y: 0.565 };
const PLAY_FACE = { x: 0.34, y: 0.565 };  // the button's face beside its label

let server, browser, baseUrl;

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

before(async () => {
  for (const f of ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data'])
    assert.ok(fs.existsSync(path.join(buildDir, f)), `${f} missing in ${buildDir}: build with ./dev.sh web`);
  server = await serve(buildDir);
  baseUrl = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (os.userInfo().uid === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: chromiumPath(), args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A phone-sized page; console lines and page errors are kept for the checks.
async function openGame(context) {
  const page = await context.newPage();
  page.log = [];
  page.errors = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(baseUrl);
  return page;
}

function waitForFrames(page, atLeast, timeout = 60000) {
  return page.waitForFunction((n) => window.Module && Module.updraftFrames >= n, atLeast, { timeout });
}

async function canvasBox(page) {
  const box = await page.locator('#canvas').boundingBox();
  assert.ok(box && box.width > 0 && box.height > 0, 'the canvas has no size');
  return box;
}

// Saves a screenshot of the canvas and returns its colours at `points`
// (fractions of its size), decoded by the page itself.
async function sampleScreenshot(page, file, points) {
  const png = await page.locator('#canvas').screenshot({ path: path.join(buildDir, file) });
  return page.evaluate(async ({ b64, points }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(img, 0, 0);
    return points.map(({ x, y }) => {
      const d = g.getImageData(Math.min(img.width - 1, Math.floor(x * img.width)),
                               Math.min(img.height - 1, Math.floor(y * img.height)), 1, 1).data;
      return { r: d[0], g: d[1], b: d[2] };
    });
  }, { b64: png.toString('base64'), points });
}

// The file's bytes as IDBFS stored them, or null.
function storedFile(page, key) {
  return page.evaluate((k) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/saves');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(k);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        const entry = get.result;
        resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
        db.close();
      };
    };
  }), key);
}

test('the menu renders, PLAY starts the level and saves survive a reload', { timeout: 180000 }, async () => {
  const context = await browser.newContext({
    hasTouch: true, isMobile: true, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
  });
  try {
    const page = await openGame(context);
    await waitForFrames(page, 30);
    assert.equal(await page.evaluate(() => Module.updraftScene), 'Menu');
    assert.equal(await page.locator('#status').isVisible(), false, 'the loading message is still up');

    // The canvas is portrait and fills the phone's width.
    const box = await canvasBox(page);
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `canvas is ${box.width}x${box.height}`);
    assert.ok(Math.abs(box.width - 360) < 1, `canvas is ${box.width} wide on a 360 wide phone`);

    // The menu, not a blank or cleared canvas: sky above, the orange PLAY button where the tap goes.
    const [sky, button] = await sampleScreenshot(page, 'web-test-menu.png', [{ x: 0.5, y: 0.04 }, PLAY_FACE]);
    assert.ok(sky.b > sky.r + 40, `no sky at the top: ${JSON.stringify(sky)}`);
    assert.ok(button.r > 180 && button.r > button.b + 80, `no PLAY button: ${JSON.stringify(button)}`);

    await page.touchscreen.tap(box.x + PLAY.x * box.width, box.y + PLAY.y * box.height);
    await page.waitForFunction(() => Module.updraftScene === 'LevelVertical', null, { timeout: 30000 });
    assert.ok(page.log.includes('[info] Scene LevelVertical'), 'the scene change was not logged');
    const framesAtLoad = await page.evaluate(() => Module.updraftFrames);
    await waitForFrames(page, framesAtLoad + 60, 30000);
    const [where] = await sampleScreenshot(page, 'web-test-level.png', [PLAY_FACE]);
    assert.notDeepEqual(where, button, 'the menu is still on screen');

    // The level's first start writes the preferences; they reach IndexedDB...
    const written = await page.evaluate((f) => new TextDecoder().decode(Module.FS.readFile(f)), PREFS);
    assert.match(written, /ShowInfoPanel/);
    let stored = null;
    for (let i = 0; i < 100 && stored !== written; ++i) {
      stored = await storedFile(page, PREFS);
      if (stored !== written) await page.waitForTimeout(100);
    }
    assert.equal(stored, written, 'the preferences did not reach IndexedDB');

    // ...and are back in the game's files when a new page starts.
    await page.close();
    const again = await openGame(context);
    await waitForFrames(again, 10);
    assert.equal(await again.evaluate((f) => new TextDecoder().decode(Module.FS.readFile(f)), PREFS), written);
    assert.deepEqual([...page.errors, ...again.errors], []);
  } finally {
    await context.close();
  }
});
