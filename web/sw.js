// Keeps the game's files so that a second visit starts offline. Nothing is fetched ahead: the page puts
// what it downloads on its first visit into the same cache (it starts before this worker controls it),
// and every later request is answered from the cache, or fetched once and kept. The cache is named after
// the build (scripts/web.sh writes the name in), so a new build's files replace the old ones as a whole.
const CACHE = 'tileforge-@BUILD@';

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tileforge-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page's address carries the game's options: every address of it is the one page.
    const key = request.mode === 'navigate' ? new URL('./', self.location).href : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok) cache.put(key, response.clone()).catch(() => {});
    return response;
  }));
});
