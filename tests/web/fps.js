#!/usr/bin/env node
'use strict';
// Benchmark, not a test: the level's frame rate in headless Chromium against
// the frame rate of one bare full-screen offscreen pass on the same page (a
// full-screen triangle drawn into a texture at the screen's device
// resolution, then copied to the screen: the least a game that fills the
// screen through an image effect could cost). Budget: level / bare at least
// 0.9. Prints the figures and writes them to build-web/bench/web_fps.json.
//
//   node tests/web/fps.js [SECONDS]   (./dev.sh web-test runs it after the tests)
const fs = require('node:fs');
const path = require('node:path');
const h = require('./helpers');

const SECONDS = Number(process.argv[2] || 4);
const BUDGET = 0.9;
// A tall phone at device pixel ratio 3, where the fill cost shows.
const PHONE3 = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };

async function levelFps(page) {
  await h.tap(page, 0.5, 0.565);
  await h.waitInGame(page, () => Module.updraftScene === 'LevelVertical' && !Number.isNaN(Module.updraftPlayerX), null, 60000);
  const finger = await h.hold(page, 0.85, 0.85);  // a run in play: steering, landings, scrolling
  await page.waitForTimeout(500);
  const fps = await page.evaluate((seconds) => new Promise((resolve) => {
    const f0 = Module.updraftFrames, t0 = performance.now();
    setTimeout(() => resolve((Module.updraftFrames - f0) * 1000 / (performance.now() - t0)), seconds * 1000);
  }), SECONDS);
  await finger.release();
  return fps;
}

// The game's loop stops; a second canvas over it, at the device's full
// resolution, runs the bare pass for as long.
function bareFps(page) {
  return page.evaluate((seconds) => new Promise((resolve, reject) => {
    Module.pauseMainLoop();
    const game = document.getElementById('canvas');
    const box = game.getBoundingClientRect();
    const c = document.createElement('canvas');
    c.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px`;
    c.width = Math.round(box.width * devicePixelRatio);
    c.height = Math.round(box.height * devicePixelRatio);
    document.body.appendChild(c);
    const gl = c.getContext('webgl2', { antialias: false, depth: false, stencil: false });
    if (!gl) return reject(new Error('no WebGL2'));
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
    let frames = 0, t0 = 0;
    const frame = (now) => {
      if (!t0) t0 = now;
      gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, fbo);
      gl.viewport(0, 0, c.width, c.height);
      gl.uniform1f(t, now / 1000);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, fbo);
      gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, null);
      gl.blitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, gl.COLOR_BUFFER_BIT, gl.NEAREST);
      ++frames;
      if (now - t0 < seconds * 1000) requestAnimationFrame(frame);
      else resolve({ fps: (frames - 1) * 1000 / (now - t0), width: c.width, height: c.height });
    };
    requestAnimationFrame(frame);
  }), SECONDS);
}

async function main() {
  h.requireBuild();
  const { server, url } = await h.serveBuild();
  const browser = await h.launch();
  try {
    const context = await browser.newContext(PHONE3);
    const page = await h.openGame(context, url);
    await h.waitForFrames(page, 30);
    const level = await levelFps(page);
    const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const bare = await bareFps(page);
    const ratio = level / bare.fps;
    const result = {
      viewport: PHONE3.viewport, devicePixelRatio: PHONE3.deviceScaleFactor, seconds: SECONDS,
      levelFps: level, levelBuffer: { width: buffer[0], height: buffer[1] },
      bareFps: bare.fps, bareBuffer: { width: bare.width, height: bare.height },
      ratio, budget: BUDGET, pass: ratio >= BUDGET,
    };
    fs.mkdirSync(path.join(h.buildDir, 'bench'), { recursive: true });
    fs.writeFileSync(path.join(h.buildDir, 'bench', 'web_fps.json'), JSON.stringify(result, null, 2) + '\n');
    console.log(`browser level ${level.toFixed(1)} fps (${buffer[0]}x${buffer[1]}) / bare pass ${bare.fps.toFixed(1)} fps ` +
                `(${bare.width}x${bare.height}) = ${ratio.toFixed(2)} (budget >= ${BUDGET}) ${result.pass ? 'PASS' : 'FAIL'}`);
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
