// The sync scheduler and the device's other shops against the local backend: the page's own
// client (the real client library), shop databases in fake-indexeddb, a real PostgreSQL
// cluster and gateway. Every test is a new device.
import "fake-indexeddb/auto";
import { createElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { MemoryRouter } from "react-router";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { signUp } from "../../web/data/account";
import { resetAccountForTests } from "../../web/data/account/session";
import { createBusiness } from "../../web/data/business";
import { currentDb, getMeta, listShopDbs, setMeta, shopDb, shopDbName, type SyncTable } from "../../web/data/db";
import { AUTH_STORAGE_KEY, getSupabase, resetSupabaseForTests } from "../../web/data/remote/client";
import { REMOTE_CONFIG_KEY } from "../../web/data/remote-config";
import {
  addShop,
  downloadShop,
  findAccountShops,
  LAST_SYNCED_KEY,
  requestSync,
  startSyncScheduler,
  syncOtherShops,
  syncStatus,
} from "../../web/data/scheduler";
import { resetSyncStatusForTests } from "../../web/data/scheduler/status";
import { connectSyncScheduler } from "../../web/data/sync-hook";
import { syncDatabase } from "../../web/data/sync";
import { installMemoryStorage } from "../../web/data/testing/memory-storage";
import { resetDataForTests } from "../../web/data/testing/reset";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../web/data/writer";
import { SyncBadge } from "../../web/ui/sync/SyncBadge";
import { businessRow, device, record, signUp as signUpElsewhere } from "./sync-helpers";
import { installNoRealtime } from "../../web/data/testing/no-realtime";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "pass-word-123";
let backend: Backend;
let email = "";

beforeAll(async () => {
  backend = await startBackend();
  installNoRealtime();
});

afterAll(async () => {
  vi.unstubAllEnvs();
  await backend?.stop();
});

/** A new device whose owner has just signed up, with its shop on it: nothing pushed yet. */
async function signedUpShop(name = "Duka la Mama"): Promise<string> {
  vi.stubEnv("VITE_SUPABASE_URL", backend.url);
  vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", backend.anonKey);
  Object.defineProperty(globalThis, "location", { value: new URL("http://127.0.0.1/app"), configurable: true, writable: true });
  const storage = installMemoryStorage();
  await resetDataForTests();
  resetSupabaseForTests();
  resetAccountForTests();
  resetSyncStatusForTests();
  const b = await createBusiness({
    name,
    phone: "0712345678",
    industry: "retail",
    language: "en",
    owner: { name: "Mama", whatsapp: "254712345678", email: "" },
    country: "KE",
  });
  email = `owner-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
  expect(await signUp(email, PASSWORD)).toBe("signed-in");
  // A browser keeps the session under this key; the Node client keeps it in memory.
  storage.local.setItem(AUTH_STORAGE_KEY, "{}");
  return b.id;
}

afterEach(() => {
  connectSyncScheduler(null);
});

async function write(table: SyncTable, fields: Record<string, unknown>): Promise<string> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const r = { ...baseFields(ctx), ...fields };
    await putRecord(table, r);
    return r.id;
  });
}

async function remoteIds(table: SyncTable, businessId: string): Promise<string[]> {
  const col = table === "businesses" ? "id" : "business_id";
  const rows = await backend.sql<{ id: string }>(`SELECT id FROM public.${table} WHERE ${col} = $1 ORDER BY id`, [businessId]);
  return rows.map((r) => r.id);
}

async function until(check: () => Promise<boolean>, ms: number): Promise<boolean> {
  const end = Date.now() + within(ms);
  while (Date.now() < end) {
    if (await check()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return check();
}

const wait = (ms: number) => new Promise((r) => setTimeout(r, ms));

describe("the current shop", () => {
  it("a sale reaches a second device after the change debounce", async () => {
    const businessId = await signedUpShop();
    startSyncScheduler({ visible: () => true, onOnline: () => {}, onVisible: () => {} });
    // The first run, a second after the start, pushes the shop.
    expect(await until(async () => (await remoteIds("businesses", businessId)).length === 1, 5_000)).toBe(true);
    expect(await until(async () => typeof (await getMeta(LAST_SYNCED_KEY)) === "number", 2_000)).toBe(true);

    const elsewhere = testClient(backend.url, backend.anonKey);
    const { data, error } = await elsewhere.auth.signInWithPassword({ email, password: PASSWORD });
    expect(error).toBeNull();
    const second = await device(elsewhere, data.user!.id, businessId);

    const saleId = await write("sales", { kind: "sale", number: "INV-AB0001", status: "open", total: 250, items: [], sold_at: Date.now() });
    await wait(2_500);
    expect(await remoteIds("sales", businessId)).toEqual([]);
    expect(await until(async () => (await remoteIds("sales", businessId)).includes(saleId), 3_500)).toBe(true);
    // The push clears its outbox rows once the backend has answered, a moment after the row lands there.
    expect(await until(async () => (await currentDb().outbox.count()) === 0, 2_000)).toBe(true);

    expect((await syncDatabase(second.remote, businessId, second.db)).failed).toEqual([]);
    expect(await second.db.sales.get(saleId)).toMatchObject({ id: saleId, number: "INV-AB0001", total: 250 });
  });

  it("a failed table shows Backup failed and keeps the time of the last good run", async () => {
    const businessId = await signedUpShop();
    await requestSync();
    expect(syncStatus()).toEqual({ status: "idle", error: "" });
    const lastGood = await getMeta<number>(LAST_SYNCED_KEY);
    expect(typeof lastGood).toBe("number");

    // A product of a business this account does not belong to: the backend refuses the table.
    const stranger = await signUpElsewhere(backend, "stranger");
    const foreign = crypto.randomUUID();
    expect((await stranger.client.from("businesses").upsert([businessRow(foreign)])).error).toBeNull();
    await putRecord("products", record(foreign, { name: "Not ours" }));
    const customer = await write("customers", { name: "Otieno" });

    await requestSync();
    expect(syncStatus().status).toBe("error");
    expect(syncStatus().error).toMatch(/row-level security/);
    expect(await getMeta(LAST_SYNCED_KEY)).toBe(lastGood);
    // The other tables still went through.
    expect(await remoteIds("customers", businessId)).toEqual([customer]);
    expect((await currentDb().outbox.toArray()).map((r) => r.table)).toEqual(["products"]);

    const html = renderToStaticMarkup(createElement(MemoryRouter, null, createElement(SyncBadge)));
    expect(html).toContain('aria-label="Backup failed"');
    expect(html).toContain('href="/more/account"');
  });

  it("a new shop's first run asks for the configuration without a refusal, and for the business's own once it is pushed", async () => {
    const answers: number[] = [];
    const realFetch = globalThis.fetch;
    globalThis.fetch = (async (input: RequestInfo | URL, init?: RequestInit) => {
      const answer = await realFetch(input, init);
      if (String(input instanceof Request ? input.url : input).includes("/rpc/get_app_config")) answers.push(answer.status);
      return answer;
    }) as typeof fetch;
    try {
      const businessId = await signedUpShop();
      await requestSync();
      expect(await remoteIds("businesses", businessId)).toEqual([businessId]);
      const cache = await getMeta<{ config: { business_id: string | null } }>(REMOTE_CONFIG_KEY);
      expect(cache?.config.business_id).toBe(businessId);
      expect(answers.length).toBeGreaterThan(0);
      expect(answers.filter((status) => status !== 200)).toEqual([]);
    } finally {
      globalThis.fetch = realFetch;
    }
  });

  it("a suspended business pushes nothing, asks afresh at every run, and syncs once the suspension is lifted", async () => {
    const businessId = await signedUpShop();
    await requestSync();
    const customer = await write("customers", { name: "Wairimu" });
    await backend.sql(
      `INSERT INTO app_private.business_flags (business_id, suspended, suspended_reason) VALUES ($1, true, 'Unpaid')
       ON CONFLICT (business_id) DO UPDATE SET suspended = true`,
      [businessId],
    );
    // The configuration fetched by the first run is still fresh: it takes its 30 minutes.
    const cache = (await getMeta<{ fetched_at: number; config: unknown }>(REMOTE_CONFIG_KEY))!;
    await setMeta(REMOTE_CONFIG_KEY, { ...cache, fetched_at: Date.now() - 1_800_001 });

    await requestSync();
    expect(syncStatus()).toEqual({ status: "error", error: "suspended" });
    expect(await currentDb().outbox.count()).toBe(1);
    expect(await remoteIds("customers", businessId)).toEqual([]);

    // The backend refuses the business's writes too, whatever a device does.
    const client = await getSupabase();
    const refused = await client.from("customers").upsert([record(businessId, { name: "Sneaked in" })]);
    expect(refused.error?.message).toBe("suspended");
    const service = testClient(backend.url, backend.serviceRoleKey);
    expect((await service.from("mpesa_inbox").insert([record(businessId, { receipt: "QK12AB34CD", amount: 100 })])).error).toBeNull();

    // A fresh cache says suspended, so the next run asks again rather than trusting it.
    await backend.sql("UPDATE app_private.business_flags SET suspended = false WHERE business_id = $1", [businessId]);
    await requestSync();
    expect(syncStatus()).toEqual({ status: "idle", error: "" });
    expect(await remoteIds("customers", businessId)).toEqual([customer]);
    expect(await currentDb().mpesa_inbox.count()).toBe(1);
  });
});

describe("the device's other shops", () => {
  it("a new shop with copied products reaches the backend with the next pass; later passes skip it while fresh", async () => {
    await signedUpShop();
    await requestSync();
    const [flour, yeast] = [await write("products", { name: "Flour" }), await write("products", { name: "Yeast" })];
    await write("products", { name: "Bread", recipe: { yield: 10, other_cost: 0, materials: [{ product_id: flour, name: "Flour", qty: 2 }, { product_id: yeast, name: "Yeast", qty: 1 }] } });
    const gone = await write("products", { name: "Old stock" });
    const old = (await currentDb().products.get(gone))!;
    await putRecord("products", { ...old, deleted_at: Date.now(), updated_at: Date.now() });

    const name = await addShop({ name: "Duka la Pili", address: "Kisumu", phone: "", copyProducts: true });
    expect(listShopDbs()).toEqual(["pembrix", name]);
    const other = shopDb(name);
    const newId = (await getMeta<string>("business_id", other))!;
    expect(name).toBe(shopDbName(newId));
    const copies = await other.products.toArray();
    expect(copies.map((p) => p.name).sort()).toEqual(["Bread", "Flour", "Yeast"]);
    const idOf = Object.fromEntries(copies.map((p) => [p.name, p.id]));
    expect(copies.find((p) => p.name === "Bread")!.recipe.materials.map((m: { product_id: string }) => m.product_id)).toEqual([idOf.Flour, idOf.Yeast]);

    await syncOtherShops();
    expect(await other.outbox.count()).toBe(0);
    expect(typeof (await getMeta(LAST_SYNCED_KEY, other))).toBe("number");
    const [remoteBusiness] = await backend.sql<{ name: string; settings: { country?: string } }>("SELECT name, settings FROM public.businesses WHERE id = $1", [newId]);
    expect(remoteBusiness).toMatchObject({ name: "Duka la Pili", settings: { country: "KE", onboarding: { guided: true } } });
    expect((await remoteIds("products", newId)).sort()).toEqual(Object.values(idOf).sort());

    // A change made on the backend: a pass leaves a shop synchronised 5 minutes ago alone
    // unless forced, and picks it up once the shop is 11 minutes old.
    const client = await getSupabase();
    const addRemote = async (label: string) => {
      const row = record(newId, { name: label });
      expect((await client.from("customers").upsert([row])).error).toBeNull();
      return row.id;
    };
    const cases = [
      { age: 5 * 60_000, force: false, pulled: false },
      { age: 5 * 60_000, force: true, pulled: true },
      { age: 11 * 60_000, force: false, pulled: true },
    ];
    for (const c of cases) {
      await setMeta(LAST_SYNCED_KEY, Date.now() - c.age, other);
      const id = await addRemote(`Customer after ${c.age / 60_000} min, ${c.force ? "forced" : "not forced"}`);
      await syncOtherShops(c.force);
      expect({ ...c, pulled: !!(await other.customers.get(id)) }).toEqual(c);
    }
  });

  it("a shop of the account is found and put on the device; an unknown business is not found", async () => {
    const openId = await signedUpShop();
    await requestSync();
    const client = await getSupabase();
    const branch = businessRow(crypto.randomUUID(), { name: "Tawi la Nakuru", address: "Kenyatta Ave" });
    const closed = businessRow(crypto.randomUUID(), { name: "Closed" });
    expect((await client.from("businesses").upsert([branch, closed])).error).toBeNull();
    expect((await client.from("businesses").upsert([{ ...closed, deleted_at: Date.now(), updated_at: Date.now() }])).error).toBeNull();
    const product = record(branch.id, { name: "Unga" });
    expect((await client.from("products").upsert([product])).error).toBeNull();

    const found = await findAccountShops();
    expect(found).toEqual([{ business_id: branch.id, name: "Tawi la Nakuru", address: "Kenyatta Ave", role: "owner" }]);
    expect(found.map((s) => s.business_id)).not.toContain(openId);

    const name = await downloadShop(found[0]);
    expect(name).toBe(shopDbName(branch.id));
    expect(listShopDbs()).toEqual(["pembrix", name]);
    const db = shopDb(name);
    expect(await db.businesses.get(branch.id)).toMatchObject({ name: "Tawi la Nakuru" });
    expect(await db.products.get(product.id)).toMatchObject({ name: "Unga" });
    const meta = Object.fromEntries((await db.meta.toArray()).map((e) => [e.key, e.value]));
    expect(meta).toMatchObject({ business_id: branch.id, role: "owner", guide_seen: [branch.id], user_name: "Mama" });
    expect(typeof meta[LAST_SYNCED_KEY]).toBe("number");
    expect(meta.device_code).toBe(await getMeta("device_code"));
    expect(await findAccountShops()).toEqual([]);

    const unknown = crypto.randomUUID();
    await expect(downloadShop({ business_id: unknown, role: "owner" })).rejects.toThrow("not_found");
    expect(listShopDbs()).toEqual(["pembrix", name]);
  });
});
