// A receipt link shows its own shop's sale, tried with the real client library against the
// local backend: a stranger who holds the link of a shop's unsent sale writes it first, into a
// sale of their own or into a copy of the sale's id in their own business, before the shop's
// phone comes online. The shop's sale and its payment are stored all the same, and the link
// shows the shop's figures or nothing, never the stranger's. Links made before this rule keep
// working; a token made by an older app is replaced by the sale's own; a sale refused for a
// token another sale holds is given its own token by the phone and lands in the same push.
import "fake-indexeddb/auto";
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { receiptToken } from "../../web/data/receipt-token";
import { refusals } from "../../web/data/refusals";
import { syncDatabase } from "../../web/data/sync";
import { device, edit, type Device } from "../../tests/e2e/sync-helpers";
import { anonClient, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let stranger: Who;
let shop: string;
let strangerShop: string;
let phone: Device;

const sale = (business: string, total: number, extra: Record<string, unknown> = {}) => {
  const row = record(business, {
    kind: "sale", status: "open", number: "INV-RO0001", customer_id: null, customer_name: "", sold_at: Date.now(),
    items: [{ product_id: null, name: "Unga", unit: "pc", factor: 1, qty: 1, price: total, line_total: total }],
    subtotal: total, vat_rate: 0, vat_amount: 0, total, ...extra,
  }) as Record<string, unknown> & { id: string };
  return { ...row, receipt_token: (extra.receipt_token as string | undefined) ?? receiptToken(business, row.id) };
};
const paid = (business: string, saleId: string, amount: number) =>
  record(business, { direction: "in", customer_id: null, supplier_id: null, sale_id: saleId, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: Date.now() }) as Record<string, unknown> & { id: string };

async function write(who: SupabaseClient, table: string, ...rows: Record<string, unknown>[]): Promise<string | null> {
  const { error } = await who.from(table).upsert(rows);
  return error ? error.message : null;
}

type Receipt = { business: { name: string }; sale: { total: number; number: string }; paid_with_sale: number } | null;
async function receipt(token: string): Promise<{ shop: string; total: number; paid: number } | null> {
  const { data, error } = await anonClient().rpc("get_receipt", { p_token: token });
  expect(error).toBeNull();
  const r = data as Receipt;
  return r && { shop: r.business.name, total: Number(r.sale.total), paid: Number(r.paid_with_sale) };
}

async function storedSale(business: string, id: string): Promise<{ receipt_token: string; total: string } | undefined> {
  return (await sql<{ receipt_token: string; total: string }>("SELECT receipt_token, total FROM public.sales WHERE business_id = $1 AND id = $2", [business, id]))[0];
}

/** The shop's unsent sale of 400, paid in full, on its phone. */
async function unsentSale(): Promise<{ id: string; receipt_token: string }> {
  const s = sale(shop, 400);
  await edit(phone.db, "payments", paid(shop, s.id, 400));
  await edit(phone.db, "sales", s);
  return s;
}

beforeAll(async () => {
  [owner, stranger] = await Promise.all([signedIn("ro-owner"), signedIn("ro-stranger")]);
  shop = await newBusiness(owner.client, "Duka la Mama");
  strangerShop = await newBusiness(stranger.client, "Duka la Jirani");
  phone = await device(owner.client, owner.userId, shop);
  await syncDatabase(phone.remote, shop, phone.db);
});

describe("a receipt link written first by a stranger", () => {
  it("into a sale of their own: the shop's sale and payment are stored, and the link shows the shop's figures", async () => {
    const mine = await unsentSale();
    const theirs = sale(strangerShop, 1000, { receipt_token: mine.receipt_token });
    expect(await write(stranger.client, "payments", paid(strangerShop, theirs.id, 1000))).toBeNull();
    expect(await write(stranger.client, "sales", theirs)).toBeNull();
    // Stored, but under a token of its own: the link was never the stranger's to take.
    expect((await storedSale(strangerShop, theirs.id))?.receipt_token).toBe(receiptToken(strangerShop, theirs.id));
    expect(await receipt(mine.receipt_token)).toBeNull();

    const result = await syncDatabase(phone.remote, shop, phone.db);
    expect(result.failed).toEqual([]);
    expect(await phone.db.outbox.count()).toBe(0);
    expect(await storedSale(shop, mine.id)).toMatchObject({ receipt_token: mine.receipt_token, total: "400" });
    expect(await sql("SELECT amount FROM public.payments WHERE business_id = $1 AND sale_id = $2", [shop, mine.id])).toEqual([{ amount: "400" }]);
    expect(await receipt(mine.receipt_token)).toEqual({ shop: "Duka la Mama", total: 400, paid: 400 });

    // Written again afterwards, the stranger's sale takes nothing: a held link is refused.
    expect(await write(stranger.client, "sales", sale(strangerShop, 1000, { receipt_token: mine.receipt_token }))).toBe("receipt_token_taken");
    expect(await receipt(mine.receipt_token)).toEqual({ shop: "Duka la Mama", total: 400, paid: 400 });
    expect(await refusals(phone.db)).toEqual([]);
  });

  it("into a copy of the sale's id in another business: the link still shows the shop's sale, before and after", async () => {
    const mine = await unsentSale();
    const copy = { ...sale(strangerShop, 1000), id: mine.id, receipt_token: mine.receipt_token };
    expect(await write(stranger.client, "payments", paid(strangerShop, mine.id, 1000))).toBeNull();
    expect(await write(stranger.client, "sales", copy)).toBeNull();
    expect(await receipt(mine.receipt_token)).toBeNull();

    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
    expect(await storedSale(shop, mine.id)).toMatchObject({ receipt_token: mine.receipt_token, total: "400" });
    expect(await receipt(mine.receipt_token)).toEqual({ shop: "Duka la Mama", total: 400, paid: 400 });

    // Another copy written last, in a second business of the stranger's, changes nothing either.
    const second = await newBusiness(stranger.client, "Duka la Jirani Two");
    expect(await write(stranger.client, "sales", { ...copy, business_id: second, total: 5, updated_at: Date.now() + 10 })).toBeNull();
    expect(await write(stranger.client, "sales", { ...copy, total: 5, updated_at: Date.now() + 10 })).toBeNull();
    expect(await receipt(mine.receipt_token)).toEqual({ shop: "Duka la Mama", total: 400, paid: 400 });
  });
});

describe("receipt tokens", () => {
  it("are made by the backend as the phone makes them", async () => {
    for (let i = 0; i < 5; i++) {
      const [b, s] = [randomUUID(), randomUUID()];
      expect((await sql<{ t: string }>("SELECT app_private.receipt_token_for($1, $2) AS t", [b, s]))[0].t).toBe(receiptToken(b, s));
    }
  });

  it("already shared stay the link of the sale that held them; nobody else's sale or copy takes them", async () => {
    const old = sale(shop, 250);
    const legacy = `Legacy${randomUUID().replace(/-/g, "").slice(0, 14)}`;
    await sql("INSERT INTO app_private.receipt_tokens (token, sale_id, business_id, claimed_ms) VALUES ($1, $2, $3, 0)", [legacy, old.id, shop]);
    expect(await write(owner.client, "sales", { ...old, receipt_token: legacy })).toBeNull();
    expect(await receipt(legacy)).toEqual({ shop: "Duka la Mama", total: 250, paid: 0 });
    expect(await write(stranger.client, "sales", sale(strangerShop, 9, { receipt_token: legacy }))).toBe("receipt_token_taken");
    expect(await write(stranger.client, "sales", { ...old, business_id: strangerShop, total: 9 })).toBeNull();
    expect((await storedSale(strangerShop, old.id))?.receipt_token).toBe(receiptToken(strangerShop, old.id));
    expect(await receipt(legacy)).toEqual({ shop: "Duka la Mama", total: 250, paid: 0 });
  });

  it("made by an older app are replaced by the sale's own, which the phone takes with its pull", async () => {
    const random = `Older${randomUUID().replace(/-/g, "").slice(0, 15)}`;
    const s = { ...sale(shop, 120), receipt_token: random };
    await edit(phone.db, "sales", s);
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
    const own = receiptToken(shop, s.id);
    expect((await storedSale(shop, s.id))?.receipt_token).toBe(own);
    expect((await phone.db.sales.get(s.id))?.receipt_token).toBe(own);
    expect([await receipt(random), (await receipt(own))?.total]).toEqual([null, 120]);
  });

  it("answer nothing when unknown, too short or empty", async () => {
    for (const token of [receiptToken(shop, randomUUID()), "abc", ""]) expect(await receipt(token)).toBeNull();
  });
});

describe("a phone's sale whose token another sale holds", () => {
  it("is given its own token and lands in the same push, its payment with it", async () => {
    const other = sale(shop, 80);
    expect(await write(owner.client, "sales", other)).toBeNull();
    const s = { ...sale(shop, 300), receipt_token: other.receipt_token };
    await edit(phone.db, "payments", paid(shop, s.id, 300));
    await edit(phone.db, "sales", s);
    const result = await syncDatabase(phone.remote, shop, phone.db);
    expect(result.failed).toEqual([]);
    const own = receiptToken(shop, s.id);
    expect([(await phone.db.sales.get(s.id))?.receipt_token, (await storedSale(shop, s.id))?.receipt_token]).toEqual([own, own]);
    expect(await receipt(own)).toEqual({ shop: "Duka la Mama", total: 300, paid: 300 });
    expect((await receipt(other.receipt_token))?.total).toBe(80);
    expect([await phone.db.outbox.count(), await refusals(phone.db)]).toEqual([0, []]);
  });
});
