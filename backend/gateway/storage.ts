// Public storage: /storage/v1/object/public/<bucket>/<path>, served from one folder per
// bucket under the storage folder. Nothing outside those folders can be named.
import fs from "node:fs";
import type http from "node:http";
import path from "node:path";
import { HttpError, send } from "./http";

const TYPES: Record<string, string> = {
  ".zip": "application/zip", ".json": "application/json", ".html": "text/html; charset=utf-8",
  ".js": "text/javascript", ".css": "text/css", ".txt": "text/plain; charset=utf-8",
  ".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".webp": "image/webp",
  ".svg": "image/svg+xml", ".mp4": "video/mp4", ".webm": "video/webm", ".pdf": "application/pdf",
};

const BUCKET = /^[a-z0-9][a-z0-9_-]{0,62}$/;
const SEGMENT = /^[A-Za-z0-9_.@ ()+,=~-]{1,255}$/;

function notFound(): HttpError {
  return new HttpError(404, { statusCode: "404", error: "not_found", message: "Object not found" });
}

export async function servePublicObject(res: http.ServerResponse, method: string, root: string, rest: string): Promise<void> {
  if (method !== "GET" && method !== "HEAD") throw new HttpError(405, { statusCode: "405", error: "method_not_allowed", message: "Method not allowed" });
  let segments: string[];
  try {
    segments = rest.split("/").map((s) => decodeURIComponent(s));
  } catch {
    throw notFound();
  }
  const [bucket, ...parts] = segments;
  if (!bucket || !BUCKET.test(bucket) || parts.length === 0) throw notFound();
  if (parts.some((p) => !SEGMENT.test(p) || p === "." || p === ".." || p.startsWith("."))) throw notFound();
  const base = path.resolve(root);
  const file = path.resolve(base, bucket, ...parts);
  if (!file.startsWith(base + path.sep)) throw notFound();
  let real: string;
  let st: fs.Stats;
  try {
    // A link inside the folder must not lead outside it.
    real = await fs.promises.realpath(file);
    const realBase = await fs.promises.realpath(base);
    if (!real.startsWith(realBase + path.sep)) throw notFound();
    st = await fs.promises.stat(real);
  } catch (e) {
    if (e instanceof HttpError) throw e;
    throw notFound();
  }
  if (!st.isFile()) throw notFound();
  const headers = {
    "content-type": TYPES[path.extname(real).toLowerCase()] ?? "application/octet-stream",
    "content-length": String(st.size),
    "cache-control": "public, max-age=3600",
  };
  if (method === "HEAD") {
    send(res, 200, null, headers);
    return;
  }
  res.writeHead(200, headers);
  await new Promise<void>((resolve) => {
    const stream = fs.createReadStream(real);
    stream.on("error", () => {
      res.destroy();
      resolve();
    });
    stream.on("end", () => resolve());
    stream.pipe(res);
  });
}
