// The offline copy of the whole game. The site builder fills in the build's version and its file list;
// each build caches under its own name, and a new one drops the old caches only once it takes over,
// so a page never mixes two builds' files. Other origins (the content server) stay online-only.
const BUILD = /*BUILD*/ 'unbuilt';
const FILES = /*FILES*/ [];
const CACHE = `brindlewick-${BUILD}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('brindlewick-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

const scope = new URL(self.registration.scope);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // Any page address (query strings carry the game's flags) is the one page.
  const key = request.mode === 'navigate' ? new URL('index.html', scope).href : url.origin + url.pathname;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    return hit || fetch(request);
  })());
});
