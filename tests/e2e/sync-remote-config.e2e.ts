// The remote configuration against the local backend's get_app_config: the 30-minute cache,
// single flight, the anonymous and signed-in scopes, switches set by the operator, and what
// is used offline or when the backend cannot be reached.
import "fake-indexeddb/auto";
import net from "node:net";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { getMeta, setMeta } from "../../web/data/db";
import { AUTH_STORAGE_KEY, getSupabase } from "../../web/data/remote";
import { resetSupabaseForTests } from "../../web/data/remote/client";
import { isFeatureOn, loadRemoteConfig, REMOTE_CONFIG_KEY } from "../../web/data/remote-config";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { resetDataForTests } from "../../web/data/testing/reset";
import { installNoRealtime } from "../../web/data/testing/no-realtime";

let backend: Backend;
let storage: ReturnType<typeof installMemoryStorage>;
let configCalls = 0;
const MINUTE = 60_000;

function setOnline(onLine: boolean): void {
  Object.defineProperty(globalThis, "navigator", { value: { onLine }, configurable: true, writable: true });
}

async function closedPort(): Promise<number> {
  const server = net.createServer();
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const port = (server.address() as net.AddressInfo).port;
  await new Promise((r) => server.close(r));
  return port;
}

async function ageCache(ms: number): Promise<void> {
  const entry = (await getMeta<{ fetched_at: number; config: unknown }>(REMOTE_CONFIG_KEY))!;
  await setMeta(REMOTE_CONFIG_KEY, { ...entry, fetched_at: Date.now() - ms });
}

/** The number of get_app_config requests that `fn` made. */
async function calls(fn: () => Promise<unknown>): Promise<number> {
  const before = configCalls;
  await fn();
  return configCalls - before;
}

beforeAll(async () => {
  backend = await startBackend();
  installNoRealtime();
  const realFetch = globalThis.fetch;
  globalThis.fetch = ((input: RequestInfo | URL, init?: RequestInit) => {
    if (String(input instanceof Request ? input.url : input).includes("/rpc/get_app_config")) configCalls++;
    return realFetch(input, init);
  }) as typeof fetch;
});

afterAll(async () => {
  vi.unstubAllEnvs();
  await backend?.stop();
});

beforeEach(async () => {
  vi.stubEnv("VITE_SUPABASE_URL", backend.url);
  vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
  Object.defineProperty(globalThis, "location", { value: new URL("http://localhost/app"), configurable: true, writable: true });
  storage = installMemoryStorage();
  setOnline(true);
  resetSupabaseForTests();
  await resetDataForTests();
  await backend.sql(`UPDATE app_private.app_settings SET features = '{}'`);
});

/** Signs the page's client in anonymously and gives the device a business of that user. */
async function signedInShop(): Promise<string> {
  const client = await getSupabase();
  const { error } = await client.auth.signInAnonymously();
  expect(error).toBeNull();
  // The browser keeps the session under this key; the Node client keeps it in memory.
  storage.local.setItem(AUTH_STORAGE_KEY, "{}");
  const id = crypto.randomUUID();
  const now = Date.now();
  expect((await client.from("businesses").upsert([{ id, name: "Duka", created_at: now, updated_at: now, deleted_at: null }])).error).toBeNull();
  await setMeta("business_id", id);
  return id;
}

describe("loadRemoteConfig", () => {
  it("fetches once for calls made together, then serves the cache for 30 minutes", async () => {
    let first: Promise<unknown> | null = null;
    expect(
      await calls(async () => {
        first = loadRemoteConfig();
        const second = loadRemoteConfig(0);
        expect(second).toBe(first);
        await Promise.all([first, second]);
      }),
    ).toBe(1);
    expect(await first).toMatchObject({ business_id: null, suspended: false });
    expect(await calls(() => loadRemoteConfig())).toBe(0);
    await ageCache(29 * MINUTE);
    expect(await calls(() => loadRemoteConfig())).toBe(0);
    await ageCache(31 * MINUTE);
    expect(await calls(() => loadRemoteConfig())).toBe(1);
    expect(await calls(() => loadRemoteConfig(0))).toBe(1);
  });

  it("fetches again for the shop as soon as a session and a business exist, even within 30 minutes", async () => {
    await loadRemoteConfig();
    const businessId = await signedInShop();
    let config: Awaited<ReturnType<typeof loadRemoteConfig>> = null;
    expect(
      await calls(async () => {
        config = await loadRemoteConfig();
      }),
    ).toBe(1);
    expect(config!.business_id).toBe(businessId);
    expect(await calls(() => loadRemoteConfig())).toBe(0);
  });

  it("carries the operator's switches and the shop's own, with eTIMS only in Kenya", async () => {
    const businessId = await signedInShop();
    await backend.sql(`UPDATE app_private.app_settings SET features = '{"layaway": false, "etims": true, "labels": "no"}'`);
    await backend.sql(
      `INSERT INTO app_private.business_flags (business_id, suspended, suspended_reason, features) VALUES ($1, true, 'Unpaid', '{"stocktake": false}')`,
      [businessId],
    );
    const config = await loadRemoteConfig(0);
    expect(config).toMatchObject({ business_id: businessId, suspended: true, suspended_reason: "Unpaid" });
    const on = (country: string, key: Parameters<typeof isFeatureOn>[2]) => isFeatureOn(config, country, key);
    expect([on("KE", "layaway"), on("KE", "stocktake"), on("KE", "labels"), on("KE", "gift_cards")]).toEqual([false, false, true, true]);
    expect([on("KE", "etims"), on("TZ", "etims"), on("KE", "pay_qr")]).toEqual([true, false, false]);
  });

  it("uses the cache however old while offline, and when the backend cannot be reached", async () => {
    const fetched = await loadRemoteConfig();
    await ageCache(10 * 24 * 60 * MINUTE);
    setOnline(false);
    expect(await calls(async () => expect(await loadRemoteConfig()).toEqual(fetched))).toBe(0);
    setOnline(true);
    vi.stubEnv("VITE_SUPABASE_URL", `http://127.0.0.1:${await closedPort()}`);
    expect(await loadRemoteConfig()).toEqual(fetched);
    await resetDataForTests();
    expect(await loadRemoteConfig()).toBeNull();
  });
});
