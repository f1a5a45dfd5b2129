'use strict';
// The daily climb in the browser build: the seed of a date is the same as on
// the desktop (the table of tests/game/flow/daily_climb_test.cpp).
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const DAY_SEEDS = [
  ['2000-01-01', 1643759466], ['2024-02-29', 3195716781], ['2026-12-31', 4051256094],
  ['2027-01-01', 2053457494], ['2027-01-03', 434453006], ['2027-01-04', 2472928289],
  ['2199-12-31', 359042871],
];

let browser, baseUrl;

h.servedBuildForTests((site) => ({ browser, url: baseUrl } = site));

test('the seed of a day is the desktop build\'s', { timeout: 120000 }, async () => {
  const context = await browser.newContext(h.PHONE);
  try {
    const page = await h.openGame(context, baseUrl);
    await h.waitForFrames(page, 5);
    const seeds = await page.evaluate((table) => table.map(([date]) => {
      const [y, m, d] = date.split('-').map(Number);
      return Module._updraft_page_daily_seed(y, m, d) >>> 0;
    }), DAY_SEEDS);
    assert.deepEqual(seeds, DAY_SEEDS.map(([, seed]) => seed));
  } finally {
    await context.close();
  }
});
