'use strict';
// The page around the game: its own loading screen (the logo and a bar of
// the bytes that arrived, on the game's sky, gone once the game has drawn),
// the reduced-motion setting a page that asks for it starts with, and a
// desktop window's canvas enlarged by whole steps, never blurred.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

let browser, url;

h.servedBuildForTests((site) => ({ browser, url } = site));

test('the loader shows the logo and a bar of the bytes as they arrive, then hands over', { timeout: 120000 },
  async () => {
    const context = await browser.newContext(h.PHONE);
    try {
      const page = h.watch(await context.newPage());
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      // Slow enough that the bar is seen part way.
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 4e6 / 8,
      });
      // Every value the bar takes, read in the page as it changes.
      await page.addInitScript(() => {
        window.updraftBarSeen = [];
        new MutationObserver(() => {
          const loader = document.getElementById('loader');
          if (loader) window.updraftBarSeen.push(Number(loader.getAttribute('aria-valuenow')));
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
      });
      await page.goto(url);
      const start = await page.evaluate(() => {
        const logo = document.getElementById('logo');
        return { logo: logo.complete && logo.naturalWidth, sky: getComputedStyle(document.body).backgroundImage };
      });
      assert.ok(start.logo > 0, 'the logo is there from the start');
      assert.match(start.sky, /gradient/, 'the sky, not black');
      await h.waitForFrames(page, 1, 90000);
      await page.waitForFunction(() => document.getElementById('loader').classList.contains('done'), null,
                                 { timeout: 10000 });
      const seen = await page.evaluate(() => window.updraftBarSeen);
      const bytes = await page.evaluate(() => Number(document.getElementById('loader').dataset.bytes));
      assert.ok(seen.some((v) => v > 0 && v < 100), `the bar moves through the load: ${seen.join(' ')}`);
      for (let i = 1; i < seen.length; ++i) assert.ok(seen[i] >= seen[i - 1], `the bar never runs back: ${seen.join(' ')}`);
      assert.equal(seen[seen.length - 1], 100);
      // The game's WebAssembly and its data package, every byte.
      assert.ok(bytes > 1e6, `the bar counted ${bytes} bytes`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

test('a page that asks for reduced motion starts the game with it; another does not', { timeout: 120000 },
  async () => {
    for (const reducedMotion of ['reduce', 'no-preference']) {
      const context = await browser.newContext({ ...h.PHONE, reducedMotion });
      try {
        const page = await h.openGame(context, url);
        await h.waitForFrames(page, 2);
        const feel = await page.evaluate(() => Module._updraft_page_feel());
        assert.equal(feel & 1, reducedMotion === 'reduce' ? 1 : 0, `${reducedMotion}: feel ${feel}`);
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    }
  });

test('a desktop window enlarges the game by whole steps, never blurred, on the sky', { timeout: 120000 },
  async () => {
    for (const viewport of [{ width: 1280, height: 720 }, { width: 1920, height: 1080 }]) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      try {
        const page = await h.openGame(context, url);
        await h.waitForFrames(page, 2);
        const fit = await page.evaluate(() => {
          const canvas = document.getElementById('canvas');
          const box = canvas.getBoundingClientRect();
          return { css: box.width, buffer: canvas.width, art: Module.updraftArtWidth,
                   rendering: getComputedStyle(canvas).imageRendering, centre: box.left + box.width / 2 };
        });
        assert.ok(fit.art > 0);
        assert.equal(fit.buffer % fit.art, 0, `the buffer ${fit.buffer} is whole steps of the art`);
        assert.equal(fit.css % fit.buffer, 0, `${viewport.width}x${viewport.height}: ${fit.css} css px for ${fit.buffer}`);
        assert.ok(fit.css <= viewport.height * 3 / 4 + 0.5);
        assert.ok(Math.abs(fit.centre - viewport.width / 2) <= 1, 'centred');
        assert.match(fit.rendering, /pixelated|crisp-edges/);
      } finally {
        await context.close();
      }
    }
  });
