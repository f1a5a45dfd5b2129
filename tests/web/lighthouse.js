#!/usr/bin/env node
'use strict';
// Judged from outside: Lighthouse (the locked npm package) on the page served
// from loopback, with its mobile preset: a mid-range phone simulated over a
// slow 4G line (150 ms, 1.6 Mbit/s) with a 4x slower CPU. Debian's chromium
// runs it, as it runs the page's tests. Prints the four scores beside their
// goals and the figures behind the performance score, and writes them to
// build-web/bench/lighthouse.json. A benchmark, not a test: the simulation
// scales the page's main-thread tasks as this machine ran them, so a loaded
// machine lowers the performance score. Fails only when Lighthouse could
// not judge the page.
//
//   node tests/web/lighthouse.js [RUNS]   (./dev.sh web-test runs it once; the median of RUNS otherwise)
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./helpers');

const RUNS = Math.max(1, Number(process.argv[2] || 1));
const GOALS = { performance: 95, accessibility: 100, 'best-practices': 100, seo: 100 };
const FIGURES = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'interactive',
                 'speed-index', 'cumulative-layout-shift', 'max-potential-fid'];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function judge(url) {
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync'];
  if (os.userInfo().uid === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({ chromePath: h.chromiumPath(), chromeFlags: flags, logLevel: 'silent' });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                           onlyCategories: Object.keys(GOALS) });
    const lhr = result && result.lhr;
    if (!lhr) throw new Error('Lighthouse returned no report');
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    const scores = {}, figures = {}, failing = [];
    for (const id of Object.keys(GOALS)) scores[id] = Math.round(100 * lhr.categories[id].score);
    for (const id of FIGURES) if (lhr.audits[id]) figures[id] = lhr.audits[id].numericValue;
    for (const id of Object.keys(GOALS)) {
      for (const ref of lhr.categories[id].auditRefs) {
        const a = lhr.audits[ref.id];
        if (ref.weight > 0 && a && a.score !== null && a.score < 1) failing.push(`${id}: ${a.id} (${a.title})`);
      }
    }
    return { scores, figures, failing, lighthouseVersion: lhr.lighthouseVersion, userAgent: lhr.environment.hostUserAgent };
  } finally {
    await chrome.kill();
  }
}

async function main() {
  h.requireBuild();
  const { server, url } = await h.serveBuild();
  try {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await judge(url));
    const scores = {}, figures = {};
    for (const id of Object.keys(GOALS)) scores[id] = median(runs.map((r) => r.scores[id]));
    for (const id of FIGURES) figures[id] = median(runs.map((r) => r.figures[id]).filter((v) => v !== undefined));
    const pass = Object.fromEntries(Object.keys(GOALS).map((id) => [id, scores[id] >= GOALS[id]]));
    const result = {
      preset: 'mobile (simulated: 150 ms, 1.6 Mbit/s, CPU 4x slower)', runs: RUNS, goals: GOALS, scores, pass, figures,
      failing: [...new Set(runs.flatMap((r) => r.failing))], lighthouseVersion: runs[0].lighthouseVersion,
      loadAverage: os.loadavg()[0],
    };
    fs.mkdirSync(path.join(h.buildDir, 'bench'), { recursive: true });
    fs.writeFileSync(path.join(h.buildDir, 'bench', 'lighthouse.json'), JSON.stringify(result, null, 2) + '\n');
    const ms = (id) => `${Math.round(figures[id])} ms`;
    console.log(`lighthouse ${result.lighthouseVersion}, mobile preset, ${RUNS === 1 ? 'one run' : `median of ${RUNS} runs`} ` +
                `(load average ${result.loadAverage.toFixed(1)}):`);
    for (const id of Object.keys(GOALS))
      console.log(`  ${id.padEnd(15)} ${String(scores[id]).padStart(3)} (goal ${GOALS[id]})  ${pass[id] ? 'PASS' : 'FAIL'}`);
    console.log(`  first contentful paint ${ms('first-contentful-paint')}, largest ${ms('largest-contentful-paint')}, ` +
                `total blocking time ${ms('total-blocking-time')}, interactive ${ms('interactive')}, ` +
                `speed index ${ms('speed-index')}`);
    for (const f of result.failing) console.log(`  short of full marks: ${f}`);
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(`lighthouse: ${e.message}`);
  process.exit(1);
});
