// Keeps the game's own files for play without a network: the first visit
// stores them, later visits are served from the store, and a new build (a new
// version) replaces it. The maker's pages are never kept: offline they fail,
// as they do without a server.
var VERSION = "murko-@VERSION@";
var FILES = ["./", "index.html", "murko-web.js", "murko-web.wasm", "murko-web.data", "manifest.webmanifest",
             "icon-192.png", "icon-512.png"];

self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(VERSION).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== VERSION; }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (e) {
  var url = new URL(e.request.url);
  if (e.request.method !== "GET" || url.origin !== location.origin) return;
  var scope = new URL(self.registration.scope);
  var path = url.pathname.substring(scope.pathname.length);
  var own = path === "" || FILES.indexOf(path) >= 0;
  if (!own) return;
  // The page itself from the network when there is one, so that a new build
  // is seen; everything else from the store first.
  if (path === "" || path === "index.html") {
    e.respondWith(fetch(e.request).catch(function () {
      return caches.match(e.request, { ignoreSearch: true }).then(function (r) { return r || caches.match("index.html"); });
    }));
    return;
  }
  e.respondWith(caches.match(e.request, { ignoreSearch: true }).then(function (r) { return r || fetch(e.request); }));
});
