// The sync engine against the local backend: a real PostgreSQL cluster and gateway, the real
// client library, and shop databases in fake-indexeddb.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { CURSOR_START, getCursor, syncTables, type ShopDatabase, type SyncTable } from "../../web/data/db";
import { pullAll, pullTable, pushOutbox, stripServerColumns, syncDatabase } from "../../web/data/sync";
import type { Remote, RemoteRow } from "../../web/data/remote/adapter";
import { CHANGE_MARK_PREFIX, onCommitted } from "../../web/data/live-changes";
import { keepFigures, readKeptFigures } from "../../web/data/live-persist";
import { businessRow, device, edit, record, recording, signUp } from "./sync-helpers";
import { within } from "../../scripts/lib/patience";

let backend: Backend;
let owner: { client: SupabaseClient; userId: string; email: string };

beforeAll(async () => {
  backend = await startBackend();
  owner = await signUp(backend, "owner");
});

afterAll(async () => {
  await backend?.stop();
});

/** A new business of the owner on the backend, and an empty device of it. */
async function newShop(name = "Duka") {
  const row = businessRow(crypto.randomUUID(), { name });
  const { error } = await owner.client.from("businesses").upsert([row]);
  if (error) throw new Error(error.message);
  return { businessId: row.id, dev: await device(owner.client, owner.userId, row.id) };
}

async function remoteRows(table: SyncTable, businessId: string): Promise<Record<string, unknown>[]> {
  const rows = await backend.sql(
    `SELECT row_to_json(t) AS r FROM public.${table} t WHERE ${table === "businesses" ? "id" : "business_id"} = $1 ORDER BY id`,
    [businessId],
  );
  return rows.map((x) => stripServerColumns(x.r as Record<string, unknown>));
}

/** Seeds `count` rows on the backend straight in SQL; the backend stamps each. */
async function seed(table: "products" | "stock_movements" | "payments", businessId: string, count: number, at = 1000): Promise<void> {
  await backend.sql(
    `INSERT INTO public.${table} (id, business_id, created_at, updated_at, deleted_at)
     SELECT gen_random_uuid()::text, $1, $2, $2, NULL FROM generate_series(1, $3)`,
    [businessId, at, count],
  );
}

async function greatestStamp(table: string, businessId: string): Promise<string> {
  const [{ s }] = await backend.sql<{ s: string }>(`SELECT max(server_updated_at) AS s FROM public.${table} WHERE business_id = $1`, [businessId]);
  return s;
}

async function dump(db: ShopDatabase): Promise<Record<string, unknown[]>> {
  const out: Record<string, unknown[]> = {};
  for (const t of syncTables) out[t] = (await db.syncTable(t).toArray()).sort((a, b) => (a.id < b.id ? -1 : 1));
  return out;
}

describe("push", () => {
  it("sends a record named by five outbox rows once, as it stands, and clears all five and a vanished record's", async () => {
    const { businessId, dev } = await newShop();
    const c = record(businessId, { name: "Wanjiru" });
    for (let i = 1; i <= 5; i++) await edit(dev.db, "customers", { ...c, name: `Wanjiru ${i}`, updated_at: (c.updated_at as number) + i });
    // A record gone from the device since its change was queued is skipped, its row cleared.
    await dev.db.outbox.add({ table: "customers", record_id: "gone-since", at: Date.now() });
    const remote = recording(dev.remote);
    expect(await pushOutbox(remote, dev.db)).toEqual({ pushed: 1, failed: [] });
    expect(remote.upserts).toEqual([{ table: "customers", rows: 1 }]);
    expect(await dev.db.outbox.count()).toBe(0);
    expect((await remoteRows("customers", businessId)).map((r) => r.name)).toEqual(["Wanjiru 5"]);
  });

  it("sends 450 products in requests of 200, 200 and 50, in push order after the business", async () => {
    const { businessId, dev } = await newShop();
    await edit(dev.db, "businesses", businessRow(businessId, { name: "Duka Jipya", updated_at: Date.now() + 1 }));
    await edit(dev.db, "products", ...Array.from({ length: 450 }, (_, i) => record(businessId, { name: `P${i}` })));
    const remote = recording(dev.remote);
    expect(await pushOutbox(remote, dev.db)).toEqual({ pushed: 451, failed: [] });
    expect(remote.upserts).toEqual([
      { table: "businesses", rows: 1 },
      { table: "products", rows: 200 },
      { table: "products", rows: 200 },
      { table: "products", rows: 50 },
    ]);
    expect((await remoteRows("products", businessId)).length).toBe(450);
  });

  it("keeps the outbox rows of a request that fails, and goes on with the next", async () => {
    const { businessId, dev } = await newShop();
    await edit(dev.db, "products", ...Array.from({ length: 450 }, (_, i) => record(businessId, { name: `P${i}` })));
    await edit(dev.db, "sales", record(businessId, { number: "INV-AB0001", total: 100 }));
    // The second request never reaches the backend: a failure of the request, not of its
    // acts, keeps all of them queued; the acts of the other requests land.
    let calls = 0;
    const remote = recording({
      fetchPage: dev.remote.fetchPage,
      async pushActs(acts) {
        if (++calls === 2) throw new Error("The database could not be reached");
        return dev.remote.pushActs(acts);
      },
    });
    const result = await pushOutbox(remote, dev.db);
    expect(result).toEqual({ pushed: 251, failed: [{ table: "products", message: "The database could not be reached" }] });
    expect(remote.upserts).toEqual([
      { table: "products", rows: 200 },
      { table: "products", rows: 200 },
      { table: "products+sales", rows: 51 },
    ]);
    const left = await dev.db.outbox.toArray();
    expect(left.length).toBe(200);
    expect(left.every((r) => r.table === "products")).toBe(true);
    expect((await remoteRows("products", businessId)).length).toBe(250);
    expect((await remoteRows("sales", businessId)).length).toBe(1);
  });

  it("keeps the whole outbox and pulls nothing when the business is refused", async () => {
    const { businessId } = await newShop();
    await owner.client.from("customers").upsert([record(businessId, { name: "On the backend" })]);
    // Another user's device that claims the owner's business.
    const stranger = await signUp(backend, "stranger");
    const dev = await device(stranger.client, stranger.userId, businessId);
    await edit(dev.db, "businesses", businessRow(businessId, { name: "Taken over", updated_at: Date.now() + 10 }));
    await edit(dev.db, "customers", record(businessId, { name: "Stranger's" }));
    const remote = recording(dev.remote);
    const result = await syncDatabase(remote, businessId, dev.db);
    expect(result.pushed).toBe(0);
    expect(result.pulled).toBe(0);
    expect(result.failed.map((f) => f.table)).toEqual(["businesses"]);
    expect(result.failed[0].message).toMatch(/row-level security/);
    expect(remote.upserts).toEqual([{ table: "businesses", rows: 1 }]);
    expect(remote.pages).toEqual([]);
    expect(await dev.db.outbox.count()).toBe(2);
    expect(await dev.db.meta.where("key").startsWith("cursor:").count()).toBe(0);
    expect((await remoteRows("businesses", businessId))[0].name).toBe("Duka");
  });

  it("keeps the outbox row of a change made while the push runs, and sends that change next time", async () => {
    const { businessId, dev } = await newShop();
    const c = record(businessId, { name: "Before" });
    await edit(dev.db, "customers", c);
    const remote: Remote = {
      fetchPage: dev.remote.fetchPage,
      async pushActs(acts) {
        const answer = await dev.remote.pushActs(acts);
        await edit(dev.db, "customers", { ...c, name: "During", updated_at: (c.updated_at as number) + 1 });
        return answer;
      },
    };
    expect(await pushOutbox(remote, dev.db)).toEqual({ pushed: 1, failed: [] });
    expect((await dev.db.outbox.toArray()).map((r) => r.record_id)).toEqual([c.id]);
    await pushOutbox(dev.remote, dev.db);
    expect((await remoteRows("customers", businessId)).map((r) => r.name)).toEqual(["During"]);
  });

  it("leaves the first copy of an activity entry on the backend", async () => {
    const { businessId, dev } = await newShop();
    const entry = record(businessId, { action: "sale", summary: "first", details: {}, at: 1 });
    await edit(dev.db, "activity_log", entry);
    await pushOutbox(dev.remote, dev.db);
    await edit(dev.db, "activity_log", { ...entry, summary: "second", updated_at: (entry.updated_at as number) + 10 });
    expect(await pushOutbox(dev.remote, dev.db)).toEqual({ pushed: 1, failed: [] });
    expect((await remoteRows("activity_log", businessId)).map((r) => r.summary)).toEqual(["first"]);
  });
});

describe("pull", () => {
  it("still pulls with an empty outbox, and stores rows without the server columns", async () => {
    const { businessId, dev } = await newShop("Mama Mboga");
    expect((await owner.client.from("customers").upsert([record(businessId, { name: "Achieng" })])).error).toBeNull();
    const result = await syncDatabase(dev.remote, businessId, dev.db);
    expect(result).toEqual({ pushed: 0, failed: [], pulled: 2 });
    const [customer] = await dev.db.customers.toArray();
    expect(customer.name).toBe("Achieng");
    expect(customer).not.toHaveProperty("server_updated_at");
    expect(customer).not.toHaveProperty("owner_id");
    expect(await getCursor("customers", dev.db)).toBe(await greatestStamp("customers", businessId));
  });

  it("pulls businesses by id: only this shop's row, though the owner has others", async () => {
    const { businessId, dev } = await newShop("Mine");
    await newShop("The owner's other shop");
    expect(await pullTable(dev.remote, businessId, "businesses", dev.db)).toBe(1);
    const rows = await dev.db.businesses.toArray();
    expect(rows.map((r) => [r.id, r.name])).toEqual([[businessId, "Mine"]]);
    expect(rows[0]).not.toHaveProperty("server_updated_at");
    expect(rows[0]).not.toHaveProperty("owner_id");
  });

  it("lets the backend win on equal updated_at and keeps a newer local change still waiting, still moving the cursor", async () => {
    const { businessId, dev } = await newShop();
    const same = record(businessId, { name: "remote" }, 1000);
    const older = record(businessId, { name: "remote, older" }, 1000);
    const sent = record(businessId, { name: "remote, as the backend kept it" }, 1000);
    await owner.client.from("customers").upsert([same, older, sent]);
    await dev.db.customers.bulkPut([
      { ...same, name: "local" },
      // Sent already, the backend kept an older time (it brings far-future times down).
      { ...sent, name: "local, newer, sent", updated_at: 2000 },
    ] as never);
    await edit(dev.db, "customers", { ...older, name: "local, newer", updated_at: 2000 });
    expect(await pullTable(dev.remote, businessId, "customers", dev.db)).toBe(2);
    expect((await dev.db.customers.get(same.id))!.name).toBe("remote");
    expect((await dev.db.customers.get(older.id))!.name).toBe("local, newer");
    expect((await dev.db.customers.get(sent.id))!.name).toBe("remote, as the backend kept it");
    expect(await getCursor("customers", dev.db)).toBe(await greatestStamp("customers", businessId));
  });

  it.each([
    [1000, [500, 500, 0]],
    [999, [500, 499]],
  ])("reads %i changed rows in pages %j and moves the cursor to the last row's stamp", async (count, pages) => {
    const { businessId, dev } = await newShop();
    await seed("stock_movements", businessId, count);
    const remote = recording(dev.remote);
    expect(await pullTable(remote, businessId, "stock_movements", dev.db)).toBe(count);
    expect(remote.pages.map((p) => p.rows)).toEqual(pages);
    expect(await dev.db.stock_movements.count()).toBe(count);
    expect(await getCursor("stock_movements", dev.db)).toBe(await greatestStamp("stock_movements", businessId));
    // Nothing new: one empty page, the cursor stays.
    expect(await pullTable(remote, businessId, "stock_movements", dev.db)).toBe(0);
  });

  it("gets every row of a 2,000-row table while rows change on the backend during the pull", async () => {
    const { businessId, dev } = await newShop();
    await seed("products", businessId, 2000);
    let changed: string[] = [];
    const remote: Remote = {
      pushActs: dev.remote.pushActs,
      async fetchPage(table, biz, cursor, after, limit) {
        const page = await dev.remote.fetchPage(table, biz, cursor, after, limit);
        if (after === null && table === "products") {
          // Someone edits 20 rows the device has just read and adds 5, before the next page.
          changed = page.slice(0, 20).map((r: RemoteRow) => r.id);
          await backend.sql(`UPDATE public.products SET name = 'edited', updated_at = updated_at + 1 WHERE id = ANY($1)`, [changed]);
          await seed("products", businessId, 5, 5000);
        }
        if (table === "products" && ++fetches === 3) {
          // The shopkeeper edits one of those rows on the device; by the third page the first
          // is stored.
          const row = (await dev.db.products.get(changed[0]))!;
          await edit(dev.db, "products", { ...row, name: "edited here", updated_at: 9_000_000_000_000 });
        }
        return page;
      },
    };
    let fetches = 0;
    await pullTable(remote, businessId, "products", dev.db);
    expect(changed).toHaveLength(20);
    expect(await dev.db.products.count()).toBe(2005);
    const edited = await dev.db.products.bulkGet(changed);
    expect(edited.map((p) => p?.name)).toEqual(["edited here", ...Array(19).fill("edited")]);
    expect(await getCursor("products", dev.db)).toBe(await greatestStamp("products", businessId));
  });

  it("pulls the other tables when one fails, then fails with it and leaves its cursor", async () => {
    const { businessId, dev } = await newShop();
    await owner.client.from("customers").upsert([record(businessId, { name: "Otieno" })]);
    await owner.client.from("sales").upsert([record(businessId, { number: "INV-AB0001" })]);
    const remote: Remote = {
      pushActs: dev.remote.pushActs,
      async fetchPage(table, ...rest) {
        if (table === "sales") throw new Error("sales are unavailable");
        return dev.remote.fetchPage(table, ...rest);
      },
    };
    await expect(pullAll(remote, businessId, dev.db)).rejects.toThrow("sales are unavailable");
    expect(await dev.db.customers.count()).toBe(1);
    expect(await getCursor("sales", dev.db)).toBe(CURSOR_START);
    expect(await getCursor("customers", dev.db)).not.toBe(CURSOR_START);
  });
});

describe("figures kept on the device during a pull", () => {
  it("are not trusted from a pull's first page of history until its last, and the pull leaves one mark", async () => {
    const { businessId, dev } = await newShop();
    await seed("payments", businessId, 1200);
    const figures = { stock: new Map([["p1", 4]]) };
    expect(await keepFigures(dev.db, figures, new Set())).toBe(true);
    expect((await readKeptFigures(dev.db)).figures).toBeDefined();
    // The marks a page hears, which it may count as taken in when it keeps figures.
    const heard = new Set<string>();
    const stop = onCommitted((name, _change, mark) => {
      if (name === dev.db.name && mark) heard.add(mark);
    });
    let release!: () => void;
    const held = new Promise<void>((r) => (release = r));
    const remote: Remote = {
      pushActs: dev.remote.pushActs,
      async fetchPage(table, biz, cursor, after, limit) {
        if (table === "payments" && after !== null) await held;
        return dev.remote.fetchPage(table, biz, cursor, after, limit);
      },
    };
    try {
      const pull = pullAll(remote, businessId, dev.db);
      while ((await dev.db.payments.count()) < 500) await new Promise((r) => setTimeout(r, 10));
      // The page closing here, a start would not trust the figures; nor may a page keep them
      // with the first page alone.
      expect((await readKeptFigures(dev.db)).figures).toBeUndefined();
      expect(await keepFigures(dev.db, figures, heard)).toBe(false);
      release();
      await pull;
      for (const end = Date.now() + within(5000); heard.size === 0 && Date.now() < end; ) await new Promise((r) => setTimeout(r, 5));
      expect(await dev.db.payments.count()).toBe(1200);
      expect(await dev.db.meta.where("key").startsWith(CHANGE_MARK_PREFIX).count()).toBe(1);
      expect(heard.size).toBe(1);
      expect(await keepFigures(dev.db, figures, heard)).toBe(true);
      expect((await readKeptFigures(dev.db)).figures).toBeDefined();
    } finally {
      release();
      stop();
    }
  });
});

describe("two devices of one shop", () => {
  it("edit the same and different records offline, sync in turns and end identical to each other and the backend", async () => {
    const { businessId, dev: a } = await newShop("Duka la Pamoja");
    const other = testClient(backend.url, backend.anonKey);
    const { error } = await other.auth.signInWithPassword({ email: owner.email, password: "pass-word-123" });
    expect(error).toBeNull();
    const b = await device(other, owner.userId, businessId);

    const shared = record(businessId, { name: "Kamau", phone: "0711000111" }, 1000);
    const gone = record(businessId, { name: "Njeri" }, 1000);
    await edit(a.db, "customers", shared, gone);
    await syncDatabase(a.remote, businessId, a.db);
    await syncDatabase(b.remote, businessId, b.db);
    expect((await b.db.customers.get(shared.id))!.name).toBe("Kamau");

    // Offline on both: the same customer renamed on each (b later), one customer deleted on a
    // and edited earlier on b, and new records on each side.
    await edit(a.db, "customers", { ...shared, name: "Kamau A", updated_at: 2000 }, { ...gone, deleted_at: 3000, updated_at: 3000 });
    await edit(b.db, "customers", { ...shared, name: "Kamau B", updated_at: 2500 }, { ...gone, phone: "0722", updated_at: 2200 });
    await edit(a.db, "products", record(businessId, { name: "Unga 2kg", sell_price: 210.5 }));
    await edit(b.db, "products", record(businessId, { name: "Sukari 1kg", sell_price: 160, units: [{ name: "bale", factor: 10 }] }));
    await edit(b.db, "sales", record(businessId, { number: "INV-BB0001", items: [{ name: "Sukari 1kg", qty: 2 }], total: 320 }));

    for (const d of [a, b, a]) {
      const r = await syncDatabase(d.remote, businessId, d.db);
      expect(r.failed).toEqual([]);
    }
    const da = await dump(a.db);
    const db = await dump(b.db);
    expect(da).toEqual(db);
    for (const t of syncTables) expect(da[t], t).toEqual(await remoteRows(t, businessId));
    expect((await a.db.customers.get(shared.id))!.name).toBe("Kamau B");
    expect((await a.db.customers.get(gone.id))!.deleted_at).toBe(3000);
    expect(da.products).toHaveLength(2);
    expect(await a.db.outbox.count()).toBe(0);
    expect(await b.db.outbox.count()).toBe(0);
  });
});
