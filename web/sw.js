// Keeps a copy of the build so the game starts and plays with the network off. The
// build script fills in its version and file list; a new build replaces the old copy.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'rollway-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('rollway-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The copy first (the page's query only sets flags, so any query finds the page), then
// the network for what the copy lacks.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
