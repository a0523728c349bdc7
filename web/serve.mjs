// A static server for build/web: the right types for .wasm (streaming compile), the manifest and the
// service worker; the precompressed copy scripts/web.sh wrote beside each file (.br, else .gz) when the
// browser accepts it; an ETag so a revalidation costs a round trip, not the file; and no caching
// headers of its own beyond that, so the service worker decides. Used by scripts/web.sh --serve and by
// the browser tests.
//   node web/serve.mjs build/web 8080                          http on this machine only
//   node web/serve.mjs build/web 8443 --tls KEY CERT           https on every address (a phone on the LAN)
import http from 'node:http';
import https from 'node:https';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.pack': 'application/octet-stream',
  '.json': 'application/json', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

// Which copy of `file` to send for this request: [path, stat, encoding or null].
function choose(file, accept, done) {
  const accepted = encodings.filter(([name]) => new RegExp(`\\b${name}\\b`).test(accept || ''));
  const next = (i) => {
    if (i === accepted.length) {
      fs.stat(file, (err, st) => done(err || !st.isFile() ? null : [file, st, null]));
      return;
    }
    const [name, ext] = accepted[i];
    fs.stat(file + ext, (err, st) => (err || !st.isFile() ? next(i + 1) : done([file + ext, st, name])));
  };
  next(0);
}

// `sent`, when given, hears of every file sent: (path, bytes of the body as sent, encoding or null).
export function serve(folder, port, { tls = null, host = '127.0.0.1', sent = null } = {}) {
  const root = path.resolve(folder);
  const handler = (req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file;
    try {
      file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    // The compressed copies are the server's business, never asked for by name.
    if (/\.(br|gz)$/.test(file)) { res.writeHead(404).end('not found'); return; }
    choose(file, req.headers['accept-encoding'], (hit) => {
      if (!hit) { res.writeHead(404).end('not found'); return; }
      const [file_, st, encoding] = hit;
      const etag = `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'ETag': etag, 'Vary': 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
      headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      if (sent) sent(url.pathname, st.size, encoding);
      fs.createReadStream(file_).pipe(res);
    });
  };
  const server = tls ? https.createServer({ key: fs.readFileSync(tls.key), cert: fs.readFileSync(tls.cert) }, handler)
                     : http.createServer(handler);
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const t = args.indexOf('--tls');
  const tls = t >= 0 ? { key: args[t + 1], cert: args[t + 2] } : null;
  if (t >= 0) args.splice(t, 3);
  const [folder = 'build/web', port = '8080'] = args;
  serve(folder, Number(port), { tls, host: tls ? '0.0.0.0' : '127.0.0.1' }).then((s) =>
    console.log(`serving ${folder} on ${tls ? 'https' : 'http'}://${tls ? '<this machine>' : 'localhost'}:${s.address().port}`));
}
