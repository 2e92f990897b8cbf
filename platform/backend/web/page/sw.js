// The game's service worker: it keeps the page and the game's files, so that the game, once
// visited (or installed to the home screen), starts with the network off. The build writes
// the list of this build's files (their names carry their content's hash).
//  - The page itself: from the network when it answers within a few seconds (a new build
//    shows at once), else the kept copy (the one that goes with the kept files).
//  - The game's files: the kept copy (a name stands for one content for good).
//  - Everything else (the board, the logins, the page's board settings): the network only, so
//    an offline page says its board is offline.
'use strict';

const CACHE = 'spaceshooter-@BUILD@';
const FILES = @FILES@;
const PAGE = new URL('./', self.location).href;
const PAGE_WAIT_MS = 4000;  // a network that does not answer must not keep the game away

const kept = new Set(FILES.map((file) => new URL(file, self.location).href));

self.addEventListener('install', (event) => {
  // Only a complete set of files replaces the older build's.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names
                          .filter((name) => name.startsWith('spaceshooter-') && name !== CACHE)
                          .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

function fromCache(url) {
  return caches.open(CACHE).then((cache) => cache.match(url, {ignoreVary: true}));
}

// The network's page when it comes in time, else the kept one.
function page(request) {
  const network = fetch(request);
  const late = new Promise((resolve) => setTimeout(resolve, PAGE_WAIT_MS));
  return Promise.race([network, late.then(() => fromCache(PAGE))])
      .then((response) => response || network)
      .catch(() => fromCache(PAGE).then((response) => response || network));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.hash = '';
  const where = url.origin + url.pathname;  // "/?from=home" is the page too
  if (request.mode === 'navigate' && (where === PAGE || where === PAGE + 'index.html')) {
    event.respondWith(page(request));
    return;
  }
  if (!kept.has(url.href)) return;
  event.respondWith(fromCache(url.href).then((response) => response || fetch(request)));
});
