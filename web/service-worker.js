// Keeps what the main window needs, so that after the first visit the page opens without a
// network, and whatever else the page fetched since (the example picture once it was opened).
// Online, every file comes from the server, revalidated past the browser's HTTP cache, so a
// new build reaches a returning visitor at once; the kept copy is the offline fallback. The
// cache is named after the build: a new build replaces the kept copy.
"use strict";

const CACHE = "halvex-@BUILD@";
const FILES = [@FILES@];

// A request that asks the server whether the browser's copy is still current.
const Current = (url) => new Request(url, { cache: "no-cache" });

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map(Current)))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(Current(request.url)).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request.url, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || Response.error())));
});
