'use strict';
// Offline and installable: after one visit the service worker keeps the
// game, a reload with no network starts it, and a new build on the server
// replaces the kept copy on the next visit. Served from a copy of the build,
// so that a "new build" can be made beside it with the real packaging step.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require('./helpers');

const root = path.join(__dirname, '..', '..');
let server, browser, url, served, work;

// The files of the build a server needs (no build system leftovers).
function copyPage(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const f of fs.readdirSync(from))
    if (/^(index\.html|sw\.js|manifest\.webmanifest|updraft\.(js|wasm|data)|icon[-0-9]*\.png)(\.br|\.gz)?$/.test(f))
      fs.copyFileSync(path.join(from, f), path.join(to, f));
}

// A new build of the page: the packaging step run again over a changed index.html.
function newBuild(marker) {
  const source = path.join(work, 'source');
  fs.rmSync(source, { recursive: true, force: true });
  fs.cpSync(path.join(root, 'web'), path.join(source, 'web'), { recursive: true });
  fs.mkdirSync(path.join(source, 'assets'));
  fs.copyFileSync(path.join(root, 'assets', 'icon.png'), path.join(source, 'assets', 'icon.png'));
  // The page's loader inlines the logo and takes the sky's colours from the palette.
  fs.mkdirSync(path.join(source, 'assets', 'sprites'));
  fs.copyFileSync(path.join(root, 'assets', 'sprites', 'logo.png'), path.join(source, 'assets', 'sprites', 'logo.png'));
  fs.mkdirSync(path.join(source, 'content'));
  fs.copyFileSync(path.join(root, 'content', 'ui.json'), path.join(source, 'content', 'ui.json'));
  const index = path.join(source, 'web', 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', `<meta name="build" content="${marker}">\n<title>`));
  execFileSync(process.execPath, [path.join(root, 'tools', 'web', 'package.js'), source, served], { stdio: 'pipe' });
}

before(async () => {
  h.requireBuild();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-offline-'));
  served = path.join(work, 'site');
  copyPage(h.buildDir, served);
  ({ server, url } = await h.serveBuild(served));
  browser = await h.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

const buildId = (dir) => /const BUILD = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];

// The caches the service worker keeps, and the files in each.
function keptCopies(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys())
      out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    return out;
  });
}

// Looks for a new build explicitly and waits, on the worker's own states, until
// the registration's newest worker is activated: its activation has dropped
// every older copy by then. A state to wait for, not a time.
function updateWorker(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    await registration.update();
    // update() resolves once a new script has started installing, if there is one.
    const worker = registration.installing || registration.waiting || registration.active;
    if (worker.state !== 'activated')
      await new Promise((resolve, reject) => {
        worker.addEventListener('statechange', () => {
          if (worker.state === 'activated') resolve();
          if (worker.state === 'redundant') reject(new Error('the new worker failed to install'));
        });
      });
  });
}

async function keptCopyAfterUpdate(page, id) {
  await updateWorker(page);
  const kept = await keptCopies(page);
  assert.deepEqual(Object.keys(kept), ['updraft-' + id], `the service worker did not keep build ${id} alone: ${JSON.stringify(kept)}\n${page.log.slice(-8).join('\n')}`);
  return kept;
}

const marker = (page) => page.evaluate(() => document.querySelector('meta[name=build]')?.content || null);

test('the game starts offline after one visit, and a new build replaces the kept one', { timeout: 480000 }, async () => {
  const context = await browser.newContext(h.PHONE);
  try {
    const page = await h.openGame(context, url);
    await h.waitForFrames(page, 10);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return link && (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);

    const first = buildId(served);
    const kept = await keptCopyAfterUpdate(page, first);
    assert.deepEqual(kept['updraft-' + first],
                     ['icon-192.png', 'icon-512.png', 'icon.png', 'index.html', 'manifest.webmanifest', 'updraft.data',
                      'updraft.js', 'updraft.wasm']);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });

    // No network at all: the menu still comes up and runs.
    await context.setOffline(true);
    await page.reload();
    await h.waitForFrames(page, 30);
    assert.equal(await page.evaluate(() => Module.updraftScene), 'Menu');
    await context.setOffline(false);

    // A new build on the server: the next visit fetches it and drops the old copy...
    newBuild('second');
    const second = buildId(served);
    assert.notEqual(second, first);
    await page.reload();
    await h.waitForFrames(page, 10);
    await keptCopyAfterUpdate(page, second);
    // ...and from then on, online or not, the page is the new build.
    await page.reload();
    await h.waitForFrames(page, 10);
    assert.equal(await marker(page), 'second');
    await context.setOffline(true);
    await page.reload();
    await h.waitForFrames(page, 10);
    assert.equal(await marker(page), 'second');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
