// Three devices of one shop, each with its own clock, working offline and syncing in every
// order the network allows: creates, edits and soft deletes of the same and different records,
// pushes and pulls interleaved and at once, a failure in the middle of a push, and an answer
// lost after the backend committed. Runs are seeded, so a failure is replayed exactly. After
// two settling rounds every device must hold what the backend holds, record for record, and no
// record may be lost.
import "fake-indexeddb/auto";
import { randomUUID } from "node:crypto";
import { describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { setMeta, ShopDatabase, syncTables, type BusinessRow, type SyncRecord, type SyncTable } from "../../web/data/db";
import { createRemote, type Remote } from "../../web/data/remote/adapter";
import { clockStatus, resetSyncStatusForTests, setClockOffset } from "../../web/data/scheduler/status";
import { pullAll, pushOutbox, stripServerColumns, syncDatabase } from "../../web/data/sync";
import { anonClient, newBusiness, seeded, signedIn, sql } from "./helpers";

const YEAR = 365 * 86_400_000;
const STEPS = 50;
const EDITED: SyncTable[] = ["customers", "products", "sales"];

interface Device {
  name: string;
  owner: boolean;
  clock: () => number;
  db: ShopDatabase;
  remote: Remote;
}

/** A remote whose `nth` request of acts fails: before it is sent, or (`lost`) after the backend committed it. */
function failingAt(remote: Remote, nth: number, lost: boolean): Remote {
  let calls = 0;
  return {
    fetchPage: remote.fetchPage,
    fetchRows: remote.fetchRows,
    clockOffset: remote.clockOffset,
    async pushActs(acts) {
      if (++calls !== nth) return remote.pushActs(acts);
      if (!lost) throw new Error("connection reset before sending");
      await remote.pushActs(acts);
      throw new Error("connection reset before the answer");
    },
  };
}

async function shopWithDevices(offsets: number[]): Promise<{ business: string; devices: Device[] }> {
  const owner = await signedIn("converge-owner");
  const helper = await signedIn("converge-helper");
  const business = await newBusiness(owner.client, "Duka la Pamoja");
  const { data: code } = await owner.client.rpc("create_invite", { p_business: business });
  expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Wanjiru" })).error).toBeNull();
  // The helper's device edits products too, which takes the owner's leave.
  const settings = { helpers: { [helper.userId]: { can: { products: true } } } };
  const { error: rightsError } = await owner.client
    .from("businesses")
    .upsert([{ id: business, name: "Duka la Pamoja", created_at: Date.now(), updated_at: Date.now(), deleted_at: null, settings }]);
  expect(rightsError).toBeNull();
  // The owner's second device signs in to the same account.
  const second = anonClient();
  expect((await second.auth.signInWithPassword({ email: owner.email, password: "pass-word-123" })).error).toBeNull();
  const clients: [SupabaseClient, boolean][] = [
    [owner.client, true],
    [helper.client, false],
    [second, true],
  ];
  const devices: Device[] = [];
  for (const [i, [client, isOwner]] of clients.entries()) {
    const clock = () => Date.now() + offsets[i];
    const db = new ShopDatabase(`converge-${i}-${randomUUID().slice(0, 8)}`);
    await setMeta("business_id", business, db);
    devices.push({ name: `device ${i}`, owner: isOwner, clock, db, remote: createRemote(client, clock) });
  }
  return { business, devices };
}

/** A local change, written with its outbox row in one transaction as the record writer does. */
async function write(d: Device, table: SyncTable, row: SyncRecord | BusinessRow): Promise<void> {
  await d.db.transaction("rw", [d.db.syncTable(table), d.db.outbox], async () => {
    await d.db.syncTable(table).put(row as SyncRecord);
    await d.db.outbox.add({ table, record_id: row.id, at: d.clock() });
  });
}

async function backendRows(table: SyncTable, business: string): Promise<Record<string, unknown>[]> {
  const rows = await sql<{ r: Record<string, unknown> }>(
    `SELECT row_to_json(t) AS r FROM public.${table} t WHERE ${table === "businesses" ? "id" : "business_id"} = $1 ORDER BY id`,
    [business],
  );
  return rows.map((x) => stripServerColumns(x.r));
}

async function localRows(d: Device, table: SyncTable): Promise<SyncRecord[]> {
  return (await d.db.syncTable(table).toArray()).sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

async function run(seed: number, offsets: number[]): Promise<Device[]> {
  const next = seeded(seed);
  const pick = <T,>(list: readonly T[]): T => list[Math.floor(next() * list.length)];
  const { business, devices } = await shopWithDevices(offsets);
  const made = new Map<SyncTable, Set<string>>(EDITED.map((t) => [t, new Set<string>()]));
  made.set("activity_log", new Set());
  let n = 0;

  const create = async (d: Device, table: SyncTable) => {
    const at = d.clock();
    const fields: Partial<Record<SyncTable, () => Record<string, unknown>>> = {
      customers: () => ({ name: `Mteja ${++n}`, phone: `07${String(n).padStart(8, "0")}` }),
      products: () => ({ name: `Bidhaa ${++n}`, sell_price: Math.round(next() * 50000) / 100 }),
      // Quotes of items typed by hand, which any member writes at any price that adds up.
      sales: () => {
        const qty = 1 + Math.floor(next() * 5);
        const price = Math.round(next() * 20000) / 100;
        const total = Math.round(qty * price * 100) / 100;
        return { kind: "quote", status: "open", number: `QUO-${++n}`, total, items: [{ product_id: null, name: "Unga", unit: "pc", factor: 1, qty, price, line_total: total }] };
      },
      activity_log: () => ({ action: "sale", summary: `entry ${++n}`, at }),
    };
    const row = { id: randomUUID(), business_id: business, created_at: at, updated_at: at, deleted_at: null, ...fields[table]!() } as SyncRecord;
    made.get(table)!.add(row.id);
    await write(d, table, row);
  };

  const change = async (d: Device, kind: "edit" | "delete") => {
    // Deleting customers, products and sales and changing a sale are the owner's: a helper's
    // screens only add and edit customers and products.
    if (!d.owner && kind === "delete") return;
    const table = pick(d.owner ? EDITED : EDITED.filter((t) => t !== "sales"));
    const rows = await d.db.syncTable(table).toArray();
    if (rows.length === 0) return create(d, table);
    const row = pick(rows);
    const at = d.clock();
    if (kind === "delete") {
      if (row.deleted_at == null) await write(d, table, { ...row, deleted_at: at, updated_at: at });
      return;
    }
    const field = table === "sales" ? { total: Math.round(next() * 100000) / 100 } : { name: `${String(row.name ?? "").split(" ·")[0]} · ${d.name} ${++n}` };
    await write(d, table, { ...row, ...field, updated_at: at });
  };

  const sync = (d: Device, remote: Remote = d.remote) => syncDatabase(remote, business, d.db);

  const steps: [number, (d: Device) => Promise<unknown>][] = [
    [20, (d) => create(d, pick(EDITED))],
    [22, (d) => change(d, "edit")],
    [7, (d) => change(d, "delete")],
    [4, (d) => create(d, "activity_log")],
    // A second copy of an activity entry the device holds: the backend keeps the first.
    [3, async (d) => {
      const entries = await d.db.activity_log.toArray();
      if (entries.length) await write(d, "activity_log", { ...pick(entries), summary: `copy on ${d.name}`, updated_at: d.clock() });
    }],
    [3, async (d) => {
      // Only the owner's devices change the business record; a helper's screens never do.
      const shop = await d.db.businesses.get(business);
      if (d.owner && shop) await write(d, "businesses", { ...shop, name: `Duka ${++n}`, updated_at: d.clock() });
    }],
    [12, (d) => sync(d)],
    [5, (d) => pushOutbox(d.remote, d.db)],
    [5, (d) => pullAll(d.remote, business, d.db)],
    // The device keeps working while it syncs.
    [4, (d) => Promise.all([sync(d), change(d, "edit")])],
    [5, () => Promise.all(devices.filter(() => next() < 0.7).map((d) => (next() < 0.5 ? sync(d) : pushOutbox(d.remote, d.db))))],
    [5, (d) => sync(d, failingAt(d.remote, 1 + Math.floor(next() * 3), false))],
    [5, (d) => sync(d, failingAt(d.remote, 1 + Math.floor(next() * 3), true))],
  ];
  const total = steps.reduce((s, [w]) => s + w, 0);
  for (const d of devices) await sync(d);
  for (let i = 0; i < STEPS; i++) {
    let r = next() * total;
    const [, step] = steps.find(([w]) => (r -= w) < 0) ?? steps[0];
    // Injected failures reject; the engine must leave everything to be sent again.
    await step(pick(devices)).catch(() => {});
  }
  // Every device has something of its own to send, so each one's clock is measured.
  for (const d of devices) await create(d, "customers");

  for (let round = 0; round < 2; round++) {
    for (const d of devices) expect((await sync(d)).failed, `${d.name}, settling round ${round + 1}`).toEqual([]);
  }

  for (const table of syncTables) {
    const kept = await backendRows(table, business);
    for (const d of devices) expect(await localRows(d, table), `${table} on ${d.name} (seed ${seed})`).toEqual(kept);
    // No time far ahead of the backend's clock was kept: nothing is frozen for the others.
    const latest = Date.now() + 300_000;
    for (const r of kept) expect(Number(r.updated_at), `${table} ${r.id} (seed ${seed})`).toBeLessThanOrEqual(latest);
    const ids = new Set(kept.map((r) => r.id));
    for (const id of made.get(table) ?? []) expect(ids.has(id), `${table} ${id} lost (seed ${seed})`).toBe(true);
  }
  for (const d of devices) expect(await d.db.outbox.count()).toBe(0);
  return devices;
}

describe("devices of one shop", () => {
  it.each([101, 202, 303])("converge with clocks 90 s slow, right and 45 s fast (seed %i)", async (seed) => {
    const devices = await run(seed, [-90_000, 0, 45_000]);
    for (const d of devices) {
      resetSyncStatusForTests();
      setClockOffset(d.remote.clockOffset?.());
      expect(clockStatus(), d.name).toBe("ok");
    }
  });

  it("converge with one device a year ahead, which is told its clock is wrong", async () => {
    const devices = await run(404, [0, -90_000, YEAR]);
    const seen = devices.map((d) => {
      resetSyncStatusForTests();
      setClockOffset(d.remote.clockOffset?.());
      return clockStatus();
    });
    expect(seen).toEqual(["ok", "ok", "ahead"]);
    expect(devices[2].remote.clockOffset!()).toBeLessThan(-YEAR + 60_000);
  });
});
