// sw.js: keeps a copy of this version of the game, so that after one visit it starts and plays with
// no network. tools/web/build.sh writes the version in; a changed version is a new worker, which
// fetches the new files while the old version plays on and takes over at the next start.
'use strict';

const VERSION = '__TESSARINE_VERSION__';
const CACHE = 'tessarine-' + VERSION;
const FILES = ['index.html', 'page.js', 'packages.js', 'tessarine.js', 'tessarine.wasm', 'tessarine-start.data',
  'tessarine-later.data', 'tessarine-music.data', 'manifest.webmanifest', 'icon.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  // Asked again of the server, not of the browser's cache, so the copy is all of one version.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.startsWith('tessarine-') && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page asks a waiting version to take over when it starts, before it loads the game.
self.addEventListener('message', function (event) {
  if (event.data && event.data.type === 'take-over') self.skipWaiting();
  if (event.data && event.data.type === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every screen's address (?screen=level3) is the same page.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, { ignoreSearch: true }).then(function (hit) { return hit || fetch(request); });
  }));
});
