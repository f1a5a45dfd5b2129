#!/usr/bin/env node
'use strict';
// Finishes the browser build after emcc has linked updraft.{js,wasm,data}:
// copies the page's files from web/, draws the app icons from the game's
// icon (nearest neighbour, so the pixel art stays crisp), stamps the service
// worker with this build's id and file list, and writes a .br and a .gz
// beside every file a server may send compressed.
//
//   node tools/web/package.js SOURCE_DIR BUILD_DIR
//
// The build id is a hash of every file the page loads, so any change to the
// game, its data or the page makes a new service worker, which replaces the
// copy a phone keeps offline.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const crypto = require('node:crypto');

const [sourceDir, buildDir] = process.argv.slice(2);
if (!sourceDir || !buildDir) {
  console.error('usage: package.js SOURCE_DIR BUILD_DIR');
  process.exit(2);
}
const web = path.join(sourceDir, 'web');
const ICON_SIZES = [192, 512];

// ---- PNG, just what the generated icon needs: 8-bit RGBA, not interlaced.

const CRC_TABLE = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(bytes) {
  let c = -1;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function readPng(file) {
  const data = fs.readFileSync(file);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG`);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at + 8 <= data.length) {
    const len = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0) throw new Error(`${file}: not 8-bit RGBA without interlace`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 4;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 4 ? pixels[y * stride + x - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? pixels[(y - 1) * stride + x - 4] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`${file}: bad filter ${filter}`);
      pixels[y * stride + x] = v & 0xff;
    }
  }
  return { width, height, pixels };
}

function pngChunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

function writePng(file, { width, height, pixels }) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) pixels.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', ihdr), pngChunk('IDAT', zlib.deflateSync(raw, { level: 9 })), pngChunk('IEND', Buffer.alloc(0)),
  ]));
}

// Scaled to `size` by nearest neighbour, centred on the icon's own corner
// colour when the size is not a whole multiple.
function scaleIcon(icon, size) {
  const scale = Math.max(1, Math.floor(size / Math.max(icon.width, icon.height)));
  const ox = Math.floor((size - icon.width * scale) / 2), oy = Math.floor((size - icon.height * scale) / 2);
  const pixels = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const sx = Math.min(icon.width - 1, Math.max(0, Math.floor((x - ox) / scale)));
      const sy = Math.min(icon.height - 1, Math.max(0, Math.floor((y - oy) / scale)));
      icon.pixels.copy(pixels, (y * size + x) * 4, (sy * icon.width + sx) * 4, (sy * icon.width + sx) * 4 + 4);
    }
  }
  return { width: size, height: size, pixels };
}

// ---- the build's files

function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && fs.readFileSync(file).equals(Buffer.from(bytes))) return;
  fs.writeFileSync(file, bytes);
}

const icon = readPng(path.join(sourceDir, 'assets', 'icon.png'));
writeIfChanged(path.join(buildDir, 'icon.png'), fs.readFileSync(path.join(sourceDir, 'assets', 'icon.png')));
for (const size of ICON_SIZES) writePng(path.join(buildDir, `icon-${size}.png`), scaleIcon(icon, size));
// The page's loader shows the game's logo before any other file arrives (so
// it is inlined) on the game's sky, whose colours stay in content/ui.json.
const palette = JSON.parse(fs.readFileSync(path.join(sourceDir, 'content', 'ui.json'), 'utf8')).palette;
const cssColour = (c) => '#' + c.slice(0, 3).map((v) => Math.round(255 * v).toString(16).padStart(2, '0')).join('');
const logo = 'data:image/png;base64,' + fs.readFileSync(path.join(sourceDir, 'assets', 'sprites', 'logo.png')).toString('base64');
const page = fs.readFileSync(path.join(web, 'index.html'), 'utf8')
  .replace('@LOGO@', logo)
  .split('@SKY_TOP@').join(cssColour(palette.skyTop))
  .split('@SKY_MIDDLE@').join(cssColour(palette.skyMiddle))
  .split('@SKY_BOTTOM@').join(cssColour(palette.skyBottom))
  // The loader's bar counts these bytes as they arrive.
  .replace('@WASM_BYTES@', String(fs.statSync(path.join(buildDir, 'updraft.wasm')).size))
  .replace('@DATA_BYTES@', String(fs.statSync(path.join(buildDir, 'updraft.data')).size));
if (/@[A-Z_]+@/.test(page)) throw new Error('web/index.html has a placeholder package.js does not fill');
writeIfChanged(path.join(buildDir, 'index.html'), Buffer.from(page));
writeIfChanged(path.join(buildDir, 'manifest.webmanifest'), fs.readFileSync(path.join(web, 'manifest.webmanifest')));

// What the service worker keeps for offline play: everything the page loads.
const files = ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data', 'manifest.webmanifest',
               'icon.png', ...ICON_SIZES.map((s) => `icon-${s}.png`)];
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(buildDir, f)));
const sw = fs.readFileSync(path.join(web, 'sw.js'), 'utf8');
hash.update(sw);
const buildId = hash.digest('hex').slice(0, 16);
if (!sw.includes("'@BUILD_ID@'") || !sw.includes('[/* @FILES@ */]')) throw new Error('web/sw.js lacks its placeholders');
writeIfChanged(path.join(buildDir, 'sw.js'),
               sw.replace("'@BUILD_ID@'", JSON.stringify(buildId)).replace('[/* @FILES@ */]', JSON.stringify(files)));

// Pre-compressed copies for the server to pick from (Accept-Encoding).
// PNGs are compressed already.
const sizes = {};
for (const f of ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data', 'manifest.webmanifest', 'sw.js']) {
  const bytes = fs.readFileSync(path.join(buildDir, f));
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  const gz = zlib.gzipSync(bytes, { level: 9 });
  writeIfChanged(path.join(buildDir, f + '.br'), br);
  writeIfChanged(path.join(buildDir, f + '.gz'), gz);
  sizes[f] = { bytes: bytes.length, br: br.length, gzip: gz.length };
}
for (const f of ['icon.png', ...ICON_SIZES.map((s) => `icon-${s}.png`)]) {
  const n = fs.statSync(path.join(buildDir, f)).size;
  sizes[f] = { bytes: n, br: n, gzip: n };
}
fs.writeFileSync(path.join(buildDir, 'sizes.json'), JSON.stringify({ buildId, files: sizes }, null, 2) + '\n');
const total = (k) => Object.values(sizes).reduce((s, v) => s + v[k], 0);
console.log(`web build ${buildId}: ${(total('bytes') / 1e6).toFixed(2)} MB, ` +
            `${(total('br') / 1e6).toFixed(2)} MB brotli, ${(total('gzip') / 1e6).toFixed(2)} MB gzip`);
