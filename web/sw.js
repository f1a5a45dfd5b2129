'use strict';
// The service worker: keeps this build's files so the game starts with no
// network. tools/web/package.js fills in the build id and the file list; a
// new build is a new worker, which on the next visit fetches the new files,
// takes over and drops the old copy.
const BUILD = '@BUILD_ID@';
const FILES = [/* @FILES@ */];
const CACHE = 'updraft-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated, not taken from the HTTP cache blindly: the copy kept
    // offline must be this build's.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('updraft-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The kept copy first, so the game starts as fast offline as online; only
// what is not kept goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // Matched by name, never caches.open: an old worker still answering a
    // request after the new one dropped its copy would create it again, empty.
    const kept = request.mode === 'navigate'
      ? await caches.match('index.html', { cacheName: CACHE })
      : await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
    return kept || fetch(request);
  })());
});
