import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import type { AddressInfo } from "node:net";
import { preview } from "vite";
import { repoRoot, wwwDir } from "./paths";
import { HOSTING_RULES, proxiedPage, servedFile, SITE_SHELL } from "../../../web/site/prerender/shells";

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

/** What the build's hosting rules fetch from elsewhere for `pathname` (shells.ts). */
function proxied(root: string, pathname: string, method: "GET" | "HEAD") {
  let rules = "";
  try {
    rules = fs.readFileSync(path.join(root, HOSTING_RULES), "utf8");
  } catch {
    return Promise.resolve(null);
  }
  return proxiedPage(rules, pathname, method);
}

/**
 * Serves the built interface on a free loopback port as a host would: a file, the drawn page of
 * a path (/sw is sw.html), what the hosting rules fetch from elsewhere for a path without a file
 * (a blog post's page), else the neutral shell of a path without a file (shells.ts).
 * `rewrite` may answer a path with another one to serve in its place; it sees every request.
 */
export async function serveBuiltInterface(
  root = wwwDir,
  rewrite?: (pathname: string, request: http.IncomingMessage) => string | null,
): Promise<{ url: string; close: () => Promise<void> }> {
  const hashed = path.join(root, "assets") + path.sep;
  // Cached as a host would serve a build: the hashed files for good, the rest checked again
  // at every use. A page loaded again then reads its scripts, and their compiled code, from
  // the browser's cache, which a busy machine needs more than anything.
  const sendFile = (file: string, req: http.IncomingMessage, res: http.ServerResponse) => {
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
  };
  const server = http.createServer((req, res) => {
    const asked = decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname);
    const pathname = rewrite?.(asked, req) ?? asked;
    const isFile = (relative: string) => {
      try {
        return fs.statSync(path.join(root, relative)).isFile();
      } catch {
        return false;
      }
    };
    const file = servedFile(pathname, isFile);
    if (file !== SITE_SHELL || (req.method !== "GET" && req.method !== "HEAD")) {
      sendFile(path.join(root, file), req, res);
      return;
    }
    void proxied(root, pathname, req.method).then((answer) => {
      if (!answer) {
        sendFile(path.join(root, file), req, res);
        return;
      }
      res.writeHead(answer.status, { "content-type": answer.type, "cache-control": "no-cache" });
      res.end(req.method === "HEAD" ? undefined : Buffer.from(answer.body));
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

/** The built folder in `vite preview` with the interface's own configuration, as the README starts it. */
export async function previewBuiltInterface(root = wwwDir): Promise<{ url: string; close: () => Promise<void> }> {
  const server = await preview({
    configFile: path.join(repoRoot, "web/vite.config.ts"),
    logLevel: "error",
    build: { outDir: root },
    preview: { host: "127.0.0.1", port: 0, open: false },
  });
  const url = server.resolvedUrls?.local[0]?.replace(/\/+$/, "");
  if (!url) throw new Error("vite preview gave no address");
  return { url, close: () => server.close() };
}
