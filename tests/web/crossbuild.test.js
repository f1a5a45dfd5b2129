'use strict';
// One simulation on both builds, compared as exact bits (hex floats):
// recordings the desktop build makes replay in the page to the desktop's
// exact trace, byte for byte; runs the page records (the bot playing in it)
// replay on the desktop without parting and to the page's own exact trace;
// and a world whose bodies turn during the step gives the same bits on both.
// Needs the desktop build (UPDRAFT_DESKTOP_BUILD, default build/): tools/web/web.sh builds it.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require('./helpers');

const desktopBuild = process.env.UPDRAFT_DESKTOP_BUILD || path.join(__dirname, '..', '..', 'build');
const desktop = path.join(desktopBuild, 'updraft');
const EXACT = ['--trace-exact'];
// Seeds whose bot runs die (the bot plays to lose past a score) and pick up power-ups.
const SEEDS = [1, 5];
const FRAMES = 4000;

let server, browser, context, baseUrl, work;

before(async () => {
  h.requireBuild();
  for (const f of [desktop, path.join(desktopBuild, 'crosscheck', 'updraft_turning_world')])
    assert.ok(fs.existsSync(f), `${f} missing: build the desktop with ./dev.sh build`);
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-crossbuild-'));
  ({ server, url: baseUrl } = await h.serveBuild());
  browser = await h.launch();
  context = await browser.newContext(h.PHONE);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

function runDesktop(args) {
  return execFileSync(desktop, args, {
    encoding: 'utf8', maxBuffer: 1 << 28,
    env: { ...process.env, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' },
  });
}

/** The desktop's headless replay of `file`: its exact trace (it fails when the replay parts). */
function desktopReplay(file) {
  const trace = path.join(work, path.basename(file) + '.desktop.jsonl');
  runDesktop(['--headless', '--replay', file, '--trace', trace, ...EXACT]);
  return fs.readFileSync(trace, 'utf8');
}

/** The page's headless replay of the recording's bytes: { status, trace, errors }. */
async function pageReplay(bytes) {
  const page = h.watch(await context.newPage());
  await page.addInitScript((b64) => {
    window.updraftFiles = { '/tmp/run.replay': b64 };
    window.updraftArguments = ['--headless', '--replay', '/tmp/run.replay', '--trace', '/tmp/run.jsonl', '--trace-exact'];
  }, Buffer.from(bytes).toString('base64'));
  await page.goto(baseUrl);
  await page.waitForFunction(() => window.Module && Module.updraftExitStatus !== undefined, null, { timeout: 300000 });
  const result = await page.evaluate(() => ({
    status: Module.updraftExitStatus,
    trace: (() => { try { return Module.FS.readFile('/tmp/run.jsonl', { encoding: 'utf8' }); } catch { return ''; } })(),
  }));
  result.log = page.log;
  await page.close();
  return result;
}

function firstDifference(a, b) {
  const x = a.split('\n'), y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); ++i)
    if (x[i] !== y[i]) return `line ${i + 1}:\n  ${x[i]}\n  ${y[i]}`;
  return 'none';
}

function count(trace, type) { return (trace.match(new RegExp(`"type":"${type}"`, 'g')) || []).length; }

test('desktop recordings replay in the page to the same exact trace', async () => {
  let deaths = 0, pickups = 0;
  for (const seed of SEEDS) {
    const file = path.join(work, `desktop-${seed}.replay`);
    runDesktop(['--headless', '--bot', '--seed', String(seed), '--frames', String(FRAMES), '--bot-lose-at', '5',
                '--record', file]);
    const want = desktopReplay(file);
    assert.equal(want.split('\n').length - 1, FRAMES);
    deaths += count(want, 'death');
    pickups += count(want, 'pickup');
    const got = await pageReplay(fs.readFileSync(file));
    assert.equal(got.status, 0, `the page's replay of seed ${seed} failed:\n${got.log.join('\n')}`);
    assert.ok(got.trace === want, `seed ${seed}: the page parts from the desktop at ${firstDifference(want, got.trace)}`);
  }
  assert.ok(deaths > 0 && pickups > 0, `the runs hold deaths (${deaths}) and power-ups (${pickups})`);
});

test('a recording from other content is refused by the page with a message', async () => {
  const file = path.join(work, 'desktop-1.replay');
  let text = fs.readFileSync(file, 'latin1');
  text = text.replace(/^content [0-9a-f]{16}$/m, 'content 0123456789abcdef');
  // The check line is over every byte before it (FNV-1a, 64 bits): made again.
  const body = text.slice(0, text.lastIndexOf('check '));
  let hash = 0xcbf29ce484222325n;
  for (const b of Buffer.from(body, 'latin1')) hash = ((hash ^ BigInt(b)) * 0x100000001b3n) & 0xffffffffffffffffn;
  const got = await pageReplay(Buffer.from(body + 'check ' + hash.toString(16).padStart(16, '0') + '\n', 'latin1'));
  assert.equal(got.status, 2);
  assert.ok(got.log.some((l) => /other content files/.test(l)), got.log.join('\n'));
});

test('runs the page records replay on the desktop to the page\'s exact trace', async () => {
  const page = h.watch(await context.newPage());
  await page.addInitScript(() => { window.updraftArguments = ['--bot', '--seed', '4', '--bot-lose-at', '3', '--no-continue']; });
  await page.goto(baseUrl);
  // A life lost and the game-over page: the page offers the session's recording.
  await page.waitForFunction(() => window.Module && Module.updraftGameOver === true, null, { timeout: 240000 });
  await page.locator('#save-replay').waitFor({ state: 'visible' });
  await page.screenshot({ path: path.join(h.buildDir, 'game-over-save-replay.png') });
  const download = page.waitForEvent('download');
  await page.locator('#save-replay').click();
  const saved = path.join(work, 'page-download.replay');
  await (await download).saveAs(saved);
  const bytes = Buffer.from(await page.evaluate(() => Array.from(Module.updraftRecording())));
  assert.equal(page.errors.length, 0, page.errors.join('\n'));
  await page.close();
  const file = path.join(work, 'page.replay');
  fs.writeFileSync(file, bytes);
  assert.match(fs.readFileSync(saved, 'latin1'), /^updraft-replay \d+\n/);
  const onDesktop = desktopReplay(file);  // throws when the desktop parts from the page's marks
  assert.ok(count(onDesktop, 'death') > 0, 'the recorded run has its death');
  const inPage = await pageReplay(bytes);
  assert.equal(inPage.status, 0, inPage.log.join('\n'));
  assert.ok(inPage.trace === onDesktop, `the desktop parts from the page at ${firstDifference(inPage.trace, onDesktop)}`);
});

test('a world whose bodies turn during the step gives the same bits on both builds', async () => {
  const frames = 1200;
  const want = execFileSync(path.join(desktopBuild, 'crosscheck', 'updraft_turning_world'), [String(frames)],
                            { encoding: 'utf8', maxBuffer: 1 << 28 });
  // A context of its own: the game's service worker would answer for the page.
  const bare = await browser.newContext({ serviceWorkers: 'block' });
  const page = await bare.newPage();
  await page.route(baseUrl + 'crosscheck/turning.html', (route) => route.fulfill({
    contentType: 'text/html',
    body: `<!doctype html><script>var lines = []; var Module = { arguments: ['${frames}'],
      print: function (t) { lines.push(t); }, onExit: function (s) { window.exitStatus = s; } };</script>
      <script src="updraft_turning_world.js"></script>`,
  }));
  await page.goto(baseUrl + 'crosscheck/turning.html');
  await page.waitForFunction(() => window.exitStatus !== undefined, null, { timeout: 120000 });
  const got = await page.evaluate(() => lines.join('\n') + '\n');
  await bare.close();
  assert.equal(want.split('\n').length - 1, frames);
  assert.ok(got === want, `the builds part at ${firstDifference(want, got)}`);
});
