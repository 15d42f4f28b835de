// The web app's service worker: after the first visit the interface opens without a network.
// precache.json, written by the build, lists every file of the interface; the worker keeps
// them in a cache named after the list's version. Pages are asked of the network first (so a
// new build shows as soon as it is online) and fall back to the kept page; the build's files
// have names that change with their content, so a kept copy is always right.
const PREFIX = "tellimoro-";
// The page of every path without a drawn file of its own (index.html is the English landing page).
const SHELL = "/app.html";

async function precache() {
  const response = await fetch("/precache.json", { cache: "no-store" });
  if (!response.ok) throw new Error("no precache list");
  const { version, files } = await response.json();
  const cache = await caches.open(PREFIX + version);
  const missing = [];
  for (const file of files) if (!(await cache.match(file))) missing.push(file);
  await cache.addAll(missing.map((file) => new Request(file, { cache: "reload" })));
  for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== PREFIX + version) await caches.delete(name);
  return cache;
}

let refreshing = null;
/** Keeps the kept files in step with the build now served; at most one pass at a time. */
function refresh() {
  refreshing ??= precache()
    .catch(() => {})
    .finally(() => {
      refreshing = null;
    });
  return refreshing;
}

self.addEventListener("install", (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

async function fromCache(request) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX)) continue;
    const found = await (await caches.open(name)).match(request, { ignoreSearch: request.mode === "navigate" });
    if (found) return found;
  }
  return undefined;
}

async function page(request) {
  try {
    const response = await fetch(request);
    if (response.ok) void refresh();
    return response;
  } catch (error) {
    // A landing page has its own drawn file (/sw is sw.html, / is index.html); every other page the shell.
    const own = new URL(request.url).pathname.replace(/\/+$/, "");
    const kept = (await fromCache(own ? `${own}.html` : "/index.html")) ?? (await fromCache(SHELL)) ?? (await fromCache("/"));
    if (kept) return kept;
    throw error;
  }
}

async function file(request) {
  const kept = await fromCache(request);
  if (kept) return kept;
  return fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The downloads are large and the build's own status files must always be fresh.
  if (url.pathname.startsWith("/downloads/") || url.pathname === "/bundle.json" || url.pathname === "/precache.json") return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  if (url.pathname.startsWith("/assets/")) event.respondWith(file(request));
  else event.respondWith(fetch(request).catch(async (error) => (await fromCache(request)) ?? Promise.reject(error)));
});
