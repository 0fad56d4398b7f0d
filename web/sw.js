// sw.js: keeps a copy of this version of the game, so that after one visit it starts and plays with
// no network. tools/web/build.sh writes the version in; a changed version is a new worker, which
// fetches the new files while the old version plays on and serves them from the next start on.
'use strict';

const VERSION = '__TESSARINE_VERSION__';
const CACHE = 'tessarine-' + VERSION;
const FILES = ['index.html', 'page.js', 'packages.js', 'tessarine.js', 'tessarine.wasm', 'tessarine-start.data',
  'tessarine-later.data', 'tessarine-music.data', 'manifest.webmanifest', 'icon.png', 'icon-512.png'];
// The page asks for the game's files with its version (FILE?v=VERSION); the page itself, and what it
// names without one, are this version's.
const key = (f) => f + '?v=' + VERSION;

self.addEventListener('install', function (event) {
  // Asked again of the server, not of the browser's cache, so the copy is all of one version. Once
  // it is whole it serves at once: a page still playing the old version asks for the old one's
  // files by their version, which the old copy keeps answering.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (f) {
      return fetch(new Request(f, { cache: 'no-cache' })).then(function (response) {
        if (!response.ok) throw new Error(f + ': HTTP ' + response.status);
        return cache.put(key(f), response);
      });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

// The copies before the last one are no longer played by anyone: only this version's and the one
// it replaced (a page may still be playing that) are kept.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    const ours = keys.filter(function (k) { return k.startsWith('tessarine-'); });
    const previous = ours.filter(function (k) { return k !== CACHE; }).slice(-1);
    return Promise.all(ours.filter(function (k) { return k !== CACHE && !previous.includes(k); })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data && event.data.type === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1) || 'index.html';
  event.respondWith((function () {
    // Every screen's address (?screen=level3) is this version's page.
    if (request.mode === 'navigate') return caches.open(CACHE).then(function (c) { return c.match(key('index.html')); });
    if (url.searchParams.has('v')) return caches.match(name + '?v=' + url.searchParams.get('v'));
    if (FILES.includes(name)) return caches.open(CACHE).then(function (c) { return c.match(key(name)); });
    return undefined;
  })().then(function (hit) { return hit || fetch(request); }));
});
