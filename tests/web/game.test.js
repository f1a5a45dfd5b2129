'use strict';
// The browser build end to end: headless Chromium with touch opens the page,
// the menu renders through WebGL2, a tap on PLAY loads the level, and what
// the game saved is in IndexedDB and back in its files after a reload; then
// a run played by touch, as on a phone.
// Run with ./dev.sh web-test (it builds first). Screenshots land in build-web/.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const h = require('./helpers');

const buildDir = h.buildDir;
const PREFS = '/saves/prefs.txt';
// Where PLAY sits on the menu, as fractions of the canvas (x from the left, y from the top).
const PLAY = { x: 0.5, y: 0.565 };
const PLAY_FACE = { x: 0.34, y: 0.565 };  // the button's face beside its label
// The in-game pause and resume buttons share the top left corner.
const RESUME = { x: 0.1, y: 0.056 };

let browser, baseUrl;

h.servedBuildForTests((site) => ({ browser, url: baseUrl } = site));

const openGame = (context) => h.openGame(context, baseUrl);
const waitForFrames = h.waitForFrames;
const canvasBox = h.canvasBox;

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

// Waits until every file under /saves is in IndexedDB as the game wrote it
// (the page copies them after the frame that wrote them).
async function waitForStorage(page) {
  const files = await page.evaluate(() => Module.FS.readdir('/saves')
    .filter((f) => f !== '.' && f !== '..' && Module.FS.isFile(Module.FS.stat('/saves/' + f).mode)));
  for (const f of files) {
    const key = '/saves/' + f;
    const written = await page.evaluate((k) => new TextDecoder().decode(Module.FS.readFile(k)), key);
    let stored = null;
    for (let i = 0; i < 100 && stored !== written; ++i) {
      stored = await storedFile(page, key);
      if (stored !== written) await page.waitForTimeout(100);
    }
    assert.equal(stored, written, `${key} did not reach IndexedDB`);
  }
  return files;
}

test('the menu renders, PLAY starts the level and saves survive a reload', { timeout: 180000 }, async () => {
  const context = await browser.newContext(h.PHONE);
  try {
    const page = await openGame(context);
    await waitForFrames(page, 30);
    assert.equal(await page.evaluate(() => Module.updraftScene), 'Menu');
    assert.equal(await page.locator('#status').isVisible(), false, 'the loading message is still up');

    // The canvas fills the phone's screen, and its drawing buffer is the
    // art's own texels across (the page enlarges it, texels square), at the
    // screen's aspect.
    const box = await canvasBox(page);
    assert.ok(Math.abs(box.width - 360) < 1 && Math.abs(box.height - 640) < 1, `canvas is ${box.width}x${box.height}`);
    const buffer = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height,
                                                art: Module.updraftArtWidth,
                                                rendering: getComputedStyle(Module.canvas).imageRendering }));
    assert.ok(buffer.art > 0 && buffer.width === buffer.art, `buffer ${buffer.width} wide for art ${buffer.art}`);
    assert.ok(Math.abs(buffer.height - buffer.width * box.height / box.width) <= 1, `buffer ${buffer.width}x${buffer.height}`);
    assert.match(buffer.rendering, /pixelated|crisp-edges/);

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

// The states the game publishes on the page after each frame (web/pre.js, app/page_hooks.h).
function game(page) {
  return page.evaluate(() => ({
    frames: Module.updraftFrames, scene: Module.updraftScene, x: Module.updraftPlayerX,
    score: Module.updraftScore, best: Module.updraftHighScore, paused: Module.updraftPaused,
    audio: typeof AL === 'undefined' ? [] : Object.values(AL.contexts).map((c) => c.audioCtx.state),
    wakeLocks: window.wakeLockLog.slice(),
  }));
}

// Records what the page asks of the Wake Lock API (headless Chromium grants none).
function recordWakeLocks() {
  window.wakeLockLog = [];
  const held = new Set();
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request(type) {
        window.wakeLockLog.push('request ' + type);
        const listeners = [];
        const lock = {
          type, released: false,
          addEventListener(name, fn) { if (name === 'release') listeners.push(fn); },
          release() {
            if (!lock.released) {
              lock.released = true;
              held.delete(lock);
              window.wakeLockLog.push('release');
              listeners.forEach((fn) => fn());
            }
            return Promise.resolve();
          },
        };
        held.add(lock);
        return Promise.resolve(lock);
      },
    },
  });
}

// A phone's rule, which headless Chromium does not apply: no sound until the
// player touches the page. Audio contexts start suspended, as there.
function suspendNewAudio() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      this.suspend();
    }
  };
}

function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Two fingers spreading from 40 to 240 page pixels apart around `at`
// (CDP touch events, as a phone's touch screen delivers them).
async function pinch(page, at) {
  const cdp = await page.context().newCDPSession(page);
  const fingers = (d) => [{ x: at.x - d, y: at.y, id: 1 }, { x: at.x + d, y: at.y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
  for (let d = 25; d <= 120; d += 5) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('a pinch on the game neither zooms nor scrolls the page; zoom elsewhere is the reader\'s', { timeout: 120000 },
     async () => {
  const context = await browser.newContext(h.PHONE);
  try {
    const page = await openGame(context);
    await waitForFrames(page, 10);
    const view = () => page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));
    await pinch(page, await h.at(page, 0.5, 0.25));
    // Anything the pinch did has happened once a frame has been drawn after it.
    await waitForFrames(page, (await page.evaluate(() => Module.updraftFrames)) + 5);
    assert.deepEqual(await view(), { scale: 1, x: 0, y: 0 }, 'a pinch on the canvas zoomed or scrolled the page');
    // The same pinch on the page itself (an element over the canvas with the
    // browser's own touch handling) zooms: the viewport leaves zoom to the reader.
    await page.evaluate(() => {
      const d = document.createElement('div');
      d.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:50%;z-index:9';
      document.body.appendChild(d);
    });
    await pinch(page, await h.at(page, 0.5, 0.25));
    await page.waitForFunction(() => visualViewport.scale > 1.5, null, { timeout: 10000 });
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a run on a phone: sound after the first touch, steering, pause in the background, the best score kept',
     { timeout: 300000 }, async () => {
  const context = await browser.newContext(h.PHONE);
  await context.addInitScript(recordWakeLocks);
  await context.addInitScript(suspendNewAudio);
  try {
    let page = await openGame(context);
    await waitForFrames(page, 30);
    let g = await game(page);
    assert.equal(g.scene, 'Menu');
    assert.ok(g.audio.length > 0 && g.audio.every((s) => s === 'suspended'), `audio before any touch: ${g.audio}`);
    assert.ok(Number.isNaN(g.x), 'no character on the menu');

    // The game's canvas holds its touches (no scrolling or zooming from it:
    // see the pinch test), and the page no selection or long-press menu;
    // zoom itself is left to the reader.
    const manners = await page.evaluate(() => {
      const c = getComputedStyle(document.getElementById('canvas'));
      const b = getComputedStyle(document.body);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      document.getElementById('canvas').dispatchEvent(menu);
      return { touch: c.touchAction, select: b.userSelect || b.webkitUserSelect, menuBlocked: menu.defaultPrevented,
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    assert.equal(manners.touch, 'none');
    assert.equal(manners.select, 'none');
    assert.ok(manners.menuBlocked, 'the long-press menu is not blocked');
    assert.doesNotMatch(manners.viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);

    // Runs until one ends with a point scored: the climb is played by touch
    // toward the platforms above, so the first run nearly always scores.
    let best = 0, scored = false;
    for (let attempt = 1; attempt <= 3 && !scored; ++attempt) {
      if (attempt > 1) {
        await page.reload();
        await waitForFrames(page, 10);
      }
      await h.tap(page, PLAY.x, PLAY.y);
      await h.waitInGame(page, () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX));
      g = await game(page);
      assert.ok(g.audio.every((s) => s === 'running'), `audio after the first touch: ${g.audio}`);

      // A finger on the right half moves the character right (before any
      // wrap at the edge: a short hold from the middle).
      const before = g.x;
      const finger = await h.hold(page, 0.85, 0.85);
      // Until it has moved, not for a count of frames: on a busy machine the
      // touch may reach the game some frames after it was sent.
      await h.waitInGame(page, (x0) => Module.updraftPlayerX > x0 + 0.2 || Number.isNaN(Module.updraftPlayerX), before);
      const moved = await game(page);
      if (attempt === 1) {
        assert.ok(moved.x > before + 0.2, `held right: x went from ${before} to ${moved.x}`);
        assert.ok(moved.wakeLocks.includes('request screen'), `no wake lock during the run: ${moved.wakeLocks}`);

        // In the background, the run pauses; back in front it stays paused
        // until the player touches resume.
        await setHidden(page, true);
        await h.waitInGame(page, () => Module.updraftPaused || Number.isNaN(Module.updraftPlayerX));
        if ((await game(page)).paused) {
          assert.equal((await game(page)).wakeLocks.at(-1), 'release', 'the screen may sleep while paused');
          await setHidden(page, false);
          const paused = await game(page);
          await waitForFrames(page, paused.frames + 30);
          const later = await game(page);
          assert.ok(later.paused, 'the run resumed by itself');
          assert.equal(later.x, paused.x, 'the character moved while paused');
          await finger.release();
          await h.tap(page, RESUME.x, RESUME.y);
          await h.waitInGame(page, () => !Module.updraftPaused);
        } else {
          await finger.release();
          await setHidden(page, false);
        }
      } else {
        await finger.release();
      }
      // Climb to a point, then steer away from every platform until the run
      // ends. A climb ends without a point only when the run ends first.
      const climbed = await h.steer(page, { score: 1 });
      assert.ok(climbed.score >= 1 || !climbed.alive, 'a minute of climbing by touch scored no point');
      if (climbed.score >= 1) scored = true;
      else console.log(`run ${attempt} ended before the climb scored`);
      const lost = await h.steer(page, { avoid: true, seconds: 120 });
      assert.equal(lost.alive, false, 'the run did not end');
      g = await game(page);
      assert.equal(g.wakeLocks.at(-1), 'release', 'the wake lock outlived the run');
      assert.equal(g.best, Math.max(best, g.score), `best ${g.best} after a run of ${g.score}`);
      best = g.best;
    }
    assert.ok(scored && best > 0, `no climb scored a point (best ${best})`);

    // Menu, level, how-to-play and game over drew without a complaint (a
    // sprite left out of the shared atlas, a missing sound).
    assert.deepEqual(page.log.filter((l) => /^\[(warning|error)\]/.test(l)), []);

    // A new page reads the best score back through the game's save store.
    await waitForStorage(page);
    await page.close();
    page = await openGame(context);
    await waitForFrames(page, 10);
    g = await game(page);
    assert.equal(g.scene, 'Menu');
    assert.equal(g.best, best, 'the best score was not kept');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

// A notch and a home bar, as a phone's browser reports them through
// env(safe-area-inset-*): headless Chromium has none, so the page's probe
// gets the same padding from a style sheet of the test's.
function setInsets(page, css) {
  return page.evaluate((padding) => {
    let style = document.getElementById('test-insets');
    if (!style) {
      style = document.createElement('style');
      style.id = 'test-insets';
      document.head.appendChild(style);
    }
    style.textContent = `#safe-area { padding: ${padding} !important; }`;
    window.dispatchEvent(new Event('resize'));
  }, css);
}

test('the in-game buttons keep inside the safe-area insets, at start and after they change', { timeout: 120000 },
     async () => {
  const context = await browser.newContext(h.PHONE);
  // In place before the game starts, as on a phone with a notch.
  await context.addInitScript(() => document.addEventListener('DOMContentLoaded', () => {
    const style = document.createElement('style');
    style.id = 'test-insets';
    style.textContent = '#safe-area { padding: 48px 0 34px 24px !important; }';
    document.head.appendChild(style);
  }));
  try {
    const page = await openGame(context);
    await waitForFrames(page, 30);
    const box = await canvasBox(page);
    // The pause button's centre in page pixels, inside insets of `top` and `left`.
    const pause = (top, left) => ({ x: RESUME.x + left / box.width, y: RESUME.y + top / box.height });
    const tapAt = (p) => h.tap(page, p.x, p.y);
    const paused = () => page.evaluate(() => Module.updraftPaused);
    const frameCount = () => page.evaluate(() => Module.updraftFrames);

    await h.tap(page, PLAY.x, PLAY.y);
    await h.waitInGame(page, () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX));
    await waitForFrames(page, await frameCount() + 10);

    // Where the button sits without insets is now under the notch: a touch
    // there steers; the button itself is below and right of it.
    await tapAt(pause(0, 0));
    await waitForFrames(page, await frameCount() + 5);
    assert.equal(await paused(), false, 'the pause button is still under the notch');
    await sampleScreenshot(page, 'web-test-insets.png', []);
    await tapAt(pause(48, 24));
    await h.waitInGame(page, () => Module.updraftPaused, null, 10000);
    await tapAt(pause(48, 24));
    await h.waitInGame(page, () => !Module.updraftPaused, null, 10000);
    // The resume's countdown holds the game (and its dim the buttons) for about four seconds.
    await waitForFrames(page, await frameCount() + 5 * 60, 30000);

    // The phone turns, or a bar comes: the game takes the new insets.
    await setInsets(page, '110px 0 0 0');
    await waitForFrames(page, await frameCount() + 5);
    await tapAt(pause(48, 24));
    await waitForFrames(page, await frameCount() + 5);
    assert.equal(await paused(), false, 'the pause button did not follow the new insets');
    await tapAt(pause(110, 0));
    await h.waitInGame(page, () => Module.updraftPaused, null, 10000);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
