// A helper's sales follow the owner's `prices` and `credit` rights on the backend, tried as
// hostile callers with the real client library: the helper writing rows directly, a member of
// another shop and an anonymous session; and a helper's phone that sends a sale written before
// it could hear of a new price or a right taken away still gets it stored, while one that has
// heard cannot claim the old rule back with an earlier `created_at`.
import "fake-indexeddb/auto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { refusals } from "../../web/data/refusals";
import { syncDatabase } from "../../web/data/sync";
import { device, edit } from "../../tests/e2e/sync-helpers";
import { anonClient, caughtUp, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let stranger: Who;
let shop: string;
let soda: Record<string, unknown>;

/** The owner's rights for the helper, which the helper's phone has pulled unless `heard` is false. */
async function setRights(can: Record<string, boolean> | undefined, heard = true): Promise<void> {
  const settings = can ? { helpers: { [helper.userId]: { name: "Juma", can } } } : {};
  const { error } = await owner.client
    .from("businesses")
    .upsert([{ id: shop, name: "Duka S", created_at: 1, updated_at: Date.now(), deleted_at: null, settings }]);
  expect(error).toBeNull();
  if (heard) await caughtUp(shop, helper.userId);
}

const line = (price: number, unit = "pc", productId: string | null = soda.id as string) => ({
  product_id: productId, name: "Soda", unit, factor: unit === "crate" ? 24 : 1, qty: 1, price, line_total: price,
});
const sale = (items: ReturnType<typeof line>[], extra: Record<string, unknown> = {}) =>
  record(shop, { kind: "sale", status: "open", number: "INV-HS0001", items, total: items.reduce((s, l) => s + l.line_total, 0), ...extra });
const paid = (s: Record<string, unknown>, amount: number) =>
  record(shop, { direction: "in", sale_id: s.id, customer_id: null, amount, method: "cash" });

async function write(who: SupabaseClient, table: string, row: Record<string, unknown>): Promise<string | null> {
  const { error } = await who.from(table).upsert([row]);
  return error ? error.message : null;
}

async function storedSale(id: unknown): Promise<Record<string, unknown> | undefined> {
  return (await sql("SELECT * FROM public.sales WHERE business_id = $1 AND id = $2", [shop, id]))[0];
}

beforeAll(async () => {
  owner = await signedIn("sale-rights-owner");
  helper = await signedIn("sale-rights-helper");
  stranger = await signedIn("sale-rights-stranger");
  shop = await newBusiness(owner.client, "Duka S");
  await newBusiness(stranger.client, "Other shop");
  const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
  expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Juma" })).error).toBeNull();
  soda = record(shop, {
    name: "Soda", base_unit: "pc", sell_price: 60, cost_price: 30,
    units: [{ name: "crate", factor: 24, price: 1300, barcode: "" }], level_prices: { wholesale: { pc: 55 } },
  });
  expect(await write(owner.client, "products", soda)).toBeNull();
});

describe("the prices right on the backend", () => {
  it("lets a helper without it sell a product only at one of its own prices", async () => {
    await setRights(undefined);
    const cases: [string, ReturnType<typeof line>, boolean][] = [
      ["unit price", line(60), true],
      ["level price", line(55), true],
      ["further unit's price", line(1300, "crate"), true],
      ["typed item", line(10, "pc", null), true],
      ["lower price", line(40), false],
      ["base price on the crate", line(60, "crate"), false],
    ];
    for (const [name, l, allowed] of cases) {
      const message = await write(helper.client, "sales", sale([l]));
      expect({ name, allowed: message === null }).toEqual({ name, allowed });
      if (message) expect(message).toMatch(/not_allowed/);
    }
    await setRights({ prices: true });
    expect(await write(helper.client, "sales", sale([line(40)]))).toBeNull();
    expect(await write(owner.client, "sales", sale([line(41)]))).toBeNull();
  });

  it("keeps an owner's price: a quote's lines, sold by the helper with the quote's lines unchanged, and no line added", async () => {
    await setRights(undefined);
    const quote = sale([line(45)], { kind: "quote", number: "QUO-HS0001" });
    expect(await write(owner.client, "sales", quote)).toBeNull();
    expect(await write(helper.client, "sales", sale([line(45)]))).toBeNull();

    // A helper changes a stored sale only by selling an open quote, whose lines stay the owner's.
    const owners = sale([line(42)], { kind: "quote", number: "QUO-HS0002" });
    expect(await write(owner.client, "sales", owners)).toBeNull();
    const sold = sale([line(42)]);
    expect(await write(helper.client, "sales", sold)).toBeNull();
    const later = Date.now() + 1000;
    expect(await write(helper.client, "sales", { ...owners, status: "converted", converted_sale_id: sold.id, updated_at: later })).toBeNull();
    expect(await write(helper.client, "sales", { ...owners, status: "converted", converted_sale_id: sold.id, items: [line(42), line(41)], updated_at: later + 1 })).toMatch(/not_allowed/);
    expect((await storedSale(owners.id))?.status).toBe("converted");
  });

  it("stores a sale at the price the helper's phone had not yet heard was replaced, and not once it has, whatever its times", async () => {
    await setRights(undefined);
    const product = record(shop, { name: "Unga", base_unit: "pc", sell_price: 120, units: [], level_prices: {} });
    expect(await write(owner.client, "products", product)).toBeNull();
    expect(await write(owner.client, "products", { ...product, sell_price: 130, updated_at: Date.now() + 1 })).toBeNull();
    const old = { ...line(120, "pc", product.id as string), name: "Unga" };
    expect(await write(helper.client, "sales", sale([old]))).toBeNull();
    await caughtUp(shop, helper.userId);
    const before = Date.now() - 2 * 3_600_000;
    expect(await write(helper.client, "sales", sale([old], { created_at: before, updated_at: before }))).toMatch(/not_allowed/);
    expect(await write(helper.client, "sales", sale([{ ...old, price: 130, line_total: 130 }]))).toBeNull();
  });
});

describe("the credit right on the backend", () => {
  it("lets a helper without it store only a sale its stored payments cover", async () => {
    await setRights({ credit: false });
    const full = sale([line(60), line(60)]);
    expect(await write(helper.client, "payments", paid(full, 120))).toBeNull();
    expect(await write(helper.client, "sales", full)).toBeNull();
    const part = sale([line(60), line(60)]);
    expect(await write(helper.client, "payments", paid(part, 50))).toBeNull();
    expect(await write(helper.client, "sales", part)).toMatch(/not_allowed/);
    const none = sale([line(60)]);
    expect(await write(helper.client, "sales", none)).toMatch(/not_allowed/);
    // Raising the total of a paid sale afterwards leaves it owed just the same.
    expect(await write(helper.client, "sales", { ...full, items: [line(60), line(60), line(60)], total: 180, updated_at: Date.now() + 5 })).toMatch(/not_allowed/);
    expect([await storedSale(part.id), await storedSale(none.id), Number((await storedSale(full.id))?.total)]).toEqual([undefined, undefined, 120]);
    await setRights(undefined);
    expect(await write(helper.client, "sales", none)).toBeNull();
  });

  it("stores the credit sale of a phone that had not heard the right was taken away, and none once it has", async () => {
    await setRights(undefined);
    const writtenBefore = sale([line(60)], { created_at: Date.now() - 1000, updated_at: Date.now() - 1000 });
    await setRights({ credit: false }, false);
    expect(await write(helper.client, "sales", writtenBefore)).toBeNull();
    await caughtUp(shop, helper.userId);
    const backdated = Date.now() - 2 * 3_600_000;
    expect(await write(helper.client, "sales", sale([line(60)], { created_at: backdated, updated_at: backdated }))).toMatch(/not_allowed/);
    expect(await write(helper.client, "sales", sale([line(60)]))).toMatch(/not_allowed/);
  });

  it("sends a helper's paid sale from the phone with its payment first, so it lands", async () => {
    await setRights({ credit: false });
    const phone = await device(helper.client, helper.userId, shop);
    await syncDatabase(phone.remote, shop, phone.db);
    const s = sale([line(60)]) as { id: string };
    await edit(phone.db, "sales", s);
    await edit(phone.db, "payments", paid(s, 60) as { id: string });
    const owed = sale([line(60)]) as { id: string };
    await edit(phone.db, "sales", owed);
    const result = await syncDatabase(phone.remote, shop, phone.db);
    expect(result.failed).toEqual([{ table: "sales", message: "not_allowed", records: [owed.id], final: true }]);
    expect(Number((await storedSale(s.id))?.total)).toBe(60);
    // Refused for good and held nowhere else, the sale stays on the phone, queued and noted as
    // not backed up; the others do not wait for it.
    const queued = async () => (await phone.db.outbox.toArray()).map((r) => `${r.table}:${r.record_id}`);
    expect(await queued()).toEqual([`sales:${owed.id}`]);
    expect(await refusals(phone.db)).toEqual([{ table: "sales", id: owed.id, message: "not_allowed", at: expect.any(Number) }]);
    expect([await storedSale(owed.id), (await phone.db.sales.get(owed.id))?.id]).toEqual([undefined, owed.id]);
    const firstRefused = (await refusals(phone.db))[0].at;

    // Sent again at every push, it is refused again while the right stays off, and lands once
    // the owner gives it back; the note goes with it.
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([{ table: "sales", message: "not_allowed", records: [owed.id], final: true }]);
    expect([await queued(), (await refusals(phone.db))[0].at]).toEqual([[`sales:${owed.id}`], firstRefused]);
    await setRights({ credit: true });
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
    expect([await queued(), await refusals(phone.db), Number((await storedSale(owed.id))?.total)]).toEqual([[], [], 60]);
  });
});

describe("other callers", () => {
  it("a member of another shop and an anonymous session write no sale into the shop", async () => {
    const anon = anonClient();
    expect((await anon.auth.signInAnonymously()).error).toBeNull();
    for (const who of [stranger.client, anon, anonClient()]) {
      const s = sale([line(1)]);
      expect(await write(who, "payments", paid(s, 1))).not.toBeNull();
      expect(await write(who, "sales", s)).not.toBeNull();
      expect(await storedSale(s.id)).toBeUndefined();
    }
  });
});
