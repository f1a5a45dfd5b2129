#!/usr/bin/env node
'use strict';
// Benchmark, not a test: the level's frame time in headless Chromium against
// the time of one bare full-screen pass at the device's full resolution on
// the same page (a full-screen triangle drawn straight into a canvas of the
// screen's device pixels: the least any game that fills the screen pays).
// Budget at device pixel ratio 3: level / bare at most 0.5. Ratio 1 is
// measured beside it, without a budget. Prints the figures and writes them
// to build-web/bench/web_fps.json.
//
// Frame time, not frame rate: the browser paces frames at its vertical sync,
// which hides how much of each frame the work took. Each timed frame is the
// work of one animation-frame callback (the game's own main-loop iteration,
// or the bare pass's draw) followed by a one-pixel read-back, so it holds
// the CPU's part and the GPU's part up to the finished picture; both are
// recorded (cpu: until the callback returned; total: until the pixel came).
// Timer queries would split the GPU's part more finely, but the headless
// browser's software GL has none (recorded as timerQueries).
//
// A shared machine's load comes and goes within seconds, so the two sides
// take turns in short rounds on one page (same canvas box and pixel ratio),
// in the order level-bare, bare-level, ... ; each round's first frames,
// which still pay for the switch, are left out. A side's round figure is the
// median of its frames; the ratio is the median of the rounds' ratios. The
// level is played by the built-in bot, and a level round counts only when
// the run was in play all through it (steering, landings, scrolling).
//
//   node tests/web/fps.js [ROUNDS [FRAMES]]   (./dev.sh web-test runs it after the tests)
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./helpers');

const args = process.argv.slice(2);
const ROUNDS = Number(args[0] || 6);
const FRAMES = Number(args[1] || 10);
const SKIP_FRAMES = 2;
const BUDGET = 0.5;
// A tall phone, at the pixel ratio of most current phones (where the fill
// cost shows, and the budget holds) and at ratio 1.
const SCALES = [3, 1];
const phone = (ratio) => ({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio });

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Before the page's own scripts: every animation-frame callback may be timed
// (the game's main loop asks for its frames through requestAnimationFrame).
// The benchmark's own frames go through the untimed original.
function installFrameTimer() {
  // gl.finish() returns at once in Chromium (it only flushes); reading a
  // pixel back waits until everything drawn before it is on the picture.
  const pixel = new Uint8Array(4);
  const settle = (gl) => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  window.updraftSettle = settle;
  const raf = window.requestAnimationFrame.bind(window);
  const timing = { on: false, gl: null, frames: [] };
  window.updraftFrameTiming = timing;
  window.updraftUntimedFrame = raf;
  window.requestAnimationFrame = (callback) => raf((now) => {
    if (!timing.on) return callback(now);
    const t0 = performance.now();
    callback(now);
    const t1 = performance.now();
    settle(timing.gl);
    timing.frames.push({ cpu: t1 - t0, total: performance.now() - t0 });
  });
}

// The bare pass beside the game (window.updraftBare), hidden until its
// rounds: a canvas over the game's, the same box, a drawing buffer of the
// screen's full resolution (the box times the device's pixel ratio) and
// nothing a bare pass does not need (no depth, stencil, alpha or
// multisampling).
function setUpBare(page) {
  return page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    const c = document.createElement('canvas');
    c.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;display:none`;
    c.width = Math.round(box.width * devicePixelRatio);
    c.height = Math.round(box.height * devicePixelRatio);
    document.body.appendChild(c);
    const gl = c.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false });
    if (!gl) throw new Error('no WebGL2');
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, '#version 300 es\nprecision mediump float;\n' + text);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'out vec2 uv; void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0;' +
      ' uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'in vec2 uv; uniform float t; out vec4 color; void main() { color = vec4(uv, fract(t), 1); }'));
    gl.linkProgram(program);
    gl.useProgram(program);
    const t = gl.getUniformLocation(program, 't');
    window.updraftBare = {
      canvas: c,
      gl,
      frame(now) {
        gl.viewport(0, 0, c.width, c.height);
        gl.uniform1f(t, now / 1000);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      },
    };
    return { width: c.width, height: c.height,
             timerQueries: !!(gl.getExtension('EXT_disjoint_timer_query_webgl2')) };
  });
}

// One round of one side: the timed frames after the first SKIP_FRAMES, as
// medians { cpu, total } in ms. Only one canvas is shown and drawn at a
// time; the game's loop stands still in the bare pass's rounds.
function round(page, side) {
  return page.evaluate(({ side, frames, skip }) => new Promise((resolve) => {
    const timing = window.updraftFrameTiming;
    const game = Module.canvas;
    const bare = side === 'bare' ? window.updraftBare : null;
    const y0 = Module.updraftPlayerY;
    const med = (xs) => {
      const s = [...xs].sort((a, b) => a - b);
      return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
    };
    const done = (list) => {
      const kept = list.slice(skip);
      return { cpu: med(kept.map((f) => f.cpu)), total: med(kept.map((f) => f.total)) };
    };
    if (bare) {
      Module.pauseMainLoop();
      game.style.visibility = 'hidden';
      bare.canvas.style.display = 'block';
      const list = [];
      const frame = (now) => {
        const t0 = performance.now();
        bare.frame(now);
        const t1 = performance.now();
        window.updraftSettle(bare.gl);
        list.push({ cpu: t1 - t0, total: performance.now() - t0 });
        if (list.length < skip + frames) return window.updraftUntimedFrame(frame);
        bare.canvas.style.display = 'none';
        game.style.visibility = '';
        Module.resumeMainLoop();
        resolve(Object.assign(done(list), { inPlay: true }));
      };
      window.updraftUntimedFrame(frame);
      return;
    }
    timing.gl = timing.gl || game.getContext('webgl2');
    timing.frames = [];
    timing.on = true;
    const wait = () => {
      if (timing.frames.length < skip + frames) return window.updraftUntimedFrame(wait);
      timing.on = false;
      const inPlay = Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX) &&
                     Module.updraftPlayerY !== y0 && !Module.updraftPaused;
      resolve(Object.assign(done(timing.frames), { inPlay }));
    };
    window.updraftUntimedFrame(wait);
  }), { side, frames: FRAMES, skip: SKIP_FRAMES });
}

async function measure(browser, url, ratio) {
  const context = await browser.newContext(phone(ratio));
  try {
    await context.addInitScript(installFrameTimer);
    await context.addInitScript(() => { window.updraftArguments = ['--bot', '--seed', '7']; });
    const page = await h.openGame(context, url);
    const inRun = () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX);
    await h.waitInGame(page, inRun, null, 60000);
    // The first run opens with how to play, the character held still, until
    // its button is pressed (the bot would, after a while): play has begun
    // once the character moves.
    const y0 = await page.evaluate(() => Module.updraftPlayerY);
    await h.tap(page, 0.5, 0.715);
    await h.waitInGame(page, (y) => Math.abs(Module.updraftPlayerY - y) > 0.5, y0, 60000);
    await h.waitForFrames(page, (await page.evaluate(() => Module.updraftFrames)) + 10);
    const levelBuffer = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
    const bare = await setUpBare(page);
    const sides = ['level', 'bare'];
    const got = { level: [], bare: [] }, ratios = [];
    let dropped = 0;
    for (let i = 0; ratios.length < ROUNDS; ++i) {
      // A run the bot lost is played again; rounds that were not all in
      // play are measured again (on a slow machine the bot loses more).
      if (dropped > 2 * ROUNDS) throw new Error(`the bot's run was out of play in ${dropped} level rounds`);
      await h.waitInGame(page, inRun, null, 60000);
      const order = i % 2 ? [...sides].reverse() : sides;
      const r = {};
      for (const side of order) r[side] = await round(page, side);
      if (!r.level.inPlay) {
        ++dropped;
        continue;
      }
      for (const side of sides) got[side].push(r[side]);
      ratios.push(r.level.total / r.bare.total);
    }
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
    const ms = (list, k) => +median(list.map((x) => x[k])).toFixed(3);
    const rounds = (list) => list.map((x) => +x.total.toFixed(2));
    return {
      devicePixelRatio: ratio, viewport: phone(ratio).viewport,
      levelMs: ms(got.level, 'total'), levelCpuMs: ms(got.level, 'cpu'), levelBuffer,
      bareMs: ms(got.bare, 'total'), bareCpuMs: ms(got.bare, 'cpu'), bareBuffer: { width: bare.width, height: bare.height },
      ratio: +median(ratios).toFixed(3), timerQueries: bare.timerQueries,
      roundsLevelMs: rounds(got.level), roundsBareMs: rounds(got.bare), droppedRounds: dropped,
    };
  } finally {
    await context.close();
  }
}

async function main() {
  h.requireBuild();
  const { server, url } = await h.serveBuild();
  const browser = await h.launch();
  try {
    const scales = [];
    for (const ratio of SCALES) scales.push(await measure(browser, url, ratio));
    const budgeted = scales.find((s) => s.devicePixelRatio === 3);
    const result = {
      method: 'median frame time (callback, then a pixel read back) of the level against one bare full-screen pass at device resolution',
      rounds: ROUNDS, framesPerRound: FRAMES, loadAverage: +os.loadavg()[0].toFixed(1),
      ratio: budgeted.ratio, levelMs: budgeted.levelMs, bareMs: budgeted.bareMs, devicePixelRatio: 3,
      budget: BUDGET, pass: budgeted.ratio <= BUDGET, scales,
    };
    fs.mkdirSync(path.join(h.buildDir, 'bench'), { recursive: true });
    fs.writeFileSync(path.join(h.buildDir, 'bench', 'web_fps.json'), JSON.stringify(result, null, 2) + '\n');
    const size = (b) => `${b.width}x${b.height}`;
    for (const s of scales) {
      const verdict = s.devicePixelRatio === 3 ? ` (budget <= ${BUDGET}) ${result.pass ? 'PASS' : 'FAIL'}` : ' (no budget)';
      console.log(`browser frame time at ratio ${s.devicePixelRatio}: level ${s.levelMs.toFixed(2)} ms ` +
                  `(cpu ${s.levelCpuMs.toFixed(2)}, ${size(s.levelBuffer)}) / one pass ${s.bareMs.toFixed(2)} ms ` +
                  `(cpu ${s.bareCpuMs.toFixed(2)}, ${size(s.bareBuffer)}) = ${s.ratio.toFixed(2)}${verdict}; ` +
                  `medians of ${ROUNDS} rounds of ${FRAMES} frames`);
    }
    console.log(`  load average ${result.loadAverage}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`fps: ${e.message}`);
  process.exit(1);
});
