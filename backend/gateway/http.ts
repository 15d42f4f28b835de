// Small helpers over node:http shared by every part of the gateway.
import type http from "node:http";

export class HttpError extends Error {
  constructor(
    public status: number,
    public body: Record<string, unknown>,
    /** Headers of the answer besides CORS (a 429's Retry-After). */
    public headers: Record<string, string> = {},
  ) {
    super(String(body.message ?? body.msg ?? status));
  }
}

/** A PostgREST-style error body. */
export function restError(status: number, code: string, message: string, details: string | null = null, hint: string | null = null): HttpError {
  return new HttpError(status, { code, message, details, hint });
}

export const MAX_BODY = 8 * 1024 * 1024;

export async function readBody(req: http.IncomingMessage, limit = MAX_BODY): Promise<Buffer> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > limit) throw restError(413, "PGRST413", "Request body too large");
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks);
}

export function parseJsonBody(buf: Buffer): unknown {
  const text = buf.toString("utf8");
  if (text.trim() === "") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    throw restError(400, "PGRST102", "Empty or invalid json");
  }
}

export function send(res: http.ServerResponse, status: number, body: string | Buffer | null, headers: Record<string, string> = {}): void {
  if (res.headersSent) {
    res.end();
    return;
  }
  const h: Record<string, string> = { ...headers };
  if (body !== null && !Object.keys(h).some((k) => k.toLowerCase() === "content-type")) {
    h["content-type"] = "application/json; charset=utf-8";
  }
  res.writeHead(status, h);
  res.end(body === null ? undefined : body);
}

export function sendJson(res: http.ServerResponse, status: number, value: unknown, headers: Record<string, string> = {}): void {
  send(res, status, JSON.stringify(value), headers);
}

export function header(req: http.IncomingMessage, name: string): string | undefined {
  const v = req.headers[name.toLowerCase()];
  return Array.isArray(v) ? v.join(",") : v;
}

/** Every `Prefer` header token, split at commas (the client may send several headers). */
export function preferences(req: http.IncomingMessage): Map<string, string> {
  const out = new Map<string, string>();
  const raw = header(req, "prefer");
  if (!raw) return out;
  for (const part of raw.split(",")) {
    const t = part.trim();
    if (!t) continue;
    const eq = t.indexOf("=");
    if (eq < 0) out.set(t, "");
    else out.set(t.slice(0, eq).trim(), t.slice(eq + 1).trim());
  }
  return out;
}
