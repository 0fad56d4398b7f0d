// setup.mjs: what the browser test and the browser measurement share: where the build and the
// artifacts are, the phone they emulate, Chromium with playwright-core (or a skip, exit 77), a
// static server for the build, and the browser started as that phone.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const SKIP = 77;
export const HERE = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(HERE, '..', '..');
export const OUT = path.resolve(process.env.TESSARINE_WEB_OUT || path.join(ROOT, 'web', 'out'));
export const ARTIFACTS = path.resolve(process.env.TESSARINE_WEB_ARTIFACTS || path.join(ROOT, 'build-web', 'artifacts'));

// A phone in landscape: 844 x 390 CSS pixels at 3 device pixels each.
export const PHONE = { width: 844, height: 390, scale: 3 };

export function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(SKIP);
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch { /* next */ }
    }
  }
  return null;
}

export const chromiumPath = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
if (!chromiumPath) skip('no chromium on PATH (apt-get install chromium)');
// (The measurement also runs on builds from before the data came in parts: only these are asked for.)
for (const f of ['index.html', 'page.js', 'tessarine.js', 'tessarine.wasm']) {
  if (!fs.existsSync(path.join(OUT, f))) skip(`no web build in ${OUT} (missing ${f}; run tools/web/build.sh)`);
}
export const built = fs.statSync(path.join(OUT, 'tessarine.wasm')).mtime;
console.log(`web build from ${built.toISOString()} in ${OUT}; ${chromiumPath}`);
let chromium;
export { chromium };
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not installed (cd tests/web && npm ci)');
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves OUT on 127.0.0.1 at a free port, never caching, and nothing outside OUT; a file's
// precompressed copy (FILE.gz) goes out instead when the browser takes gzip, as a server set up
// as web/README.md says would send it. `pages` maps further paths to HTML (or, with a type of
// their own, { type, body }) served from memory. Resolves to the server and its base address;
// `server.offline = true` makes it refuse every request, as a machine with no network would;
// `server.answered` and `server.refused` count the requests.
export async function serveBuild(pages = {}) {
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end(); // a malformed escape names no file
      return;
    }
    if (server.offline) {
      server.refused++;
      req.socket.destroy();
      return;
    }
    server.answered++;
    if (name === '/') name = '/index.html';
    if (Object.hasOwn(pages, name)) {
      const p = typeof pages[name] === 'string' ? { type: TYPES['.html'], body: pages[name] } : pages[name];
      res.writeHead(200, { 'content-type': p.type, 'cache-control': 'no-store' });
      res.end(p.body);
      return;
    }
    const file = path.join(OUT, path.normalize(name));
    if (!file.startsWith(OUT + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
    fs.readFile(gzip ? file + '.gz' : file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const headers = { 'content-type': type, 'cache-control': 'no-store', vary: 'accept-encoding' };
      if (gzip) headers['content-encoding'] = 'gzip';
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  server.answered = 0;
  server.refused = 0;
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// Headless Chromium as PHONE, with touch, in a fresh profile, with any `extraArgs` and further
// context `options`; creates ARTIFACTS. `close()` shuts the browser and removes the profile.
export async function launchPhone(extraArgs = [], options = {}) {
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessarine-chromium-'));
  const isRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: !isRoot, // the sandbox cannot start as root
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...extraArgs],
    viewport: { width: PHONE.width, height: PHONE.height },
    screen: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
    ...options,
  });
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  const close = async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { context, page, cdp, close };
}
