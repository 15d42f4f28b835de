// A serial number sold on two tills that had not synced: both sales stand, and the backend marks
// each with the numbers it shares with another standing sale, whatever a device sends in the
// mark. The owner's and the helper's phones sell through the project's sync engine and pull the
// mark; a return of the number, its undoing, a cancelled sale, a quote and another shop's sale
// move it as the till counts serials.
import "fake-indexeddb/auto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { syncDatabase } from "../../web/data/sync";
import { device, edit, type Device } from "../../tests/e2e/sync-helpers";
import { newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let stranger: Who;
let shop: string;
let phone: Record<string, unknown>;

const IMEI = "356900011112222";

const line = (serials: string[]) => ({
  product_id: phone.id, name: "Tecno Spark", unit: "pc", factor: 1, qty: serials.length, price: 12000, line_total: 12000 * serials.length, serials,
});
const sale = (business: string, serials: string[], extra: Record<string, unknown> = {}) =>
  record(business, { kind: "sale", status: "open", number: `INV-SN${Math.floor(Math.random() * 9000 + 1000)}`, customer_id: null, customer_name: "", items: [line(serials)],
    subtotal: 12000 * serials.length, vat_rate: 0, vat_amount: 0, total: 12000 * serials.length, sold_at: Date.now(), ...extra }) as { id: string } & Record<string, unknown>;
const paid = (s: Record<string, unknown>) =>
  record(s.business_id as string, { direction: "in", sale_id: s.id, customer_id: null, amount: s.total, method: "cash", paid_at: Date.now() }) as { id: string };
const giveBack = (s: Record<string, unknown>, serials: string[]) =>
  record(shop, { sale_id: s.id, customer_id: null, sale_number: s.number, items: [line(serials)], total: 12000 * serials.length, refund: 0, refund_method: null, note: "", returned_at: Date.now(), created_by: "Amani" }) as { id: string };

async function mark(id: string): Promise<{ serials_twice: string[]; updated_at: string; server_updated_at: string }> {
  const [row] = await sql<{ serials_twice: string[]; updated_at: string; server_updated_at: string }>(
    "SELECT serials_twice, updated_at, server_updated_at FROM public.sales WHERE id = $1", [id]);
  return row;
}

async function push(who: SupabaseClient, table: string, ...rows: Record<string, unknown>[]): Promise<void> {
  const { error } = await who.from(table).upsert(rows);
  expect(error).toBeNull();
}

/** A phone that sells one unit with the number, offline, then syncs. */
async function sellOn(till: Device, serial: string): Promise<{ id: string } & Record<string, unknown>> {
  const s = sale(shop, [serial]);
  await edit(till.db, "sales", s);
  await edit(till.db, "payments", paid(s));
  return s;
}

beforeAll(async () => {
  owner = await signedIn("serials-owner");
  helper = await signedIn("serials-helper");
  stranger = await signedIn("serials-stranger");
  shop = await newBusiness(owner.client, "Amani Phones");
  const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
  expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Baraka" })).error).toBeNull();
  phone = record(shop, { name: "Tecno Spark", base_unit: "pc", sell_price: 12000, cost_price: 9000, track_serial: true, warranty_months: 12, units: [] });
  await push(owner.client, "products", phone);
});

describe("a serial number sold on two tills", () => {
  it("marks both sales on the backend and on both phones, whatever a phone sends in the mark", async () => {
    const counter = await device(owner.client, owner.userId, shop);
    const till = await device(helper.client, helper.userId, shop);
    for (const d of [counter, till]) await syncDatabase(d.remote, shop, d.db);

    // Both offline: the same phone, its number typed with blanks on one of them.
    const first = await sellOn(counter, IMEI);
    const second = await sellOn(till, "3569 0001 1112 222");
    expect((await syncDatabase(counter.remote, shop, counter.db)).failed).toEqual([]);
    const before = await mark(first.id);
    expect(before.serials_twice).toEqual([]);
    expect((await syncDatabase(till.remote, shop, till.db)).failed).toEqual([]);

    const marked = await mark(first.id);
    expect(marked.serials_twice).toEqual([IMEI]);
    expect((await mark(second.id)).serials_twice).toEqual([IMEI]);
    // The first sale keeps its own time; its new stamp makes every phone pull the mark.
    expect(Number(marked.updated_at)).toBe(first.updated_at);
    expect(marked.server_updated_at > before.server_updated_at).toBe(true);
    for (const d of [counter, till]) {
      await syncDatabase(d.remote, shop, d.db);
      expect((await d.db.sales.bulkGet([first.id, second.id])).map((s) => s?.serials_twice)).toEqual([[IMEI], [IMEI]]);
    }

    // A helper's phone cannot take the mark off, nor put one on a sale of its own.
    await push(helper.client, "sales", { ...second, updated_at: Date.now(), serials_twice: [] });
    expect((await mark(second.id)).serials_twice).toEqual([IMEI]);
    const other = sale(shop, ["356900019998888"], { serials_twice: [IMEI, "356900019998888"] });
    await push(helper.client, "payments", paid(other));
    await push(helper.client, "sales", other);
    expect((await mark(other.id)).serials_twice).toEqual([]);
  });

  it("clears the mark when the number comes back or a sale is cancelled, and puts it back when a return is undone", async () => {
    const a = sale(shop, ["imei-a-1", "IMEI-A-2"]);
    const b = sale(shop, ["IMEI-A-2"]);
    await push(owner.client, "sales", a, b);
    const both = async () => [(await mark(a.id)).serials_twice, (await mark(b.id)).serials_twice];
    expect(await both()).toEqual([["IMEI-A-2"], ["IMEI-A-2"]]);

    // Only the first serial of a one-unit return line comes back: the shared one stays out.
    const oneBack = giveBack(a, ["IMEI-A-1", "IMEI-A-2"]);
    await push(owner.client, "returns", { ...oneBack, items: [{ ...line(["IMEI-A-1", "IMEI-A-2"]), qty: 1 }] });
    expect(await both()).toEqual([["IMEI-A-2"], ["IMEI-A-2"]]);
    const back = giveBack(a, ["imei-a-2"]);
    await push(owner.client, "returns", back);
    expect(await both()).toEqual([[], []]);
    await push(owner.client, "returns", { ...back, deleted_at: Date.now(), updated_at: Date.now() });
    expect(await both()).toEqual([["IMEI-A-2"], ["IMEI-A-2"]]);

    await push(owner.client, "sales", { ...b, status: "void", updated_at: Date.now() });
    expect(await both()).toEqual([[], []]);
    // Sold again once the cancelled sale freed it: one sale holds it, no mark.
    const c = sale(shop, ["IMEI-A-2"]);
    await push(owner.client, "sales", c);
    expect([...(await both()), (await mark(c.id)).serials_twice]).toEqual([["IMEI-A-2"], [], ["IMEI-A-2"]]);
  });

  it("is not marked by a quote, nor by another shop's sale of the number", async () => {
    const s = sale(shop, ["IMEI-Q-1"]);
    await push(owner.client, "sales", s, sale(shop, ["IMEI-Q-1"], { kind: "quote" }));
    const elsewhere = await newBusiness(stranger.client, "Duka Jingine");
    const theirs = sale(elsewhere, ["IMEI-Q-1"]);
    await push(stranger.client, "payments", paid(theirs));
    await push(stranger.client, "sales", theirs);
    expect([(await mark(s.id)).serials_twice, (await mark(theirs.id)).serials_twice]).toEqual([[], []]);
  });
});
