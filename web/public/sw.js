// The web app's service worker: after the first visit the interface opens without a network.
// precache.json, written by the build, lists every file of the interface with a hash of its
// content; the worker keeps them in a cache named after the list's version. A new build's files
// whose content did not change are copied from the cache of the build before, and only the
// others are fetched: on a prepaid bundle an update costs the pages that changed, not the whole
// interface again. Pages are asked of the network first (so a new build shows as soon as it is
// online) and fall back to the kept page; the build's files under /assets/ have names that
// change with their content, so a kept copy is always right.
const PREFIX = "tellimoro-";
// The page of every path without a drawn file of its own (index.html is the English landing page).
const SHELL = "/app.html";
const LIST = "/precache.json";
// Written on a kept copy whose bytes were found to have the content hash the build listed.
const CHECKED = "x-tellimoro-content";
// Files fetched at the same time while a build is kept.
const AT_ONCE = 6;

/** The first 16 hexadecimal digits of the bytes' SHA-256, as the build writes them. */
async function contentHash(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  let hex = "";
  for (let i = 0; i < 8; i++) hex += digest[i].toString(16).padStart(2, "0");
  return hex;
}

/** A copy of `file` with the content `hash`, kept for an earlier build. */
async function keptCopy(others, file, hash) {
  for (const cache of others) {
    const found = await cache.match(file);
    if (!found) continue;
    // A file under /assets/ is named for its content; any other is the same only when its
    // bytes were checked against the hash it had then.
    if (file.startsWith("/assets/") || (hash && found.headers.get(CHECKED) === hash)) return found;
  }
  return undefined;
}

async function fetchInto(cache, file, hash) {
  const response = await fetch(new Request(file, { cache: "reload" }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const body = await response.arrayBuffer();
  const headers = new Headers(response.headers);
  // The body is kept decoded, whatever the transfer was.
  headers.delete("content-encoding");
  headers.delete("content-length");
  // Bytes other than the build listed (a host that rewrites its pages, an older copy on its way
  // out) are kept, unmarked, and fetched again for the next build.
  if (hash && (await contentHash(body)) === hash) headers.set(CHECKED, hash);
  else headers.delete(CHECKED);
  await cache.put(file, new Response(body, { status: response.status, statusText: response.statusText, headers }));
}

async function precache() {
  const response = await fetch(LIST, { cache: "no-cache" });
  if (!response.ok) throw new Error("no precache list");
  const { version, files, hashes = {} } = await response.json();
  const name = PREFIX + version;
  const cache = await caches.open(name);
  const others = [];
  for (const key of await caches.keys()) if (key.startsWith(PREFIX) && key !== name) others.push(await caches.open(key));
  const missing = [];
  for (const file of files) {
    if (await cache.match(file)) continue;
    const copy = await keptCopy(others, file, hashes[file]);
    if (copy) await cache.put(file, copy);
    else missing.push(file);
  }
  let next = 0;
  const fetcher = async () => {
    while (next < missing.length) {
      const file = missing[next++];
      await fetchInto(cache, file, hashes[file]);
    }
  };
  await Promise.all(Array.from({ length: Math.min(AT_ONCE, missing.length) }, fetcher));
  for (const key of await caches.keys()) if (key.startsWith(PREFIX) && key !== name) await caches.delete(key);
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
  if (url.pathname.startsWith("/downloads/") || url.pathname === "/bundle.json" || url.pathname === LIST) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  if (url.pathname.startsWith("/assets/")) event.respondWith(file(request));
  else event.respondWith(fetch(request).catch(async (error) => (await fromCache(request)) ?? Promise.reject(error)));
});
