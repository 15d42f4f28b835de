// What one member can do to a shop's records on the backend, tried as hostile callers would
// with the real client library: a helper who also owns a shop of their own, a member of
// another shop, an anonymous session, the service role. None can move, freeze or seize
// the shop's records; the owner's own changes are stored.
import "fake-indexeddb/auto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { PushAct } from "../../web/data/remote/adapter";
import { pushOutbox, syncDatabase } from "../../web/data/sync";
import { device, edit } from "../../tests/e2e/sync-helpers";
import { anonClient, newBusiness, record, serviceClient, signedIn, sql } from "./helpers";

const ALLOWANCE_MS = 300_000;
const FAR_FUTURE = 8.64e15;

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let stranger: Who;
let anonymous: SupabaseClient;
let shopA: string;
let shopC: string;

async function join(ownerOf: Who, business: string, who: Who, name: string): Promise<void> {
  const { data: code } = await ownerOf.client.rpc("create_invite", { p_business: business });
  const { error } = await who.client.rpc("accept_invite", { p_code: code, p_name: name });
  if (error) throw new Error(error.message);
}

async function stored<R extends Record<string, unknown>>(table: string, business: string, id: string): Promise<R> {
  const col = table === "businesses" ? "id" : "business_id";
  const [row] = await sql<R>(`SELECT * FROM public.${table} WHERE ${col} = $1 AND id = $2`, [business, id]);
  return row;
}

async function count(table: string, business: string): Promise<number> {
  const [{ n }] = await sql<{ n: string }>(`SELECT count(*) AS n FROM public.${table} WHERE business_id = $1`, [business]);
  return Number(n);
}

beforeAll(async () => {
  owner = await signedIn("integrity-owner");
  helper = await signedIn("integrity-helper");
  stranger = await signedIn("integrity-stranger");
  anonymous = anonClient();
  expect((await anonymous.auth.signInAnonymously()).error).toBeNull();
  shopA = await newBusiness(owner.client, "Duka A");
  await join(owner, shopA, helper, "Wanjiru");
  // The helper edits products below, which takes the owner's leave.
  const settings = { helpers: { [helper.userId]: { can: { products: true } } } };
  const now = Date.now();
  expect((await owner.client.from("businesses").upsert([{ id: shopA, name: "Duka A", created_at: now, updated_at: now, deleted_at: null, settings }])).error).toBeNull();
  // Anyone may start a shop: the helper of A owns C, the stranger owns one too.
  shopC = await newBusiness(helper.client, "Duka C");
  await newBusiness(stranger.client, "Duka S");
  const customers = Array.from({ length: 50 }, (_, i) => record(shopA, { name: `Mteja ${i}` }));
  const sales = Array.from({ length: 20 }, (_, i) => record(shopA, { number: `INV-AA${String(i).padStart(4, "0")}`, total: 100 + i }));
  expect((await owner.client.from("customers").upsert(customers)).error).toBeNull();
  expect((await owner.client.from("sales").upsert(sales)).error).toBeNull();
});

describe("a record's business", () => {
  it("never changes on update, whoever asks; a fresh device of the shop still pulls every record", async () => {
    const moves: [string, () => PromiseLike<{ error: { message: string } | null }>][] = [
      ["helper moving customers into their own shop", () => helper.client.from("customers").update({ business_id: shopC }).eq("business_id", shopA)],
      ["helper moving sales into their own shop", () => helper.client.from("sales").update({ business_id: shopC }).eq("business_id", shopA)],
      ["owner moving the sales", () => owner.client.from("sales").update({ business_id: shopC }).eq("business_id", shopA)],
      ["service role moving customers", () => serviceClient().from("customers").update({ business_id: shopC }).eq("business_id", shopA)],
      ["helper renaming the ids of customers", () => helper.client.from("customers").update({ id: "taken" }).eq("business_id", shopA)],
      ["owner changing the business's id", () => owner.client.from("businesses").update({ id: crypto.randomUUID() }).eq("id", shopA)],
    ];
    for (const [what, move] of moves) expect((await move()).error?.message, what).toBe("record_key_fixed");
    // Outsiders do not even find the rows to move.
    for (const outsider of [stranger.client, anonymous]) {
      expect((await outsider.from("customers").update({ business_id: shopC }).eq("business_id", shopA)).error).toBeNull();
    }
    expect([await count("customers", shopA), await count("sales", shopA)]).toEqual([50, 20]);
    expect([await count("customers", shopC), await count("sales", shopC)]).toEqual([0, 0]);

    const fresh = await device(owner.client, owner.userId, shopA);
    const result = await syncDatabase(fresh.remote, shopA, fresh.db);
    expect(result.failed).toEqual([]);
    expect([await fresh.db.customers.count(), await fresh.db.sales.count(), await fresh.db.businesses.count()]).toEqual([50, 20, 1]);
  });
});

describe("a time far ahead of the backend's clock", () => {
  it("is brought down to the backend's time, so the next edit by anyone is stored", async () => {
    const product = record(shopA, { name: "Unga", sell_price: 120 });
    expect((await owner.client.from("products").upsert([product])).error).toBeNull();
    const before = Date.now();
    expect((await helper.client.from("products").upsert([{ ...product, name: "frozen", updated_at: FAR_FUTURE }])).error).toBeNull();
    const frozen = await stored<{ name: string; updated_at: string }>("products", shopA, product.id as string);
    expect(frozen.name).toBe("frozen");
    expect(Number(frozen.updated_at)).toBeGreaterThanOrEqual(before - 1);
    expect(Number(frozen.updated_at)).toBeLessThanOrEqual(Date.now());

    const edit = { ...product, name: "Unga 2kg", updated_at: Date.now() + 1 };
    expect((await owner.client.from("products").upsert([edit])).error).toBeNull();
    expect(await stored("products", shopA, product.id as string)).toMatchObject({ name: "Unga 2kg", updated_at: String(edit.updated_at) });

    // Within the allowance a device's time is believed as it stands.
    const skewed = { ...product, name: "Unga 5kg", updated_at: Date.now() + ALLOWANCE_MS - 60_000 };
    expect((await helper.client.from("products").upsert([skewed])).error).toBeNull();
    expect(await stored("products", shopA, product.id as string)).toMatchObject({ name: "Unga 5kg", updated_at: String(skewed.updated_at) });
  });

  it("freezes neither a new record nor the business row", async () => {
    const entry = record(shopA, { action: "sale", summary: "far", updated_at: FAR_FUTURE });
    expect((await helper.client.from("activity_log").upsert([entry])).error).toBeNull();
    expect(Number((await stored<{ updated_at: string }>("activity_log", shopA, entry.id as string)).updated_at)).toBeLessThanOrEqual(Date.now());

    const shop = await newBusiness(owner.client, "Kibanda");
    expect((await owner.client.from("businesses").upsert([{ id: shop, name: "frozen", updated_at: FAR_FUTURE }])).error).toBeNull();
    expect((await owner.client.from("businesses").upsert([{ id: shop, name: "Kibanda Kipya", updated_at: Date.now() + 1 }])).error).toBeNull();
    expect((await stored<{ name: string }>("businesses", shop, shop)).name).toBe("Kibanda Kipya");
  });
});

describe("the business row", () => {
  it("takes the owner's changes of rights, name and deletion, and refuses a helper's, a stranger's and an anonymous session's", async () => {
    const shopB = await newBusiness(owner.client, "Duka B");
    await join(owner, shopB, helper, "Wanjiru");
    const current = async () => stored<{ name: string; settings: Record<string, unknown>; deleted_at: unknown }>("businesses", shopB, shopB);
    const row = { id: shopB, created_at: 1, deleted_at: null, name: "Duka B", settings: {} };
    const changes: [string, (at: number) => Record<string, unknown>][] = [
      ["rights", (at) => ({ ...row, updated_at: at, settings: { helpers: { [helper.userId]: { can: { prices: true, products: true, credit: true, expenses: true } } } } })],
      ["name", (at) => ({ ...row, updated_at: at, name: "Duka la Wanjiru" })],
      ["deletion", (at) => ({ ...row, updated_at: at, deleted_at: at })],
    ];
    for (const [what, change] of changes) {
      const attempts: [string, () => PromiseLike<{ error: { message: string; code: string } | null }>][] = [
        ["helper upsert", () => helper.client.from("businesses").upsert([change(Date.now() + 1)])],
        ["helper update", () => helper.client.from("businesses").update(change(Date.now() + 1)).eq("id", shopB)],
        ["stranger upsert", () => stranger.client.from("businesses").upsert([change(Date.now() + 1)])],
        ["anonymous upsert", () => anonymous.from("businesses").upsert([change(Date.now() + 1)])],
      ];
      for (const [who, attempt] of attempts) {
        const { error } = await attempt();
        expect(error?.code, `${who}: ${what}`).toBe("42501");
        if (who.startsWith("helper")) expect(error?.message).toBe("not_owner");
      }
      expect(await current()).toMatchObject({ name: "Duka B", settings: {}, deleted_at: null });
    }
    const rights = changes[0][1](0).settings;
    expect((await owner.client.from("businesses").upsert([{ ...row, settings: rights, updated_at: Date.now() + 1 }])).error).toBeNull();
    expect((await owner.client.from("businesses").update({ name: "Duka la Wanjiru", updated_at: Date.now() + 2 }).eq("id", shopB)).error).toBeNull();
    expect(await current()).toMatchObject({ name: "Duka la Wanjiru", settings: rights, deleted_at: null });
    const at = Date.now() + 3;
    expect((await owner.client.from("businesses").update({ deleted_at: at, updated_at: at }).eq("id", shopB)).error).toBeNull();
    expect(Number((await current()).deleted_at)).toBe(at);
  });

  it("keeps a helper's device's change of it queued, with the backend's message", async () => {
    const dev = await device(helper.client, helper.userId, shopA);
    await syncDatabase(dev.remote, shopA, dev.db);
    const mine = (await dev.db.businesses.get(shopA))!;
    await edit(dev.db, "businesses", { ...mine, name: "Helper's shop now", updated_at: Date.now() + 1 });
    await edit(dev.db, "sales", record(shopA, { number: "INV-HH0001", total: 50 }) as { id: string });
    const result = await pushOutbox(dev.remote, dev.db);
    expect(result.failed).toEqual([{ table: "businesses", message: "not_owner" }]);
    expect(await dev.db.outbox.count()).toBe(2);
    expect((await stored<{ name: string }>("businesses", shopA, shopA)).name).not.toBe("Helper's shop now");
  });

  it("leaves the members table to the owner: a helper adds, promotes and removes no one", async () => {
    const other = await signedIn("integrity-second-helper");
    await join(owner, shopA, other, "Otieno");
    const attempts: [string, () => PromiseLike<{ error: unknown }>][] = [
      ["add itself as owner", () => helper.client.from("members").insert({ business_id: shopA, user_id: helper.userId, role: "owner" })],
      ["promote itself", () => helper.client.from("members").update({ role: "owner" }).eq("business_id", shopA).eq("user_id", helper.userId)],
      ["take over a shop it is not in", () => stranger.client.from("members").insert({ business_id: shopA, user_id: stranger.userId, role: "helper" })],
      ["anonymous joins", () => anonymous.from("members").insert({ business_id: shopA, user_id: stranger.userId, role: "helper" })],
    ];
    for (const [what, attempt] of attempts) expect((await attempt()).error, what).not.toBeNull();
    // Deletes by filter find nothing a helper or outsider may remove.
    for (const who of [helper.client, stranger.client, anonymous]) await who.from("members").delete().eq("business_id", shopA);
    const rows = await sql<{ user_id: string; role: string }>("SELECT user_id::text, role FROM members WHERE business_id = $1 ORDER BY role, user_id::text", [shopA]);
    expect(rows).toEqual([
      ...[helper.userId, other.userId].sort().map((user_id) => ({ user_id, role: "helper" })),
      { user_id: owner.userId, role: "owner" },
    ]);
  });
});

describe("a write the backend keeps out", () => {
  it("is answered with the winner at the sender's next pull, for an older edit and for a second copy of an activity entry", async () => {
    const [a, b] = [await device(owner.client, owner.userId, shopA), await device(helper.client, helper.userId, shopA)];
    for (const d of [a, b]) await syncDatabase(d.remote, shopA, d.db);
    const customer = (await a.db.customers.toArray())[0];
    const entry = record(shopA, { action: "sale", summary: "first copy", at: 1 }) as { id: string };
    // b's edit is the newer one and lands first; a's older edit and later copy come after.
    await edit(b.db, "customers", { ...customer, name: "Newer", updated_at: Date.now() + 2 });
    await edit(b.db, "activity_log", entry);
    await syncDatabase(b.remote, shopA, b.db);
    await edit(a.db, "customers", { ...customer, name: "Older", updated_at: Date.now() - 60_000 });
    await edit(a.db, "activity_log", { ...entry, summary: "second copy", updated_at: Date.now() + 5 });
    const result = await syncDatabase(a.remote, shopA, a.db);
    expect(result.failed).toEqual([]);
    expect((await a.db.customers.get(customer.id))!.name).toBe("Newer");
    expect((await a.db.activity_log.get(entry.id))!.summary).toBe("first copy");
  });
});

describe("one bad record", () => {
  it("does not stall its table: the rest of its batch lands, only it stays queued with its message", async () => {
    const dev = await device(owner.client, owner.userId, shopA);
    const products = Array.from({ length: 300 }, (_, i) => record(shopA, { name: `Bidhaa ${i}` }) as { id: string });
    // One row carries a column the backend does not know, one names a shop the owner is not in.
    const unknown = { ...products[37], colour: "red" };
    const foreign = { ...products[260], business_id: shopC };
    await edit(dev.db, "products", ...products.map((p, i) => (i === 37 ? unknown : i === 260 ? foreign : p)));
    await edit(dev.db, "sales", record(shopA, { number: "INV-BR0001" }) as { id: string });
    let requests = 0;
    const remote = { ...dev.remote, pushActs: (acts: readonly PushAct[]) => (requests++, dev.remote.pushActs(acts)) };
    const result = await pushOutbox(remote, dev.db);
    expect(result.pushed).toBe(299);
    expect(result.failed).toEqual([
      { table: "products", message: expect.stringMatching(/'colour' column/), records: [unknown.id] },
      { table: "products", message: expect.stringMatching(/row-level security/), records: [foreign.id] },
    ]);
    expect(requests).toBeLessThan(40);
    expect((await dev.db.outbox.toArray()).map((r) => r.record_id).sort()).toEqual([unknown.id, foreign.id].sort());
    expect(await count("products", shopA)).toBeGreaterThanOrEqual(298);
    expect(await stored("products", shopA, products[36].id)).toBeTruthy();
    expect(await stored("products", shopA, unknown.id)).toBeUndefined();
  });

  it("spends a bounded number of requests when every row is refused, and keeps them all queued", async () => {
    const dev = await device(owner.client, owner.userId, shopA);
    // A newer app writing a column this backend does not have yet: every row carries it.
    await edit(dev.db, "products", ...Array.from({ length: 250 }, () => ({ ...record(shopA), colour: "red" }) as unknown as { id: string }));
    let requests = 0;
    const remote = { ...dev.remote, pushActs: (acts: readonly PushAct[]) => (requests++, dev.remote.pushActs(acts)) };
    const result = await pushOutbox(remote, dev.db);
    expect(result.pushed).toBe(0);
    expect(result.failed.map((f) => [f.table, f.records?.length])).toEqual([["products", 250]]);
    // Each act is answered on its own: no request is spent narrowing the refusal down.
    expect(requests).toBe(2);
    expect(await dev.db.outbox.count()).toBe(250);
  });

  it("is told from a refusal of the whole shop, which fails its table in one request", async () => {
    const shop = await newBusiness(owner.client, "Duka Lililositishwa");
    const dev = await device(owner.client, owner.userId, shop);
    await edit(dev.db, "products", ...Array.from({ length: 150 }, () => record(shop) as { id: string }));
    await sql("INSERT INTO app_private.business_flags (business_id, suspended) VALUES ($1, true)", [shop]);
    let requests = 0;
    const remote = { ...dev.remote, pushActs: (acts: readonly PushAct[]) => (requests++, dev.remote.pushActs(acts)) };
    expect(await pushOutbox(remote, dev.db)).toEqual({ pushed: 0, failed: [{ table: "products", message: "suspended" }] });
    expect(requests).toBe(1);
    expect(await dev.db.outbox.count()).toBe(150);
  });
});
