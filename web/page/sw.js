// The service worker: keeps one build of the game (its files named by their content's hash) in
// the browser's cache, so that the game starts offline after the first visit and a reload
// downloads nothing again. The page itself is asked of the network first, so that a new build is
// found at each start; a new build's worker takes its files in the background and is used from
// the next load on. The game's progress (IndexedDB) is never touched here.
"use strict";

const BUILD = "@BUILD@";
const FILES = ["@FILES@"];
const CACHE = `furrow-${BUILD}`;
// A line that answers nothing for this long counts as offline.
const PAGE_TIMEOUT_MS = 4000;

self.addEventListener("install", (event) => {
  // The files of the visit that installs the worker are in the browser's HTTP cache already.
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(
          keys.filter((k) => k.startsWith("furrow-") && k !== CACHE).map((k) => caches.delete(k)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

const fromNetwork = (request) =>
  new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no answer")), PAGE_TIMEOUT_MS);
    fetch(request).then(
      (response) => {
        clearTimeout(timer);
        resolve(response);
      },
      (error) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (request.mode === "navigate" || url.pathname === scope.pathname) {
    event.respondWith(
      fromNetwork(request)
        .then((response) => (response.ok ? response : caches.match("./", { cacheName: CACHE })))
        .catch(() => caches.match("./", { cacheName: CACHE }))
        .then((response) => response || Response.error()),
    );
    return;
  }
  event.respondWith(
    caches.match(request, { cacheName: CACHE }).then((hit) => hit || fetch(request)),
  );
});
