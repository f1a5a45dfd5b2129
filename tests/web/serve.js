'use strict';
// A static file server for the browser build. Sends the build's
// pre-compressed copies (FILE.br, FILE.gz) to browsers that take them, and
// answers revalidations with 304 so a reload or the service worker's check
// costs no download. Loopback only unless a host is given.
// Used by the end-to-end test and by `./dev.sh web-serve`:
//   node tests/web/serve.js [DIR] [PORT] [HOST]   (defaults: build-web, 8080, 127.0.0.1;
//                                                  HOST 0.0.0.0: every interface, for a phone)
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  // The right type lets the browser compile the module while it downloads.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The encoding to send for `file`, given the request's Accept-Encoding:
// [suffix, Content-Encoding] or null for the file as it is.
function pickEncoding(file, accept) {
  const taken = new Set();
  for (const part of (accept || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (!q || Number(q.slice(2)) > 0) taken.add(name.trim());
  }
  for (const [suffix, name] of [['.br', 'br'], ['.gz', 'gzip']])
    if (taken.has(name) && fs.existsSync(file + suffix)) return [suffix, name];
  return null;
}

/** Serves `root` on `host`:`port` (0: any free port); resolves to the server. */
function serve(root, port = 0, host = '127.0.0.1') {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const url = new URL(req.url, 'http://localhost');
      file = path.join(base, decodeURIComponent(url.pathname));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (file === base || file.endsWith(path.sep)) file = path.join(file, 'index.html');
    // Only the page's own kinds of file: the build folder holds more.
    const known = Object.prototype.hasOwnProperty.call(TYPES, path.extname(file));
    fs.stat(file, (statError, original) => {
      if (statError || !original.isFile() || !known) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const encoding = pickEncoding(file, req.headers['accept-encoding']);
      const sent = encoding ? file + encoding[0] : file;
      const stat = encoding ? fs.statSync(sent) : original;
      const etag = `"${original.size.toString(36)}-${original.mtimeMs.toString(36)}${encoding ? '-' + encoding[1] : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)],
        // A rebuilt game must be what the next reload gets: always revalidated.
        'Cache-Control': 'no-cache',
        'ETag': etag,
        'Vary': 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding[1];
      headers['Content-Length'] = stat.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(sent).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', '..', 'build-web');
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no index.html in ${root} (build it with ./dev.sh web)`);
    process.exit(1);
  }
  serve(root, port, host).then(
    (server) => {
      const p = server.address().port;
      console.log(`Serving ${path.resolve(root)} at http://localhost:${p}/ (Ctrl-C stops)`);
      if (host === '0.0.0.0' || host === '::') {
        for (const list of Object.values(require('node:os').networkInterfaces()))
          for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on the local network: http://${a.address}:${p}/`);
      }
    },
    (error) => {
      console.error(`serve: ${error.message}`);
      process.exit(1);
    });
}
