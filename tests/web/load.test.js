'use strict';
// The first visit on a slow phone line: a fresh browser (nothing cached)
// behind Chromium's network throttling at 1.6 Mbit/s with 150 ms latency.
// Counts the bytes on the wire (the encoded length of every response: what
// the page fetches until its first frame, and the service worker's copy
// after it), as this server sends them: brotli, as a static host that
// serves the build's .br copies does (web/README.md). Beside it, what a
// host that only gzips would send (the .gz sizes of the same files).
// Prints both and the time to the first frame beside their budgets (0.5 MB,
// 3 s) and writes them to build-web/bench/web_load.json. Fails when the
// first load grows past CEILING, a guard above today's size (the budget is
// a goal, printed with its verdict); the time is not asserted: it is a
// benchmark figure, and a loaded machine stretches it.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./helpers');

const LINK = { bitsPerSecond: 1.6e6, latencyMs: 150 };
const BUDGET = { bytes: 0.5e6, firstFrameSeconds: 3 };
const CEILING = { bytes: 0.6e6 };

let browser, url;

h.servedBuildForTests((site) => ({ browser, url } = site));

test('the first load fits a slow phone line', { timeout: 120000 }, async () => {
  const context = await browser.newContext(h.PHONE);
  try {
    const page = h.watch(await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: LINK.latencyMs,
      downloadThroughput: LINK.bitsPerSecond / 8, uploadThroughput: LINK.bitsPerSecond / 8,
    });
    const requests = new Map();
    cdp.on('Network.responseReceived', (e) => {
      requests.set(e.requestId, { url: e.response.url, status: e.response.status,
                                  encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '',
                                  bytes: 0 });
    });
    cdp.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r) r.bytes = e.encodedDataLength;
    });

    const start = Date.now();
    await page.goto(url);
    await h.waitForFrames(page, 1, 60000);
    const firstFrameSeconds = (Date.now() - start) / 1000;
    const bytesToFirstFrame = [...requests.values()].reduce((s, r) => s + r.bytes, 0);
    // The service worker keeps its copy after the first frame: revalidated,
    // so it adds next to nothing; counted all the same.
    await page.waitForFunction(async () => (await caches.keys()).length > 0, null, { timeout: 60000, polling: 200 });
    await page.waitForTimeout(500);
    const files = [...requests.values()].map((r) => ({ file: new URL(r.url).pathname, status: r.status,
                                                       encoding: r.encoding, bytes: r.bytes }));
    const bytes = files.reduce((s, r) => s + r.bytes, 0);
    // The same files from a host that sends gzip only: each compressed file
    // at its .gz size, the rest (PNGs, inlined images) as they came.
    const sizes = JSON.parse(fs.readFileSync(path.join(h.buildDir, 'sizes.json'), 'utf8')).files;
    const gzipBytes = files.reduce((s, f) => {
      const known = sizes[f.file.replace(/^\//, '') || 'index.html'];
      return s + (known && f.encoding ? f.bytes - (f.encoding === 'br' ? known.br : known.gzip) + known.gzip : f.bytes);
    }, 0);

    const result = {
      link: LINK, budget: BUDGET, ceiling: CEILING, firstFrameSeconds, bytesToFirstFrame, bytes, gzipBytes,
      pass: { bytes: bytes <= BUDGET.bytes, firstFrame: firstFrameSeconds <= BUDGET.firstFrameSeconds }, files,
    };
    fs.mkdirSync(path.join(h.buildDir, 'bench'), { recursive: true });
    fs.writeFileSync(path.join(h.buildDir, 'bench', 'web_load.json'), JSON.stringify(result, null, 2) + '\n');
    const verdict = (ok) => (ok ? 'PASS' : 'FAIL');
    console.log(`first load: ${(bytes / 1e6).toFixed(3)} MB transferred (budget ${BUDGET.bytes / 1e6} MB) ` +
                `${verdict(result.pass.bytes)}; ${(gzipBytes / 1e6).toFixed(3)} MB from a host that only gzips`);
    console.log(`first frame: ${firstFrameSeconds.toFixed(2)} s at 1.6 Mbit/s, 150 ms (budget ${BUDGET.firstFrameSeconds} s) ` +
                verdict(result.pass.firstFrame));
    for (const f of files) console.log(`  ${f.file} ${f.status} ${f.encoding || 'identity'} ${f.bytes} bytes`);

    assert.ok(bytes <= CEILING.bytes, `the first load takes ${bytes} bytes, past the ${CEILING.bytes} bytes it must not pass`);
    assert.ok(files.some((f) => f.file === '/updraft.wasm' && f.encoding), 'the wasm came uncompressed');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
