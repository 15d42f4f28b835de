import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import type { AddressInfo } from "node:net";
import { wwwDir } from "./paths";

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".woff2": "font/woff2",
};

/**
 * Serves the built interface on a free loopback port, with the interface's own routing fallback.
 * `rewrite` may answer a path with another one to serve in its place.
 */
export async function serveBuiltInterface(root = wwwDir, rewrite?: (pathname: string) => string | null): Promise<{ url: string; close: () => Promise<void> }> {
  const hashed = path.join(root, "assets") + path.sep;
  const server = http.createServer((req, res) => {
    const asked = decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname);
    const pathname = rewrite?.(asked) ?? asked;
    let file = path.normalize(path.join(root, pathname));
    // A page with a file of its own (the landing pages: /sw is sw.html) is served from it.
    const own = `${file.replace(/[\\/]+$/, "")}.html`;
    if (pathname !== "/" && own.startsWith(root) && fs.existsSync(own)) file = own;
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      file = path.join(root, "index.html");
    }
    // Cached as a host would serve a build: the hashed files for good, the rest checked again
    // at every use. A page loaded again then reads its scripts, and their compiled code, from
    // the browser's cache, which a busy machine needs more than anything.
    const stat = fs.statSync(file);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      "content-type": TYPES[path.extname(file)] ?? "application/octet-stream",
      "cache-control": file.startsWith(hashed) ? "public, max-age=31536000, immutable" : "no-cache",
      etag,
    };
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
