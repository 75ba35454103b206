// Serves the page's folder on the loopback address, as any static web host
// would, with the headers that make it cross-origin isolated and a policy
// that lets it load nothing from another site.
//   node web/serve.mjs [--plain] FOLDER [PORT]     (PORT 0 or none: a free one)
// --plain sends no header of its own, as a plain static host: the page
// works there too, without shared memory. Prints "serving
// http://127.0.0.1:PORT/" once it listens.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const args = process.argv.slice(2);
const plain = args[0] === '--plain';
const [folder, port = '0'] = plain ? args.slice(1) : args;
if (!folder) {
  console.error('usage: node web/serve.mjs [--plain] FOLDER [PORT]');
  process.exit(2);
}
const root = normalize(folder) + sep;
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
const headers = plain ? {} : {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
  'Content-Security-Policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'",
  'X-Content-Type-Options': 'nosniff',
  'Cache-Control': 'no-cache',
};

const server = createServer(async (request, response) => {
  try {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root) || (request.method !== 'GET' && request.method !== 'HEAD'))
      throw new Error('not served');
    const body = await readFile(file);
    response.writeHead(200, { ...headers, 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404, headers).end();
  }
});
server.listen(Number(port), '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
