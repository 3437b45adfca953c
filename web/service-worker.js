// Keeps what the main window needs, so that after the first visit the page opens without a
// network and on a network that never answers: the page, its build-named scripts, styles and
// core, its fonts; and besides whatever the page shows or fetches since (the pictures of this
// screen, the example picture once it opened). The cache is named after the build: a new
// build's worker keeps its own files, then drops the old ones.
//
// What is kept is served from the cache: a build-named file never changes, so that a page
// only ever runs with its own build's scripts. Each is kept only as this build wrote it (its
// digest, or for the page, this build's name in it): while an upload is under way, a server
// may give another build's file under this build's name, and this worker then refuses to
// install, leaving the last whole build in charge until the browser tries again. The page
// itself is asked of the server first, so that a new build reaches a returning visitor at
// once, but only for a few seconds: then the kept page opens. A page from the server is never kept here; each build's worker keeps
// its own, which names its own build's files.
"use strict";

const CACHE = "halvex-@BUILD@";
// [address, digest] of each file kept at once besides the page.
const FILES = [@FILES@];
// The site's pictures: all that a page may ask the worker to keep besides, by their addresses.
const PICTURES = new Set([@PICTURES@].map((file) => new URL(file, location.href).href));
const PAGE = "./";
const PAGE_SECONDS = 3;

// A request that asks the server whether the browser's copy is still current.
const Current = (url) => new Request(url, { cache: "no-cache" });

// The page as the server has it now, if it is this build's.
async function OwnPage() {
  const response = await fetch(Current(PAGE));
  if (!response.ok || !(await response.clone().text()).includes(CACHE.slice("halvex-".length)))
    throw new Error("the server's page is not of build " + CACHE);
  return response;
}

// Everything kept at once, or nothing: a file that is not this build's fails the install,
// and the cache it was filling goes.
async function Install() {
  const cache = await caches.open(CACHE);
  try {
    const page = await OwnPage();
    await cache.addAll(FILES.map(([url, digest]) =>
      new Request(url, { cache: "no-cache", integrity: digest })));
    await cache.put(PAGE, page);
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(Install().then(() => self.skipWaiting()));
});

// What the old builds kept that this one has not (the pictures, the example), carried over
// as the server has them now, or as kept where it cannot answer; then the old builds go.
async function CarryOver() {
  const cache = await caches.open(CACHE);
  const old = (await caches.keys()).filter((name) => name !== CACHE);
  for (const name of old) {
    const kept = await caches.open(name);
    for (const request of await kept.keys()) {
      // A build-named file belongs to its own build alone.
      if (new URL(request.url).search || (await cache.match(request))) continue;
      const fresh = await fetch(Current(request.url)).catch(() => null);
      await cache.put(request, fresh && fresh.ok ? fresh : await kept.match(request));
    }
  }
  await Promise.all(old.map((name) => caches.delete(name)));
}

self.addEventListener("activate", (event) => {
  event.waitUntil(CarryOver().then(() => self.clients.claim()));
});

// The pictures a page shows, as its screen chose them; the browser has them already. Only the
// site's own pictures are kept, each once, whatever else a message names. A worker that a new
// build's has replaced keeps nothing more.
self.addEventListener("message", (event) => {
  const named = (event.data && Array.isArray(event.data.keep)) ? event.data.keep : [];
  const urls = [...new Set(named.map((url) => {
    try {
      return new URL(url, location.href).href;
    } catch {
      return "";
    }
  }))].filter((url) => PICTURES.has(url));
  event.waitUntil(caches.has(CACHE).then((current) => current && caches.open(CACHE)).then((cache) =>
    cache &&
    Promise.all(urls.map((url) => cache.match(url).then((kept) => kept || cache.add(url))
      .catch(() => undefined)))));
});

// The page, at the scope's address or as index.html.
function IsPage(url) {
  const scope = new URL(PAGE, location.href).pathname;
  return url.pathname === scope || url.pathname === scope + "index.html";
}

// The server's page if it answers within PAGE_SECONDS, else the kept one. A server's
// redirect goes back to the browser as it came, which follows it.
function Navigate(request) {
  const page = IsPage(new URL(request.url));
  const kept = () => page ? caches.match(PAGE, { ignoreSearch: true }) : caches.match(request);
  // Asked by its address: a copy of the request would keep its cache mode, and the browser's
  // cache could answer it without asking the server. A redirect goes back as it came.
  const network = fetch(request.url, { cache: "no-cache", redirect: "manual",
    credentials: "same-origin" });
  return new Promise((resolve) => {
    const fallBack = () => kept().then((copy) => copy || network).then(resolve,
      () => resolve(Response.error()));
    const timer = setTimeout(fallBack, PAGE_SECONDS * 1000);
    network.then((response) => {
      clearTimeout(timer);
      resolve(response);
    }, () => {
      clearTimeout(timer);
      fallBack();
    });
  });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(Navigate(request));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((kept) =>
    kept || fetch(Current(request.url)).then((response) => {
      // A build-named file not kept is another build's, which this cache never holds.
      if (response.ok && !new URL(request.url).search)
        event.waitUntil(cache.put(request.url, response.clone()));
      return response;
    }))));
});
