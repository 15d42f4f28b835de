// What a stored row may hold, tried with the real client library: a non-finite or huge amount,
// a time far out, a text or row of a size no shop writes, a line whose quantity is no number.
// Each is refused as out of bounds (for good: the same row is refused again), whoever sends it
// (the owner, a helper with the default rights, an anonymous session in its own shop, the server
// functions' service role), in every synchronised table; a member of another shop stores nothing
// either. Values at the bounds, a far-ahead stamp (brought down by the sync rule) and rows an
// older backend let in (voided, deleted) still go through.
import "fake-indexeddb/auto";
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { BOUNDS } from "../../web/data/basics/bounds";
import { currentDb, setMeta } from "../../web/data/db";
import { refusals } from "../../web/data/refusals";
import { createRemote } from "../../web/data/remote/adapter";
import { pushOutbox } from "../../web/data/sync";
import { resetDataForTests } from "../../web/data/testing/reset";
import { anonClient, joinAsHelper, newBusiness, record, serviceClient, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let stranger: Who;
let guest: SupabaseClient;
let shop: string;
let guestShop: string;
let strangerShop: string;
let synced: string[];
let service: SupabaseClient;

const DAY = 86_400_000;
const LONG = "ñ".repeat(10_001);

beforeAll(async () => {
  owner = await signedIn("bounds-owner");
  helper = await signedIn("bounds-helper");
  stranger = await signedIn("bounds-stranger");
  shop = await newBusiness(owner.client, "Duka la Mipaka");
  strangerShop = await newBusiness(stranger.client, "Duka Jirani");
  await joinAsHelper(owner.client, shop, helper.client, "Akinyi");
  guest = anonClient();
  expect((await guest.auth.signInAnonymously()).error).toBeNull();
  guestShop = await newBusiness(guest, "Duka la Mgeni");
  service = serviceClient();
  synced = (await sql<{ t: string }>(
    "SELECT DISTINCT c.relname AS t FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid WHERE g.tgname = 'sync_row' AND c.relnamespace = 'public'::regnamespace ORDER BY 1",
  )).map((r) => r.t);
});

async function upsert(client: SupabaseClient, table: string, row: Record<string, unknown>) {
  const { error, status } = await client.from(table).upsert([row]);
  return error ? { status, code: error.code, message: error.message, details: error.details } : null;
}

const outOfBounds = (details: string) => ({ status: 400, code: "22023", message: "out_of_bounds", details });

async function storedRow(table: string, business: string, id: string): Promise<Record<string, unknown> | undefined> {
  return (await sql(`SELECT to_jsonb(x) AS r FROM public.${table} x WHERE business_id = $1 AND id = $2`, [business, id]))[0]?.r as Record<string, unknown> | undefined;
}

const expense = (business: string, extra: Record<string, unknown> = {}) =>
  record(business, { category: "transport", amount: 150, method: "cash", note: "", spent_at: Date.now(), created_by: "Akinyi", ...extra });
const payment = (business: string, extra: Record<string, unknown> = {}) =>
  record(business, { direction: "in", customer_id: null, supplier_id: null, sale_id: null, purchase_id: null, amount: 500, method: "cash", reference: "", note: "", paid_at: Date.now(), created_by: "Akinyi", layaway_id: null, gift_card_id: null, ...extra });
const entry = (business: string, extra: Record<string, unknown> = {}) =>
  record(business, { action: "discount", target_type: "sale", target_id: randomUUID(), summary: "Discount", details: {}, at: Date.now(), created_by: "Akinyi", ...extra });
const line = (extra: Record<string, unknown> = {}) => ({ product_id: null, name: "Sugar", unit: "kg", factor: 1, qty: 2, price: 100, line_total: 200, ...extra });
const sale = (business: string, extra: Record<string, unknown> = {}) =>
  record(business, {
    kind: "quote", number: `QUO-BD${Math.floor(Math.random() * 1e6)}`, customer_id: null, customer_name: "", items: [line()], subtotal: 200, vat_rate: 0, vat_amount: 0, total: 200,
    due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: Date.now(), created_by: "Akinyi", receipt_token: "", served_by: "", ...extra,
  });

// What a helper with the default rights, or any member, sends in its own shop: a sale dated
// 1e20, a payment of NaN or Infinity, an expense of Infinity, a customer name of millions.
// Lines a helper without the `prices` right writes are refused by that rule first.
const PRICES_FIRST = new Set(["a sale line of NaN", "a sale line of a huge price", "a line's number as a text"]);
const HOSTILE: [string, string, (b: string) => Record<string, unknown>, string][] = [
  ["a quote dated 1e20", "sales", (b) => sale(b, { sold_at: 1e20 }), "sales.sold_at: a time too far ahead"],
  ["a sale line of NaN", "sales", (b) => sale(b, { items: [line({ qty: "NaN" })] }), "sales.items: a line's qty that is not a number"],
  ["a sale line of a huge price", "sales", (b) => sale(b, { items: [line({ price: 1e13, line_total: 2e13 })] }), "sales.items: a line's price beyond 1000000000000"],
  ["a line's number as a text", "sales", (b) => sale(b, { items: [line({ line_total: "Infinity" })] }), "sales.items: a line's line_total that is not a number"],
  ["a payment of NaN", "payments", (b) => payment(b, { amount: "NaN" }), "payments.amount: not a finite number"],
  ["a payment of Infinity", "payments", (b) => payment(b, { amount: "Infinity" }), "payments.amount: not a finite number"],
  ["an expense of Infinity", "expenses", (b) => expense(b, { amount: "Infinity" }), "expenses.amount: not a finite number"],
  ["an expense spent at 1e20", "expenses", (b) => expense(b, { spent_at: 1e20 }), "expenses.spent_at: a time too far ahead"],
  ["an expense of 1e13", "expenses", (b) => expense(b, { amount: 1e13 }), "expenses.amount: a number beyond 1000000000000"],
  ["an activity entry at 1e20", "activity_log", (b) => entry(b, { at: 1e20 }), "activity_log.at: a time too far ahead"],
  ["an activity entry two years ahead", "activity_log", (b) => entry(b, { at: Date.now() + 730 * DAY }), "activity_log.at: a time too far ahead"],
  ["an activity entry before 1970", "activity_log", (b) => entry(b, { at: -1 }), "activity_log.at: a time before 1970"],
  ["an activity entry holding a number of 300 digits", "activity_log", (b) => entry(b, { details: { amount: 1e300 } }), "activity_log.details: a number beyond 1000000000000000"],
  ["a customer named with 10,001 characters", "customers", (b) => record(b, { name: LONG, phone: "", email: "", notes: "", custom: {}, price_level: "", credit_limit: null }), "customers.name: a text longer than 10000 characters"],
  ["a customer of 1.1 MB", "customers", (b) => record(b, { name: "Big", custom: Object.fromEntries(Array.from({ length: 1_100 }, (_, i) => [`f${i}`, "x".repeat(1_000)])) }), "customers.row: larger than 1048576 bytes"],
];

describe("values out of bounds", () => {
  it.each(HOSTILE)("are refused for good, from a helper with the default rights and an anonymous session in its own shop: %s", async (what, table, make, details) => {
    for (const [who, client, business] of [["helper", helper.client, shop], ["anonymous session", guest, guestShop], ["owner", owner.client, shop]] as const) {
      const row = make(business);
      const refused = await upsert(client, table, row);
      if (who === "helper" && PRICES_FIRST.has(what)) expect(refused?.message, who).toBe("not_allowed");
      else expect(refused, who).toEqual(outOfBounds(details));
      // Sent again, it is refused again: the device notes it instead of sending it for ever.
      expect(await upsert(client, table, row), who).toEqual(refused);
      expect(await storedRow(table, business, row.id as string), who).toBeUndefined();
    }
    // A member of another shop stores nothing in this one, and learns nothing of its rows.
    const foreign = make(shop);
    expect((await upsert(stranger.client, table, foreign))?.status).toBe(403);
    expect(await storedRow(table, shop, foreign.id as string)).toBeUndefined();
  });

  it("are refused in every synchronised table, the backend-written ones from the service role too", async () => {
    const columns = await sql<{ t: string; c: string; type: string }>(
      `SELECT table_name AS t, column_name AS c, data_type AS type FROM information_schema.columns
       WHERE table_schema = 'public' AND table_name = ANY($1) AND column_name NOT IN ('id', 'business_id', 'server_updated_at', 'owner_id', 'updated_at')
       ORDER BY table_name, ordinal_position`, [synced]);
    expect(synced).toHaveLength(22);
    for (const table of synced) {
      const mine = columns.filter((c) => c.t === table);
      const text = mine.find((c) => c.type === "text")!;
      const number = mine.find((c) => c.type === "numeric" && !/(^|_)at$|^day$|_date$/.test(c.c)) ?? mine.find((c) => c.type === "numeric")!;
      const client = table === "mpesa_inbox" || table === "etims_invoices" ? service : owner.client;
      const base = table === "businesses" ? { id: shop, created_at: Date.now(), updated_at: Date.now() + 1, deleted_at: null } : record(shop);
      expect(await upsert(client, table, { ...base, [text.c]: LONG }), table).toEqual(outOfBounds(`${table}.${text.c}: a text longer than 10000 characters`));
      expect((await upsert(client, table, { ...base, [number.c]: "NaN" }))?.details, table).toBe(`${table}.${number.c}: not a finite number`);
      // The same row within bounds is stored: the refusals were the bounds'.
      expect(await upsert(client, table, { ...base, [text.c]: "ñ".repeat(10_000) }), table).toBeNull();
    }
  });

  it("let through values at the bounds, times planned far ahead and a far-ahead stamp", async () => {
    const now = Date.now();
    const edge = expense(shop, { amount: 1e12, note: "ñ".repeat(10_000), spent_at: now + 300 * DAY });
    expect(await upsert(helper.client, "expenses", edge)).toBeNull();
    const planned = sale(shop, { due_date: now + 50 * 365 * DAY, items: [line({ qty: -1e12, warranty_until: now + 20 * 365 * DAY }), line({ name: "Infinity" })] });
    expect(await upsert(owner.client, "sales", planned)).toBeNull();
    expect(await upsert(owner.client, "sales", sale(shop, { due_date: now + 101 * 365 * DAY }))).toEqual(outOfBounds("sales.due_date: a time too far ahead"));
    // A stamp far ahead is brought down to the backend's clock, as before.
    const ahead: Record<string, unknown> = { ...expense(shop), updated_at: 1e20 };
    expect(await upsert(owner.client, "expenses", ahead)).toBeNull();
    expect(Number((await storedRow("expenses", shop, ahead.id as string))!.updated_at)).toBeLessThanOrEqual(Date.now());
    // A stocktake of every product of a big shop is a big row, and still a row of a shop.
    const result = Array.from({ length: 20_000 }, (_, i) => ({ product_id: randomUUID(), name: `Product ${i}`, expected: 12.5, counted: 12, cost: 4200 }));
    const count = record(shop, { name: "Year end", scope: { kind: "all" }, status: "approved", started_at: now, result, approved_at: now, approved_by: "Mama", note: "", created_by: "Mama" });
    expect(await upsert(owner.client, "stocktakes", count)).toBeNull();
  });

  it("leave rows an older backend let in to be voided and deleted, but not changed to another bad value", async () => {
    const old = sale(shop, { kind: "sale", sold_at: 1e20, total: "NaN" });
    await sql("INSERT INTO public.sales SELECT * FROM jsonb_populate_record(NULL::public.sales, $1)", [JSON.stringify({ ...old, server_updated_at: "" })]);
    const later = Date.now() + 1000;
    expect(await upsert(owner.client, "sales", { ...old, status: "void", updated_at: later })).toBeNull();
    expect(await upsert(owner.client, "sales", { ...old, status: "void", deleted_at: later + 1, updated_at: later + 1 })).toBeNull();
    expect((await storedRow("sales", shop, old.id as string))).toMatchObject({ status: "void", deleted_at: later + 1, sold_at: 1e20, total: "NaN" });
    expect(await upsert(owner.client, "sales", { ...old, sold_at: 2e20, updated_at: later + 2 })).toEqual(outOfBounds("sales.sold_at: a time too far ahead"));
  });

  it("are the device's own limits", async () => {
    const [{ b }] = await sql<{ b: Record<string, unknown> }>("SELECT app_private.value_bounds() AS b");
    expect({ number: b.number, jsonNumber: b.json_number, timeFrom: b.time_from, eventAhead: b.event_ahead, planAhead: b.plan_ahead, text: b.text, row: b.row, rowByTable: b.row_by_table })
      .toEqual({ ...BOUNDS });
  });

  it("keep a device's refused row noted and on the device, while the rest of its batch lands", async () => {
    await resetDataForTests();
    const db = currentDb();
    await setMeta("business_id", shop, db);
    // Written as a device of an older build could have written them.
    const good = expense(shop);
    const bad = expense(shop, { spent_at: 1e20 });
    await db.table("expenses").bulkPut([good, bad]);
    await db.outbox.bulkAdd([{ table: "expenses", record_id: good.id as string, at: Date.now() }, { table: "expenses", record_id: bad.id as string, at: Date.now() }]);
    const pushed = await pushOutbox(createRemote(owner.client), db);
    expect(pushed.failed).toEqual([{ table: "expenses", message: "out_of_bounds", records: [bad.id], final: true }]);
    expect([await storedRow("expenses", shop, good.id as string), await storedRow("expenses", shop, bad.id as string)]).toEqual([expect.objectContaining({ id: good.id }), undefined]);
    expect((await refusals(db)).map((r) => [r.table, r.id, r.message])).toEqual([["expenses", bad.id, "out_of_bounds"]]);
    expect((await db.outbox.toArray()).map((o) => o.record_id)).toEqual([bad.id]);
  });
});
