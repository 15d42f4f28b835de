// The gateway: one HTTP server on loopback that speaks what the client library expects of
// its backend: /rest/v1 (tables and rpc), /auth/v1, /storage/v1 public objects and
// /functions/v1, with CORS for the desktop view and the web dev server.
import http from "node:http";
import type { AddressInfo } from "node:net";
import { AuthService } from "./auth/service";
import { resolveCaller } from "./caller";
import { Database } from "./db";
import { Functions } from "./functions";
import { handleMail, MAIL_PATH } from "./mail-provider";
import { header, HttpError, sendJson } from "./http";
import { RestApi } from "./rest/handler";
import type { GatewaySettings } from "./settings";
import { servePublicObject } from "./storage";

const ALLOW_HEADERS = "authorization, x-client-info, apikey, content-type, x-retry-count, prefer, range, accept-profile, content-profile, x-supabase-api-version, accept";

export interface Gateway {
  server: http.Server;
  url: string;
  port: number;
  rest: RestApi;
  close(): Promise<void>;
}

function corsHeaders(settings: GatewaySettings, req: http.IncomingMessage): Record<string, string> {
  const origin = header(req, "origin");
  if (!origin || !settings.corsOrigins.includes(origin)) return {};
  return {
    "access-control-allow-origin": origin,
    "access-control-allow-credentials": "true",
    "access-control-expose-headers": "content-range, content-location, x-supabase-api-version, retry-after",
    vary: "Origin",
  };
}

// Node closes an idle connection the moment its keep-alive time is up, and tells clients that
// same time. A client may send its next request on the connection just before then: under
// load that request is still on its way, or unread by a busy gateway, when the socket closes,
// and it is reset. Clients are told a shorter time than the gateway keeps the connection open.
const KEEP_ALIVE_ADVERTISED_S = 5;
export const KEEP_ALIVE_KEPT_MS = 30_000;

function advertiseKeepAlive(res: http.ServerResponse): void {
  // Only for a response Node would keep the connection open after; naming the connection
  // header stops Node writing its own keep-alive line.
  if (!res.shouldKeepAlive) return;
  res.setHeader("connection", "keep-alive");
  res.setHeader("keep-alive", `timeout=${KEEP_ALIVE_ADVERTISED_S}`);
}

export interface ListenOptions {
  host?: string;
  port?: number;
  /** One line per request (method, path without its query, status, time) on stdout. */
  logRequests?: boolean;
}

export async function startGateway(settings: GatewaySettings, listen: ListenOptions = {}): Promise<Gateway> {
  const db = new Database(settings.db);
  const rest = new RestApi(db);
  await rest.reload();
  const auth = new AuthService(settings);
  let functions: Functions;

  const handle = async (req: http.IncomingMessage, res: http.ServerResponse): Promise<void> => {
    const cors = corsHeaders(settings, req);
    for (const [k, v] of Object.entries(cors)) res.setHeader(k, v);
    const method = req.method ?? "GET";
    if (method === "OPTIONS") {
      const h: Record<string, string> = { ...cors };
      if (cors["access-control-allow-origin"]) {
        h["access-control-allow-methods"] = "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS";
        // The origin is one we trust, so whatever headers its client library sends may come.
        const asked = header(req, "access-control-request-headers");
        h["access-control-allow-headers"] = asked && /^[A-Za-z0-9_, -]{1,1000}$/.test(asked) ? asked : ALLOW_HEADERS;
        h["access-control-max-age"] = "86400";
      }
      res.writeHead(204, h);
      res.end();
      return;
    }
    let url: URL;
    try {
      url = new URL(req.url ?? "/", "http://gateway.invalid");
    } catch {
      throw new HttpError(400, { code: "PGRST100", message: "Malformed request address", details: null, hint: null });
    }
    const p = url.pathname;
    if (p.startsWith("/rest/v1/")) {
      const caller = await resolveCaller(req, settings);
      await rest.handle(req, res, p.slice("/rest/v1/".length), url, caller);
    } else if (p.startsWith("/auth/v1/")) {
      const route = p.slice("/auth/v1/".length);
      // E-mail links are opened in a browser, which sends no key.
      if (!(method === "GET" && (route === "verify" || route === "health"))) await resolveCaller(req, settings);
      await auth.handle(req, res, route, url);
    } else if (p.startsWith("/storage/v1/object/public/")) {
      await servePublicObject(res, method, settings.storageDir, p.slice("/storage/v1/object/public/".length));
    } else if (p === MAIL_PATH) {
      await handleMail(req, res, settings.secretKey, settings.outboxDir);
    } else if (p.startsWith("/functions/v1/")) {
      const route = p.slice("/functions/v1/".length);
      if (await functions.needsKey(route)) await resolveCaller(req, settings);
      await functions.handle(req, res, route, settings.publicUrl, cors);
    } else {
      throw new HttpError(404, { message: "Not found" });
    }
  };

  const server = http.createServer((req, res) => {
    advertiseKeepAlive(res);
    if (listen.logRequests) {
      const started = performance.now();
      res.on("finish", () => {
        // The query is left out: it can carry tokens and e-mail links' secrets.
        const where = (req.url ?? "").split("?")[0].slice(0, 200);
        console.log(`${new Date().toISOString()} ${req.method} ${where} ${res.statusCode} ${(performance.now() - started).toFixed(1)}ms`);
      });
    }
    handle(req, res).catch((e) => {
      if (e instanceof HttpError) {
        sendJson(res, e.status, e.body, e.headers);
        return;
      }
      console.error("gateway: request failed:", e);
      sendJson(res, 500, { code: "PGRST000", message: "Internal error", details: null, hint: null });
    });
  });
  // Requests Node cannot even parse (an address or headers over 16 KiB, broken framing).
  server.on("clientError", (err: NodeJS.ErrnoException, socket) => {
    if (!socket.writable) {
      socket.destroy();
      return;
    }
    const tooBig = err.code === "HPE_HEADER_OVERFLOW";
    const body = JSON.stringify({ code: "PGRST100", message: tooBig ? "Request address or headers too large" : "Malformed request", details: null, hint: null });
    socket.end(`HTTP/1.1 ${tooBig ? "431 Request Header Fields Too Large" : "400 Bad Request"}\r\nContent-Type: application/json\r\nContent-Length: ${Buffer.byteLength(body)}\r\nConnection: close\r\n\r\n${body}`);
  });
  server.keepAliveTimeout = KEEP_ALIVE_KEPT_MS;
  server.requestTimeout = 60_000;

  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(listen.port ?? 0, listen.host ?? "127.0.0.1", () => resolve());
  });
  const port = (server.address() as AddressInfo).port;
  if (!settings.publicUrl) settings.publicUrl = `http://127.0.0.1:${port}`;
  if (!settings.siteUrl) settings.siteUrl = settings.publicUrl;
  functions = new Functions(settings.functionsDir, {
    // E-mail from server functions goes to the outbox unless another provider is set.
    EMAIL_PROVIDER: `${settings.publicUrl}${MAIL_PATH}`,
    EMAIL_PROVIDER_KEY: settings.secretKey,
    ...settings.functionEnv,
    SUPABASE_URL: settings.publicUrl,
    SUPABASE_ANON_KEY: settings.publishableKey,
    SUPABASE_PUBLISHABLE_KEY: settings.publishableKey,
    SUPABASE_SERVICE_ROLE_KEY: settings.secretKey,
  });
  return {
    server,
    port,
    url: settings.publicUrl,
    rest,
    close: async () => {
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
      await Promise.all([db.close(), auth.close()]);
    },
  };
}
