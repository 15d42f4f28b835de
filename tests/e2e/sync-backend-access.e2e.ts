// Backend access through the page's own client against the local backend: server-function
// error mapping, anonymous RPC calls, the viewing client and the session check.
import "fake-indexeddb/auto";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { resetViewSessionForTests, VIEW_SESSION_KEY } from "../../web/data/view-session";
import {
  AUTH_STORAGE_KEY,
  callAnonymousRpc,
  callServerFunction,
  getSupabase,
  mayHaveSession,
  ServerCallError,
} from "../../web/data/remote";
import { resetSupabaseForTests } from "../../web/data/remote/client";
import { installNoRealtime } from "../../web/data/testing/no-realtime";

const here = path.dirname(fileURLToPath(import.meta.url));
let backend: Backend;
let storage: ReturnType<typeof installMemoryStorage>;

function openPage(address = "http://localhost/app"): void {
  Object.defineProperty(globalThis, "location", { value: new URL(address), configurable: true, writable: true });
  storage = installMemoryStorage();
  resetViewSessionForTests();
  resetSupabaseForTests();
}

async function closedPort(): Promise<number> {
  const server = net.createServer();
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const port = (server.address() as net.AddressInfo).port;
  await new Promise((r) => server.close(r));
  return port;
}

beforeAll(async () => {
  backend = await startBackend({ functionsDir: path.join(here, "fixtures", "server-functions") });
  installNoRealtime();
});

afterAll(async () => {
  vi.unstubAllEnvs();
  await backend?.stop();
});

beforeEach(() => {
  vi.stubEnv("VITE_SUPABASE_URL", backend.url);
  vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
  openPage();
});

async function failureOf(p: Promise<unknown>): Promise<ServerCallError> {
  const e = await p.then(
    () => null,
    (err: unknown) => err,
  );
  expect(e).toBeInstanceOf(ServerCallError);
  return e as ServerCallError;
}

describe("callServerFunction", () => {
  it("answers the function's JSON with the session's token", async () => {
    const client = await getSupabase();
    expect(await getSupabase()).toBe(client);
    await client.auth.signInAnonymously();
    expect(await callServerFunction("echo", { action: "status", n: 2 })).toEqual({ body: { action: "status", n: 2 }, bearer: true });
  });

  it.each([
    ["photo-limit", "limit", "photo"],
    ["broken", "server_error", ""],
    ["missing-function", "server_error", ""],
  ])("maps a failing %s to code %s and detail %j", async (name, code, detail) => {
    const e = await failureOf(callServerFunction(name, { kind: "sales" }));
    expect([e.code, e.message, e.detail]).toEqual([code, code, detail]);
  });

  it("maps a call without network to code network", async () => {
    vi.stubEnv("VITE_SUPABASE_URL", `http://127.0.0.1:${await closedPort()}`);
    openPage();
    const e = await failureOf(callServerFunction("echo", {}));
    expect([e.code, e.detail]).toEqual(["network", ""]);
  });
});

describe("the anonymous RPC call", () => {
  it("needs no session and reports a refused call's status", async () => {
    const config = await callAnonymousRpc<Record<string, unknown>>("get_app_config", {});
    expect(config).toMatchObject({ suspended: false, features: {} });
    expect(config).not.toHaveProperty("business_id");
    await expect(callAnonymousRpc("get_app_config", { p_business: crypto.randomUUID() })).rejects.toMatchObject({ status: 401 });
  });
});

describe("while an administrator views a copy", () => {
  it("the client answers every request itself with view_only, and no session is assumed", async () => {
    const started = Date.now();
    storage.session.setItem(
      VIEW_SESSION_KEY,
      JSON.stringify({ db: `tellimoro-view-${started}`, user_id: crypto.randomUUID(), business_id: "b1", started_at: started }),
    );
    storage.local.setItem(AUTH_STORAGE_KEY, "{}");
    expect(mayHaveSession()).toBe(false);
    const client = await getSupabase();
    const { error, status } = await client.from("customers").select("*");
    expect(status).toBe(403);
    expect(error?.message).toBe("view_only");
  });
});

describe("mayHaveSession", () => {
  it.each([
    ["http://localhost/app", false, false],
    ["http://localhost/app", true, true],
    ["http://localhost/app#access_token=abc&type=recovery", false, true],
    ["http://localhost/app?code=1234", false, true],
    ["http://localhost/app?next=code", false, false],
  ])("%s with a stored session %s: %s", (address, stored, expected) => {
    openPage(address);
    if (stored) storage.local.setItem(AUTH_STORAGE_KEY, "{}");
    expect(mayHaveSession()).toBe(expected);
  });

  it("is false when storage refuses to be read", () => {
    Object.defineProperty(globalThis, "localStorage", {
      configurable: true,
      get() {
        throw new Error("SecurityError");
      },
    });
    expect(mayHaveSession()).toBe(false);
  });
});
