#!/usr/bin/env node
'use strict';
// Benchmark, not a test: the level's frame rate in headless Chromium against
// the frame rate of one bare full-screen offscreen pass on the same page (a
// full-screen triangle drawn into a texture at the screen's device
// resolution, then copied to the screen: the least a game that fills the
// screen through an image effect could cost). Budget: level / bare at least
// 0.9. Prints the figures and writes them to build-web/bench/web_fps.json.
//
// A shared machine's load comes and goes within seconds, so the two sides
// take turns in short rounds on one page (same canvas box, device pixel
// ratio and animation-frame clock), in the order level-bare, bare-level,
// ... ; each round's first frames, which still pay for the switch, are left
// out. The figure is the median of the ratios of the rounds taken side by
// side. The level is played by the built-in bot, and a level round counts
// only when the run was in play all through it (steering, landings,
// scrolling), never a menu, a how-to-play card or a game over.
//
//   node tests/web/fps.js [--same-buffer] [ROUNDS [ROUND_SECONDS]]   (./dev.sh web-test runs it after the tests)
//
// --same-buffer adds a third side, without a budget: the same bare pass at
// the game's own drawing-buffer size, which leaves out what the game gains
// by its pixel-ratio cap.
const fs = require('node:fs');
const path = require('node:path');
const h = require('./helpers');

const args = process.argv.slice(2);
const SAME_BUFFER = args.includes('--same-buffer');
const [ROUNDS, ROUND_SECONDS] = [Number(args.filter((a) => !a.startsWith('--'))[0] || 6),
                                 Number(args.filter((a) => !a.startsWith('--'))[1] || 0.6)];
const SKIP_FRAMES = 2;
const BUDGET = 0.9;
// A tall phone at device pixel ratio 3, where the fill cost shows.
const PHONE3 = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Sets up a bare pass beside the game (window.updraftBare[name]), hidden
// until its rounds: a canvas over the game's, the same box, with a drawing
// buffer of `scale` times the box (the device's pixel ratio: the screen's
// full resolution; or the game's own buffer's) and nothing a bare pass does
// not need (no depth, stencil, alpha or multisampling).
function setUpBare(page, name, scale) {
  return page.evaluate(({ name, scale }) => {
    const game = Module.canvas;
    const box = game.getBoundingClientRect();
    const c = document.createElement('canvas');
    c.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;display:none`;
    c.width = scale ? Math.round(box.width * devicePixelRatio) : game.width;
    c.height = scale ? Math.round(box.height * devicePixelRatio) : game.height;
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
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, c.width, c.height);
    const fbo = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    gl.useProgram(program);
    const t = gl.getUniformLocation(program, 't');
    window.updraftBare = window.updraftBare || {};
    window.updraftBare[name] = {
      canvas: c,
      frame(now) {
        gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, fbo);
        gl.viewport(0, 0, c.width, c.height);
        gl.uniform1f(t, now / 1000);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.bindFramebuffer(gl.READ_FRAMEBUFFER, fbo);
        gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, null);
        gl.blitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, gl.COLOR_BUFFER_BIT, gl.NEAREST);
      },
    };
    return { width: c.width, height: c.height };
  }, { name, scale });
}

// One round of one side: frames per second between the animation frames
// after the first SKIP_FRAMES and the last. Only one canvas is shown and
// drawn at a time; the game's loop stands still in a bare pass's rounds.
function round(page, side) {
  return page.evaluate(({ side, seconds, skip }) => new Promise((resolve) => {
    const bare = side === 'level' ? null : window.updraftBare[side];
    const game = Module.canvas;
    if (bare) {
      Module.pauseMainLoop();
      game.style.visibility = 'hidden';
      bare.canvas.style.display = 'block';
    }
    const count = () => (bare ? seen : Module.updraftFrames);
    let seen = 0, t0 = 0, f0 = 0;
    const y0 = Module.updraftPlayerY;
    const frame = (now) => {
      if (bare) bare.frame(now);
      ++seen;
      if (seen === skip + 1) {
        t0 = now;
        f0 = count();
      }
      if (seen <= skip + 1 || now - t0 < seconds * 1000) return requestAnimationFrame(frame);
      const fps = (count() - f0) * 1000 / (now - t0);
      const inPlay = Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX) &&
                     Module.updraftPlayerY !== y0 && !Module.updraftPaused;
      if (bare) {
        bare.canvas.style.display = 'none';
        game.style.visibility = '';
        Module.resumeMainLoop();
      }
      resolve({ fps, inPlay });
    };
    requestAnimationFrame(frame);
  }), { side, seconds: ROUND_SECONDS, skip: SKIP_FRAMES });
}

async function main() {
  h.requireBuild();
  const { server, url } = await h.serveBuild();
  const browser = await h.launch();
  try {
    const context = await browser.newContext(PHONE3);
    await context.addInitScript(() => { window.updraftArguments = ['--bot', '--seed', '7']; });
    const page = await h.openGame(context, url);
    await h.waitInGame(page, () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX),
                       null, 60000);
    // The first run opens with how to play, the character held still, until
    // its button is pressed (the bot would, after a while): play has begun
    // once the character moves.
    const y0 = await page.evaluate(() => Module.updraftPlayerY);
    await h.tap(page, 0.5, 0.715);
    await h.waitInGame(page, (y) => Math.abs(Module.updraftPlayerY - y) > 0.5, y0, 60000);
    await h.waitForFrames(page, (await page.evaluate(() => Module.updraftFrames)) + 10);
    const levelBuffer = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
    const bareBuffer = await setUpBare(page, 'bare', true);
    const sameBuffer = SAME_BUFFER ? await setUpBare(page, 'same', false) : null;
    const sides = SAME_BUFFER ? ['level', 'bare', 'same'] : ['level', 'bare'];
    const fps = { level: [], bare: [], same: [] }, ratios = [], sameRatios = [];
    const inRun = () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX);
    let dropped = 0;
    for (let i = 0; ratios.length < ROUNDS; ++i) {
      // A run the bot lost is played again; rounds that were not all in
      // play are measured again (on a slow machine the bot loses more).
      if (dropped > 2 * ROUNDS) throw new Error(`the bot's run was out of play in ${dropped} level rounds`);
      await h.waitInGame(page, inRun, null, 60000);
      // Each side first, middle and last in turn, so that a trend in the
      // machine's load falls on all three alike.
      const order = sides.map((_, k) => sides[(k + i) % sides.length]);
      if (i % 2) order.reverse();
      const got = {};
      for (const side of order) got[side] = await round(page, side);
      if (!got.level.inPlay) {
        ++dropped;
        continue;
      }
      for (const side of sides) fps[side].push(got[side].fps);
      ratios.push(got.level.fps / got.bare.fps);
      if (SAME_BUFFER) sameRatios.push(got.level.fps / got.same.fps);
    }
    const ratio = median(ratios);
    const round2 = (xs) => xs.map((x) => +x.toFixed(2));
    const result = {
      viewport: PHONE3.viewport, devicePixelRatio: PHONE3.deviceScaleFactor, rounds: ROUNDS, roundSeconds: ROUND_SECONDS,
      levelFps: median(fps.level), levelBuffer,
      bareFps: median(fps.bare), bareBuffer,
      ratio, budget: BUDGET, pass: ratio >= BUDGET,
      roundsLevelFps: round2(fps.level), roundsBareFps: round2(fps.bare), droppedRounds: dropped,
    };
    if (SAME_BUFFER) {
      Object.assign(result, { sameBufferBareFps: median(fps.same), sameBufferRatio: median(sameRatios),
                              sameBuffer, roundsSameBufferBareFps: round2(fps.same) });
    }
    fs.mkdirSync(path.join(h.buildDir, 'bench'), { recursive: true });
    fs.writeFileSync(path.join(h.buildDir, 'bench', 'web_fps.json'), JSON.stringify(result, null, 2) + '\n');
    const size = (b) => `${b.width}x${b.height}`;
    console.log(`browser level ${result.levelFps.toFixed(1)} fps (${size(levelBuffer)}) / bare pass ` +
                `${result.bareFps.toFixed(1)} fps (${size(bareBuffer)}) = ${ratio.toFixed(2)} (budget >= ${BUDGET}) ` +
                `${result.pass ? 'PASS' : 'FAIL'}; medians of ${ROUNDS} rounds of ${ROUND_SECONDS} s, round ratios ` +
                `${ratios.map((r) => r.toFixed(2)).join(' ')}`);
    if (SAME_BUFFER) console.log(`  against the bare pass at the game's buffer size (${size(sameBuffer)}): ` +
                `${result.sameBufferBareFps.toFixed(1)} fps, ratio ${result.sameBufferRatio.toFixed(2)} ` +
                `(rounds ${sameRatios.map((r) => r.toFixed(2)).join(' ')})`);
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`fps: ${e.message}`);
  process.exit(1);
});
