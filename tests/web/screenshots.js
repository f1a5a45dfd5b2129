#!/usr/bin/env node
'use strict';
// The browser build's screenshots in docs/screenshots/, on a 390x844 phone at
// device pixel ratio 3, as the phone shows them: the menu, a game over after
// a run played by touch (a new best), and play in the third level kind,
// where the built-in bot plays (the page passes it the game's options); the
// game over with SHARE after a daily climb; the page's own loader part way
// through a slow load, the pause screen of a run, and the menu on the phone
// turned sideways (whole steps, on the sky).
//
//   node tests/web/screenshots.js [OUT_DIR]   (./dev.sh web-screenshots builds first)
const fs = require('node:fs');
const path = require('node:path');
const h = require('./helpers');

const out = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'docs', 'screenshots'));
const PHONE3 = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const SIZE = `${PHONE3.viewport.width}x${PHONE3.viewport.height}`;
const PLAY = { x: 0.5, y: 0.565 };  // the menu's PLAY button, as fractions of the canvas

async function shoot(page, name) {
  const file = path.join(out, `browser-${name}-${SIZE}.png`);
  await page.screenshot({ path: file });
  console.log(file);
}

function inRun(page) {
  return h.waitInGame(page, () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX),
                      null, 60000);
}

async function menuAndGameOver(browser, url) {
  const context = await browser.newContext(PHONE3);
  try {
    const page = await h.openGame(context, url);
    await h.waitForFrames(page, 90);
    await shoot(page, 'menu');

    // The first run shows how to play first; a press on its button (or
    // anywhere on it) starts the climb.
    await h.tap(page, PLAY.x, PLAY.y);
    await inRun(page);
    await h.waitForFrames(page, (await page.evaluate(() => Module.updraftFrames)) + 30);
    await shoot(page, 'how-to-play');
    await h.tap(page, 0.5, 0.715);
    await h.steer(page, { score: 3 });
    // Escape pauses as the pause button does; again, and the countdown runs.
    await page.keyboard.press('Escape');
    await h.waitInGame(page, () => Module.updraftPaused, null, 10000);
    await h.waitForFrames(page, (await page.evaluate(() => Module.updraftFrames)) + 10);
    await shoot(page, 'pause');
    await page.keyboard.press('Escape');
    await h.waitInGame(page, () => !Module.updraftPaused, null, 10000);
    await page.waitForTimeout(4500);
    await h.steer(page, { score: 6 });
    const lost = await h.steer(page, { avoid: true, seconds: 120 });
    if (lost.alive) throw new Error('the run did not end');
    // The page's entrance runs for about a second.
    await page.waitForTimeout(1500);
    await shoot(page, 'game-over');
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  } finally {
    await context.close();
  }
}

async function loader(browser, url) {
  const context = await browser.newContext(PHONE3);
  try {
    const page = h.watch(await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8,
    });
    await page.goto(url);
    await page.waitForFunction(() => Number(document.getElementById('loader').getAttribute('aria-valuenow')) >= 40,
                               null, { timeout: 60000, polling: 20 });
    await shoot(page, 'loading');
  } finally {
    await context.close();
  }
}

async function sideways(browser, url) {
  const viewport = { width: PHONE3.viewport.height, height: PHONE3.viewport.width };
  const context = await browser.newContext({ ...PHONE3, viewport });
  try {
    const page = await h.openGame(context, url);
    await h.waitForFrames(page, 90);
    const file = path.join(out, `browser-menu-${viewport.width}x${viewport.height}.png`);
    await page.screenshot({ path: file });
    console.log(file);
  } finally {
    await context.close();
  }
}

async function laterLevel(browser, url) {
  const context = await browser.newContext(PHONE3);
  await context.addInitScript(() => { window.updraftArguments = ['--bot', '--seed', '7']; });
  try {
    const page = await h.openGame(context, url);
    await h.waitForFrames(page, 30);
    const kinds = [];
    // The level kinds change after some minutes of game time each.
    const deadline = Date.now() + 240000;
    while (kinds.length < 3) {
      if (Date.now() > deadline) throw new Error(`the bot reached only ${kinds.join(', ') || 'no level'}`);
      const level = await page.evaluate(() => Module.updraftLevel);
      if (level && level !== kinds.at(-1)) kinds.push(level);
      await page.waitForTimeout(250);
    }
    await page.waitForTimeout(2000);
    await h.waitInGame(page, () => !Number.isNaN(Module.updraftPlayerX), null, 60000);
    await shoot(page, 'play');
    console.log(`  (${kinds.join(' > ')})`);
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  } finally {
    await context.close();
  }
}

// The game over with SHARE after a daily climb the bot plays to lose from
// 10 points. (The panel and the ghost are rendered by
// tools/docs_screenshots.sh, also at this size: the bot's runs keep to a
// scratch folder of their own, so a page here has no history to show.)
async function dailyClimb(browser, url) {
  const context = await browser.newContext(PHONE3);
  await context.addInitScript(() => {
    window.updraftArguments = ['--daily', '2027-01-03', '--bot', '--bot-lose-at', '10', '--no-continue'];
  });
  try {
    const page = await h.openGame(context, url);
    await inRun(page);
    await h.waitInGame(page, () => Module.updraftHighScore >= 10, null, 180000);
    await page.waitForTimeout(1500);
    await shoot(page, 'daily-game-over');
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  } finally {
    await context.close();
  }
}

async function main() {
  h.requireBuild();
  fs.mkdirSync(out, { recursive: true });
  const { server, url } = await h.serveBuild();
  const browser = await h.launch();
  try {
    await loader(browser, url);
    await sideways(browser, url);
    await menuAndGameOver(browser, url);
    await laterLevel(browser, url);
    await dailyClimb(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`screenshots: ${e.message}`);
  process.exit(1);
});
