// Server functions at /functions/v1/<name>: the modules of the functions folder, each a
// default export `(request: Request, env) => Response | Promise<Response>` over web-standard
// Request and Response only, so the same module runs on the hosted function runtime.
import fs from "node:fs";
import type http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { HttpError, MAX_BODY, readBody, sendJson } from "./http";

export type FunctionEnv = Record<string, string>;
export type ServerFunction = (request: Request, env: FunctionEnv) => Response | Promise<Response>;

const NAME = /^[a-z0-9][a-z0-9_-]{0,62}$/;

export class Functions {
  private modules = new Map<string, string>();
  private loaded = new Map<string, { fn: ServerFunction; withoutKey: boolean }>();

  constructor(dir: string, private env: FunctionEnv) {
    // The list is fixed at start: a request can only name a module found here.
    if (fs.existsSync(dir)) {
      for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        if (entry.isFile() && /\.(ts|mts|js|mjs)$/.test(entry.name)) {
          const name = entry.name.replace(/\.(ts|mts|js|mjs)$/, "");
          if (NAME.test(name)) this.modules.set(name, path.join(dir, entry.name));
        } else if (entry.isDirectory() && NAME.test(entry.name)) {
          const index = ["index.ts", "index.mts", "index.js", "index.mjs"].map((f) => path.join(dir, entry.name, f)).find((f) => fs.existsSync(f));
          if (index) this.modules.set(entry.name, index);
        }
      }
    }
  }

  names(): string[] {
    return [...this.modules.keys()].sort();
  }

  private async load(name: string): Promise<{ fn: ServerFunction; withoutKey: boolean } | null> {
    const cached = this.loaded.get(name);
    if (cached) return cached;
    const file = this.modules.get(name);
    if (!file) return null;
    const mod = await import(pathToFileURL(file).href);
    const fn = (mod.default ?? mod.handler) as ServerFunction | undefined;
    if (typeof fn !== "function") return null;
    // A function for readers of the site (a blog post's page) is asked without a key, as a
    // hosted function deployed without its key check is.
    const loaded = { fn, withoutKey: mod.withoutKey === true };
    this.loaded.set(name, loaded);
    return loaded;
  }

  /** Whether a request for `route` (the path after /functions/v1/) must carry an API key. */
  async needsKey(route: string): Promise<boolean> {
    const name = route.split("/")[0];
    if (!NAME.test(name)) return true;
    return !(await this.load(name))?.withoutKey;
  }

  /** Answers `route`: the function's name, and below it a path of its own (`blog-page/<slug>`). */
  async handle(req: http.IncomingMessage, res: http.ServerResponse, route: string, publicUrl: string, extraHeaders: Record<string, string>): Promise<void> {
    const slash = route.indexOf("/");
    const name = slash < 0 ? route : route.slice(0, slash);
    const below = slash < 0 ? "" : route.slice(slash);
    if (!NAME.test(name)) throw new HttpError(404, { code: "NOT_FOUND", message: "Requested function was not found" });
    const fn = (await this.load(name))?.fn;
    if (!fn) throw new HttpError(404, { code: "NOT_FOUND", message: "Requested function was not found" });
    const method = req.method ?? "GET";
    const body = method === "GET" || method === "HEAD" ? undefined : await readBody(req, MAX_BODY);
    const headers = new Headers();
    for (const [k, v] of Object.entries(req.headers)) {
      if (v === undefined) continue;
      headers.set(k, Array.isArray(v) ? v.join(", ") : v);
    }
    const request = new Request(`${publicUrl}/functions/v1/${name}${below}${(req.url ?? "").replace(/^[^?]*/, "")}`, { method, headers, body: body ? new Uint8Array(body) : undefined });
    let response: Response;
    try {
      response = await fn(request, { ...this.env });
      if (!(response instanceof Response)) throw new Error("the function did not answer a Response");
    } catch (e) {
      console.error(`function ${name} failed:`, (e as Error).message);
      sendJson(res, 500, { error: "server_error" }, extraHeaders);
      return;
    }
    const out: Record<string, string> = { ...extraHeaders };
    response.headers.forEach((v, k) => {
      out[k] = v;
    });
    const buf = Buffer.from(await response.arrayBuffer());
    res.writeHead(response.status, out);
    res.end(buf);
  }
}
