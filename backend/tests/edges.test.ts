// The gateway's other doors: public storage (nothing outside its folder), server functions
// (web-standard modules, errors as JSON), CORS for the desktop view and the dev server.
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startBackend, type Backend } from "../testing/start";
import { migrate } from "../cluster/migrate";
import { testClient } from "../testing/client";

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), "fixtures");
let backend: Backend;

beforeAll(async () => {
  backend = await startBackend({ functionsDir: path.join(fixtures, "functions"), functionEnv: { TEST_PROVIDER: "http://127.0.0.1:9" } });
  fs.mkdirSync(path.join(backend.storageDir, "app-bundles", "desktop"), { recursive: true });
  fs.writeFileSync(path.join(backend.storageDir, "app-bundles", "desktop", "b.101.zip"), "PK\u0003\u0004bundle");
  fs.writeFileSync(path.join(path.dirname(backend.storageDir), "outside-secret.txt"), "secret");
  fs.symlinkSync("/etc/passwd", path.join(backend.storageDir, "app-bundles", "passwd"));
});

afterAll(async () => {
  fs.rmSync(path.join(path.dirname(backend.storageDir), "outside-secret.txt"), { force: true });
  await backend.stop();
});

describe("public storage", () => {
  it("serves a bucket's file without a session", async () => {
    const res = await fetch(`${backend.url}/storage/v1/object/public/app-bundles/desktop/b.101.zip`);
    expect(res.status).toBe(200);
    expect(res.headers.get("content-type")).toBe("application/zip");
    expect(Buffer.from(await res.arrayBuffer()).toString()).toBe("PK\u0003\u0004bundle");
  });

  it("names nothing outside the storage folder", async () => {
    const outside = path.basename(path.dirname(backend.storageDir)) === "" ? "x" : "outside-secret.txt";
    const attempts = [
      `app-bundles/../../${outside}`,
      `app-bundles/%2e%2e/%2e%2e/${outside}`,
      `app-bundles/..%2f..%2f${outside}`,
      `..%2f${outside}`,
      `app-bundles/passwd`,
      `app-bundles/desktop`,
      `app-bundles/desktop/b.101.zip%00.txt`,
      `app-bundles/desktop\\..\\..\\${outside}`,
      `nosuchbucket/x`,
      `app-bundles/`,
    ];
    for (const a of attempts) {
      const res = await fetch(`${backend.url}/storage/v1/object/public/${a}`);
      expect(res.status, a).toBe(404);
      expect(await res.text(), a).not.toContain("secret");
    }
  });
});

describe("server functions", () => {
  it("runs a module with the request and the backend's settings", async () => {
    const client = testClient(backend.url, backend.anonKey);
    const { data, error } = await client.functions.invoke("echo", { body: { action: "status" } });
    expect(error).toBeNull();
    expect(data).toEqual({ body: { action: "status" }, method: "POST", authorized: true, backend: backend.url, provider: "http://127.0.0.1:9" });
  });

  it("passes a function's error answer through and turns a crash into server_error", async () => {
    const client = testClient(backend.url, backend.anonKey);
    const refused = await client.functions.invoke("echo", { body: { status: 400 } });
    expect(refused.error?.context?.status).toBe(400);
    expect(await refused.error.context.json()).toEqual({ error: "limit", detail: "photo" });
    const crashed = await client.functions.invoke("echo", { body: { fail: true } });
    expect(crashed.error?.context?.status).toBe(500);
    expect(await crashed.error.context.json()).toEqual({ error: "server_error" });
    const missing = await client.functions.invoke("../echo", { body: {} });
    expect(missing.error?.context?.status).toBe(404);
    const noKey = await fetch(`${backend.url}/functions/v1/echo`, { method: "POST", body: "{}" });
    expect(noKey.status).toBe(401);
  });
});

describe("CORS", () => {
  it("lets the desktop view and the dev server in, and no one else", async () => {
    for (const origin of ["zembro://localhost", "http://localhost:5173"]) {
      const pre = await fetch(`${backend.url}/rest/v1/rpc/get_app_config`, {
        method: "OPTIONS", headers: { origin, "access-control-request-method": "POST", "access-control-request-headers": "apikey, content-type, authorization" },
      });
      expect(pre.status).toBe(204);
      expect(pre.headers.get("access-control-allow-origin")).toBe(origin);
      expect(pre.headers.get("access-control-allow-headers")).toContain("apikey");
      const res = await fetch(`${backend.url}/rest/v1/rpc/get_app_config`, {
        method: "POST", headers: { origin, apikey: backend.anonKey, "content-type": "application/json" }, body: "{}",
      });
      expect(res.headers.get("access-control-allow-origin")).toBe(origin);
      expect(res.headers.get("access-control-expose-headers")).toContain("content-range");
    }
    const stranger = await fetch(`${backend.url}/rest/v1/rpc/get_app_config`, { method: "OPTIONS", headers: { origin: "https://evil.example" } });
    expect(stranger.headers.get("access-control-allow-origin")).toBeNull();
  });
});

describe("kept-alive connections", () => {
  /** Sends one request on the socket and reads its whole answer (the gateway always sends a length). */
  function exchange(socket: net.Socket, request: string): Promise<{ head: string; body: string }> {
    return new Promise((resolve, reject) => {
      let data = "";
      const onData = (chunk: Buffer) => {
        data += chunk.toString("latin1");
        const end = data.indexOf("\r\n\r\n");
        if (end < 0) return;
        const length = Number(/\r\ncontent-length: *(\d+)/i.exec(data.slice(0, end))?.[1] ?? NaN);
        if (data.length < end + 4 + length) return;
        done();
        resolve({ head: data.slice(0, end), body: data.slice(end + 4) });
      };
      const onGone = () => {
        done();
        reject(new Error(`connection closed after ${JSON.stringify(data.slice(0, 40))}`));
      };
      const done = () => {
        socket.off("data", onData).off("close", onGone).off("error", onGone);
      };
      socket.on("data", onData).on("close", onGone).on("error", onGone);
      socket.write(request);
    });
  }

  it("stay open past the idle time the gateway tells clients, so a request sent at its end and read late is answered", async () => {
    const { hostname, port } = new URL(backend.url);
    const socket = net.connect(Number(port), hostname);
    await new Promise((r) => socket.once("connect", r));
    try {
      const request = `GET /auth/v1/health HTTP/1.1\r\nhost: ${hostname}\r\n\r\n`;
      const first = await exchange(socket, request);
      expect(first.head).toMatch(/^HTTP\/1\.1 200/);
      expect(first.head).toMatch(/\r\nconnection: keep-alive/i);
      const seconds = Number(/\r\nkeep-alive: *timeout=(\d+)/i.exec(first.head)?.[1]);
      expect(seconds).toBeGreaterThan(0);
      // A client that keeps to the advertised time sends at most this late; a gateway busy with
      // other requests may read it a while later still.
      await new Promise((r) => setTimeout(r, seconds * 1000 + 1000));
      expect((await exchange(socket, request)).head).toMatch(/^HTTP\/1\.1 200/);
    } finally {
      socket.destroy();
    }
  }, 30_000);
});

describe("migrations", () => {
  // On a backend of its own: re-running them takes locks that live traffic would wait on.
  it("run again on a database with rows without touching its rows or rules", async () => {
    const client = testClient(backend.url, backend.anonKey);
    await client.auth.signInAnonymously();
    const business = crypto.randomUUID();
    await client.from("businesses").upsert([{ id: business, name: "Re-run", updated_at: 1 }]);
    const row = { id: crypto.randomUUID(), business_id: business, name: "kept", updated_at: 5 };
    await client.from("customers").upsert([row]);
    await migrate(backend.database);
    expect((await client.from("customers").upsert([{ ...row, name: "older", updated_at: 4 }])).error).toBeNull();
    expect((await client.from("customers").select("name").eq("id", row.id))).toMatchObject({ data: [{ name: "kept" }] });
    expect((await client.from("members").select("role").eq("business_id", business)).data).toEqual([{ role: "owner" }]);
  });
});

describe("database connections", () => {
  it("survives its connections being cut and serves again", async () => {
    const client = testClient(backend.url, backend.anonKey);
    await client.auth.signInAnonymously();
    expect((await client.rpc("get_app_config", {})).error).toBeNull();
    await backend.sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename IN ('authenticator', 'auth_admin')");
    await new Promise((r) => setTimeout(r, 200));
    const again = await client.rpc("get_app_config", {});
    const retried = again.error ? await client.rpc("get_app_config", {}) : again;
    expect(retried.error).toBeNull();
    expect((await client.auth.refreshSession()).error).toBeNull();
  });
});
