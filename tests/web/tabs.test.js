'use strict';
// Two tabs of the game share one IndexedDB. A tab that loaded its saves
// before another tab stored a better best, and then stores a lower one of its
// own, must neither lower the best nor remove the files it never saw.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./helpers');

const root = path.join(__dirname, '..', '..');
let browser, url;

h.servedBuildForTests((site) => ({ browser, url } = site));

// A best-score file as the game writes it: AES-192-CBC under the shipped key,
// in the byte-array container of game/flow/nrbf_byte_array.h.
function bestFile(score) {
  const { saveKey, saveIv } = JSON.parse(fs.readFileSync(path.join(root, 'content', 'settings.json'), 'utf8'));
  const cipher = crypto.createCipheriv('aes-192-cbc', Buffer.from(saveKey), Buffer.from(saveIv));
  const body = Buffer.concat([cipher.update(String(score)), cipher.final()]);
  const length = Buffer.alloc(4);
  length.writeInt32LE(body.length);
  const head = Buffer.from([0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x0f, 0x01, 0x00, 0x00, 0x00]);
  return [...Buffer.concat([head, length, Buffer.from([0x02]), body, Buffer.from([0x0b])])];
}

// The bytes IndexedDB holds for a saved file (IDBFS keeps one database per
// mount point), or null.
function storedBytes(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/saves');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(file);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        open.result.close();
        const c = get.result && get.result.contents;  // the typed array of whoever wrote it last
        resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) : null);
      };
    };
  }), '/saves/' + name);
}

// Writes files into a tab's saves as the game would, and waits until that
// tab's write-back has put them in IndexedDB as they are in the tab: a
// state, not a time.
async function store(page, files) {
  await page.evaluate((list) => {
    for (const [name, bytes] of list) FS.writeFile('/saves/' + name, new Uint8Array(bytes));
    Module.updraftFilesWritten();
  }, files);
  for (const [name] of files) {
    for (;;) {
      const here = await page.evaluate((file) => Array.from(FS.readFile('/saves/' + file)), name);
      if (JSON.stringify(await storedBytes(page, name)) === JSON.stringify(here)) break;
      await page.waitForTimeout(20);
    }
  }
}

test('a stale tab neither lowers the best nor removes another tab\'s files', { timeout: 240000 }, async () => {
  const context = await browser.newContext(h.PHONE);
  try {
    // Both tabs start on the same (empty) saves.
    const a = await h.openGame(context, url);
    const b = await h.openGame(context, url);
    await Promise.all([h.waitForFrames(a, 5), h.waitForFrames(b, 5)]);

    await store(a, [['PL_DATA.dat', bestFile(100)], ['other-tab.best', [...Buffer.from('kept')]]]);
    // B never saw those; its own run ends with 5.
    await store(b, [['PL_DATA.dat', bestFile(5)]]);
    await h.waitForFrames(b, (await b.evaluate(() => Module.updraftFrames)) + 2);
    assert.equal(await b.evaluate(() => Module.updraftHighScore), 100, 'the stale tab took the larger best');

    const c = await h.openGame(context, url);
    await h.waitForFrames(c, 5);
    assert.equal(await c.evaluate(() => Module.updraftHighScore), 100);
    assert.ok((await c.evaluate(() => FS.readdir('/saves'))).includes('other-tab.best'),
              'a file the stale tab never saw is still there');
    for (const page of [a, b, c]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
