"use strict";
// Keeps the page and the game's files, so that the game starts offline after its first visit.
// The program and its files are asked for with their build's version (name?v=VERSION): those are
// answered from the keep once kept, and a new build, a new version, is downloaded anew (the old
// one's files are let go). Everything else goes to the network first and falls back to the keep.
const kKeep = "fpsgame";
const kShell = ["./", "index.html", "page.js", "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kKeep).then((keep) => keep.addAll(kShell)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

async function versioned(request, version) {
  const keep = await caches.open(kKeep);
  const kept = await keep.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) {
    await keep.put(request, response.clone());
    // Another build's copies of the same file go.
    const name = new URL(request.url).pathname;
    for (const old of await keep.keys()) {
      const url = new URL(old.url);
      if (url.pathname === name && url.searchParams.get("v") !== version) await keep.delete(old);
    }
  }
  return response;
}

async function networkFirst(request) {
  const keep = await caches.open(kKeep);
  try {
    const response = await fetch(request);
    if (response.ok) await keep.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await keep.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const version = url.searchParams.get("v");
  event.respondWith(version ? versioned(request, version) : networkFirst(request));
});
