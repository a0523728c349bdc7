// Keeps the game's files so that a second visit starts offline. The cache is named after the build
// (scripts/web.sh writes the name in), so a new build's files replace the old ones as a whole.
const CACHE = 'tileforge-@BUILD@';
const FILES = ['./', 'index.html', 'page.js', 'tileforge.js', 'tileforge.wasm', 'tileforge.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tileforge-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached copy first, the network for anything else (and when the cache is missing a file).
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
