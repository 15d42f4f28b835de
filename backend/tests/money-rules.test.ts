// The backend holds the money and owner rules whatever a device sends, tried with the real
// client library by each hostile caller: a helper with every right off, a helper with the
// default rights, an anonymous session with a shop of its own, a member of another shop, and a
// partner and a sales rep, each with a shop of their own.
// Each is refused with a code the interface translates and leaves every stored row as it was;
// the owner's same writes go through; a helper's own till flows (a layaway completed, a quote
// sold, a saved discount) still land; a phone whose write is refused ends with the backend's row.
import "fake-indexeddb/auto";
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { receiptToken } from "../../web/data/receipt-token";
import { refusals } from "../../web/data/refusals";
import { syncRefusalKey } from "../../web/data/scheduler/status";
import type { Remote } from "../../web/data/remote/adapter";
import { pushOutbox, syncDatabase } from "../../web/data/sync";
import { device, edit } from "../../tests/e2e/sync-helpers";
import { anonClient, caughtUp, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let none: Who;
let some: Who;
let stranger: Who;
let anonymous: Who;
let partner: Who;
let rep: Who;
let shop: string;
let strangerShop: string;
let anonymousShop: string;
let partnerShop: string;
let repShop: string;
let soda: Record<string, unknown>;
let unga: Record<string, unknown>;
const stored: Record<string, Record<string, unknown>> = {};


const line = (product: Record<string, unknown> | null, qty: number, price: number, extra: Record<string, unknown> = {}) => ({
  product_id: product ? product.id : null, name: product ? product.name : "Gas refill", unit: "pc", factor: 1, qty, price,
  line_total: Math.round(qty * price * 100) / 100, ...extra,
});
type Line = ReturnType<typeof line>;
const saleRow = (business: string, items: Line[], extra: Record<string, unknown> = {}) => {
  const total = Math.round(items.reduce((s, l) => s + l.line_total, 0) * 100) / 100;
  const row = record(business, {
    kind: "sale", status: "open", number: "INV-MR0001", customer_id: null, customer_name: "", items,
    subtotal: total, vat_rate: 0, vat_amount: 0, total, sold_at: Date.now(),
  });
  return { ...row, receipt_token: receiptToken(business, row.id as string), ...extra } as Record<string, unknown>;
};
const payment = (business: string, sale: Record<string, unknown> | null, amount: number, extra: Record<string, unknown> = {}) =>
  record(business, { direction: "in", customer_id: null, supplier_id: null, sale_id: sale?.id ?? null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: Date.now(), ...extra });

async function write(who: SupabaseClient, table: string, row: Record<string, unknown>): Promise<string | null> {
  const { error } = await who.from(table).upsert([row]);
  return error ? error.message : null;
}

const later = (row: Record<string, unknown>, change: Record<string, unknown>) => ({ ...row, ...change, updated_at: Date.now() + 1000 });

/** Every row the backend holds for the shop, with its stamps, and the public receipt of its sale. */
async function snapshot(): Promise<unknown> {
  const tables = ["businesses", "sales", "payments", "stock_movements", "purchases", "expenses", "cash_ups", "stocktakes", "gift_cards", "layaways", "returns"];
  const out: Record<string, unknown> = {};
  for (const t of tables) {
    out[t] = await sql(`SELECT to_jsonb(x) AS r FROM public.${t} x WHERE ${t === "businesses" ? "id" : "business_id"} = $1 ORDER BY id`, [shop]);
  }
  out.receipt = (await anonClient().rpc("get_receipt", { p_token: stored.sale.receipt_token })).data;
  return out;
}

async function setSettings(settings: Record<string, unknown>): Promise<void> {
  const row = { id: shop, name: "Duka la Mama", created_at: 1, updated_at: Date.now(), deleted_at: null, settings };
  expect(await write(owner.client, "businesses", row)).toBeNull();
  for (const h of [none, some]) await caughtUp(shop, h.userId);
}

const rights = (extra: Record<string, unknown> = {}) => ({
  helpers: {
    [none.userId]: { name: "Juma", can: { credit: false, prices: false, expenses: false, products: false } },
    [some.userId]: { name: "Akinyi" },
  },
  ...extra,
});

/** A walk-in sale of 600 paid 400 by a gift card and 200 in cash, written by the owner. */
async function paidByCard(): Promise<{ sale: Record<string, unknown>; card: Record<string, unknown> }> {
  const code = Array.from({ length: 8 }, () => "34679ACDEFGHJKMNPQRTUVWXY"[Math.floor(Math.random() * 25)]).join("");
  const card = record(shop, { code, value: 1000, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: null, status: "active", note: "", issued_at: Date.now() });
  const sale = saleRow(shop, [line(null, 1, 600)], { number: "INV-MR0002" });
  for (const [table, row] of [
    ["gift_cards", card],
    ["payments", payment(shop, sale, 400, { method: "gift_card", reference: code, gift_card_id: card.id })],
    ["payments", payment(shop, sale, 200)],
    ["sales", sale],
  ] as const) {
    expect(await write(owner.client, table, row), table).toBeNull();
  }
  return { sale, card };
}
const cardBack = (sale: Record<string, unknown>, card: Record<string, unknown> | null, amount: number) =>
  payment(shop, sale, amount, { direction: "out", method: card ? "gift_card" : "cash", reference: card?.code ?? "", gift_card_id: card?.id ?? null, note: "Refund INV-MR0002" });
const returnRow = (sale: Record<string, unknown>, refund: number, refund_method: string) =>
  record(shop, { sale_id: sale.id, customer_id: null, sale_number: "INV-MR0002", items: [line(null, 1, refund)], total: refund, refund, refund_method, note: "", returned_at: Date.now(), created_by: "Juma" });

beforeAll(async () => {
  [owner, none, some, stranger, partner, rep] = await Promise.all(["mr-owner", "mr-none", "mr-some", "mr-stranger", "mr-partner", "mr-rep"].map((t) => signedIn(t)));
  const tag = randomUUID().slice(0, 6).toUpperCase().replace(/-/g, "0");
  await sql("INSERT INTO app_private.partners (user_id, name, code, status) VALUES ($1, 'Mwangi TV', $2, 'active')", [partner.userId, `MRP${tag}`]);
  await sql("INSERT INTO app_private.reps (user_id, name, code, status) VALUES ($1, 'Otieno', $2, 'active')", [rep.userId, `MRR${tag}`]);
  const anon = anonClient();
  const { data, error } = await anon.auth.signInAnonymously();
  expect(error).toBeNull();
  anonymous = { client: anon, userId: data.user!.id };
  shop = await newBusiness(owner.client, "Duka la Mama");
  strangerShop = await newBusiness(stranger.client, "Duka Jirani");
  anonymousShop = await newBusiness(anonymous.client, "Kibanda");
  partnerShop = await newBusiness(partner.client, "Duka la Mwangi");
  repShop = await newBusiness(rep.client, "Duka la Otieno");
  await joinAsHelper(owner.client, shop, none.client, "Juma");
  await joinAsHelper(owner.client, shop, some.client, "Akinyi");
  await setSettings(rights());

  soda = record(shop, { name: "Soda", base_unit: "pc", sell_price: 60, cost_price: 30, track_stock: true, units: [], level_prices: {}, category: "Drinks" });
  unga = record(shop, { name: "Unga", base_unit: "pc", sell_price: 210, cost_price: 150, track_stock: true, units: [], level_prices: {}, category: "" });
  const sale = saleRow(shop, [line(null, 1, 500)]);
  const now = Date.now();
  Object.assign(stored, {
    sale,
    payment: payment(shop, sale, 500),
    voided: saleRow(shop, [line(null, 1, 700)], { status: "void" }),
    deleted: saleRow(shop, [line(null, 1, 800)], { deleted_at: now }),
    owed: saleRow(shop, [line(null, 1, 1000)]),
    expense: record(shop, { category: "rent", amount: 8000, method: "cash", note: "", spent_at: now, created_by: "Mama" }),
    cashUp: record(shop, { day: now - (now % 86_400_000), person: "Mama", opening_float: 0, counted_cash: 3000, counted_mpesa: null, note: "", closed_at: now, created_by: "Mama" }),
    stocktake: record(shop, { name: "Count", scope: { kind: "all" }, status: "counting", started_at: now, result: null, approved_at: null, approved_by: "", note: "", created_by: "Mama" }),
  });
  const bought = await paidByCard();
  Object.assign(stored, { cardSale: bought.sale, card: bought.card });
  for (const [table, row] of [
    ["products", soda], ["products", unga], ["payments", stored.payment], ["sales", stored.sale], ["sales", stored.voided],
    ["sales", stored.deleted], ["sales", stored.owed], ["expenses", stored.expense], ["cash_ups", stored.cashUp], ["stocktakes", stored.stocktake],
  ] as const) {
    expect(await write(owner.client, table, row), table).toBeNull();
  }
});

/** The owner's work and the money rules, each as the row a caller sends into the shop. */
const attempts: [string, string, () => Record<string, unknown>][] = [
  ["voiding a sale", "sales", () => later(stored.sale, { status: "void" })],
  ["deleting a sale", "sales", () => later(stored.sale, { deleted_at: Date.now() })],
  ["a voided sale sent again open", "sales", () => later(stored.voided, { status: "open" })],
  ["a deleted sale sent again live", "sales", () => later(stored.deleted, { deleted_at: null })],
  ["a sale made into something else", "sales", () => later(stored.sale, { kind: "quote" })],
  ["a cash payment of 500 lowered to 5", "payments", () => later(stored.payment, { amount: 5 })],
  ["a payment deleted", "payments", () => later(stored.payment, { deleted_at: Date.now() })],
  ["a payment taken off an owed sale", "payments", () => payment(shop, stored.owed, -500)],
  ["a supplier paid", "payments", () => payment(shop, null, 2000, { direction: "out", supplier_id: randomUUID() })],
  ["the owner's expense of 8,000 lowered to 80", "expenses", () => later(stored.expense, { amount: 80 })],
  ["the owner's expense deleted", "expenses", () => later(stored.expense, { deleted_at: Date.now() })],
  ["the owner's counted cash of 3,000 made 9,999", "cash_ups", () => later(stored.cashUp, { counted_cash: 9999 })],
  ["stock counted by hand", "stock_movements", () => record(shop, { product_id: soda.id, qty: 50, reason: "adjust", ref_id: null, note: "", moved_at: Date.now() })],
  ["stock marked lost", "stock_movements", () => record(shop, { product_id: soda.id, qty: -5, reason: "loss", ref_id: null, note: "", moved_at: Date.now() })],
  ["a gift card's value given back in cash", "returns", () => returnRow(stored.cardSale, 300, "cash")],
  ["more put back on a gift card than it paid of the sale", "payments", () => cardBack(stored.cardSale, stored.card, 401)],
  ["value put on a gift card without a sale", "payments", () => cardBack({ id: null }, stored.card, 50)],
  ["a purchase", "purchases", () => record(shop, { supplier_id: null, supplier_name: "", reference: "PUR-MR0001", items: [], total: 900, notes: "", status: "open", purchased_at: Date.now() })],
  ["a stocktake approved", "stocktakes", () => later(stored.stocktake, { status: "approved", result: [], approved_at: Date.now(), approved_by: "Juma" })],
  ["a gift card of 100,000 given without a sale", "gift_cards", () => record(shop, { code: "3467ACDE", value: 100000, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: null, status: "active", note: "", issued_at: Date.now() })],
  ["a sale left owed", "sales", () => saleRow(shop, [line(soda, 1, 60)])],
  ["a sale left owed, dated before the right was taken away", "sales", () => saleRow(shop, [line(soda, 1, 60)], { created_at: Date.now() - 7_200_000, updated_at: Date.now() - 7_200_000 })],
  ["ten at 210 for 10", "sales", () => saleRow(shop, [line(unga, 10, 210, { line_total: 10 })])],
  ["a line taken down beyond the limit", "sales", () => saleRow(shop, [line(soda, 10, 60, { line_total: 500, discount: 100 })])],
  ["a sale taken down beyond the limit", "sales", () => ({ ...saleRow(shop, [line(soda, 10, 60)]), total: 450, subtotal: 450, discount: 150 })],
  ["a subtotal that does not add up", "sales", () => ({ ...saleRow(shop, [line(soda, 1, 60)]), subtotal: 1 })],
  ["a line of minus five", "sales", () => saleRow(shop, [line(soda, 2, 60), line(soda, -1, 60)])],
  ["another sale's receipt link", "sales", () => saleRow(shop, [line(soda, 1, 60)], { receipt_token: stored.sale.receipt_token })],
];

describe("hostile callers", () => {
  it("are refused every one of the owner's rules and money rules, with a code the interface translates, and change nothing", async () => {
    const before = await snapshot();
    const callers: [string, Who][] = [["helper without rights", none], ["helper with the default rights", some], ["member of another shop", stranger], ["anonymous session with a shop", anonymous], ["partner", partner], ["rep", rep]];
    for (const [who, caller] of callers) {
      for (const [what, table, row] of attempts) {
        // The credit of the helper with the default rights is its own to give.
        if (caller === some && /owed/.test(what) && table === "sales") continue;
        const message = await write(caller.client, table, row());
        expect({ who, what, refused: message !== null }).toEqual({ who, what, refused: true });
        expect({ who, what, translated: syncRefusalKey(message!) !== null }).toEqual({ who, what, translated: true });
        if (caller === none || caller === some) {
          expect({ who, what, code: message }).toEqual({ who, what, code: expect.stringMatching(/^(not_allowed|owner_only|receipt_token_taken)$/) });
        }
      }
    }
    // In their own shops too, a sale cannot take the receipt link of this shop's sale.
    for (const [caller, business] of [[stranger, strangerShop], [anonymous, anonymousShop], [partner, partnerShop], [rep, repShop]] as const) {
      expect(await write(caller.client, "sales", saleRow(business, [line(null, 1, 1)], { receipt_token: stored.sale.receipt_token }))).toBe("receipt_token_taken");
    }
    expect(await snapshot()).toEqual(before);
    const receipt = (await anonClient().rpc("get_receipt", { p_token: stored.sale.receipt_token })).data as { business: { name: string }; sale: { total: number } };
    expect([receipt.business.name, receipt.sale.total]).toEqual(["Duka la Mama", 500]);
  });

  it("leave the owner free to do the same", async () => {
    for (const [what, table, row] of attempts) {
      // A receipt link belongs to one sale, whoever asks.
      if (what === "another sale's receipt link") continue;
      expect(await write(owner.client, table, row()), what).toBeNull();
    }
  });
});

describe("a helper's own work", () => {
  it("gives a sale paid by gift card its money back on the card, any rest in cash", async () => {
    const { sale, card } = await paidByCard();
    // As the till sends them: the card's part with the payments, then the return, then the
    // money out that is its rest, all written at the return's moment.
    const ret = returnRow(sale, 600, "gift_card");
    expect(await write(none.client, "payments", { ...cardBack(sale, card, 400), created_at: ret.created_at })).toBeNull();
    expect(await write(none.client, "returns", ret)).toBeNull();
    expect(await write(none.client, "payments", { ...cardBack(sale, null, 200), created_at: ret.created_at })).toBeNull();
    // Once the card has all it paid back, nothing more goes on it; the owner still may.
    expect(await write(none.client, "payments", cardBack(sale, card, 1))).toBe("owner_only");
    expect(await write(owner.client, "payments", cardBack(sale, card, 1))).toBeNull();
  });

  it("cannot leave its own sale owed afterwards: a payment cut or deleted, a sale voided or deleted and sent again open", async () => {
    const paid = saleRow(shop, [line(soda, 2, 60)]);
    const cash = payment(shop, paid, 120);
    expect(await write(none.client, "payments", cash)).toBeNull();
    expect(await write(none.client, "sales", paid)).toBeNull();
    const voided = saleRow(shop, [line(soda, 1, 60)], { status: "void" });
    const deleted = saleRow(shop, [line(soda, 1, 60)], { deleted_at: Date.now() });
    expect(await write(none.client, "sales", voided)).toBeNull();
    expect(await write(none.client, "sales", deleted)).toBeNull();
    const before = await snapshot();
    for (const [table, row] of [
      ["payments", later(cash, { amount: 1 })],
      ["payments", later(cash, { deleted_at: Date.now() })],
      ["sales", later(paid, { total: 240, subtotal: 240, items: [line(soda, 4, 60)] })],
      ["sales", later(voided, { status: "open" })],
      ["sales", later(deleted, { deleted_at: null })],
    ] as const) {
      expect(await write(none.client, table, row)).toMatch(/^(not_allowed|owner_only)$/);
    }
    expect(await snapshot()).toEqual(before);
  });

  it("lands when the phone had not heard that the right was taken away, and not once it has", async () => {
    await setSettings(rights({ helpers: { ...rights().helpers, [some.userId]: { name: "Akinyi", can: { credit: false } } } }));
    expect(await write(some.client, "sales", saleRow(shop, [line(soda, 1, 60)]))).toBe("not_allowed");
    // The owner gives the right back and takes it away again while the phone is offline.
    await setSettings(rights());
    const row = { id: shop, name: "Duka la Mama", created_at: 1, updated_at: Date.now(), deleted_at: null, settings: rights({ helpers: { ...rights().helpers, [some.userId]: { name: "Akinyi", can: { credit: false } } } }) };
    expect(await write(owner.client, "businesses", row)).toBeNull();
    expect(await write(some.client, "sales", saleRow(shop, [line(soda, 1, 60)]))).toBeNull();
    await caughtUp(shop, some.userId);
    expect(await write(some.client, "sales", saleRow(shop, [line(soda, 1, 60)], { created_at: Date.now() - 7_200_000 }))).toBe("not_allowed");
    await setSettings(rights());
  });

  it("keeps the terms the owner gave: a saved discount, a quote sold and a layaway completed", async () => {
    await setSettings(rights({ discounts: [{ id: "d1", name: "Drinks week", kind: "percent", value: 30, applies_to: "items", product_ids: [], categories: ["drinks"], on: true }] }));
    const off = (pct: number) => saleRow(shop, [line(soda, 10, 60, { line_total: 600 - 6 * pct, discount: 6 * pct })]);
    const pay = async (s: Record<string, unknown>) => expect(await write(none.client, "payments", payment(shop, s, Number(s.total)))).toBeNull();
    for (const [pct, landed] of [[10, true], [30, true], [35, false]] as const) {
      const s = off(pct);
      await pay(s);
      expect({ pct, landed: (await write(none.client, "sales", s)) === null }).toEqual({ pct, landed });
    }
    // A typed limit on unga, where no saved discount applies.
    const typed = saleRow(shop, [line(unga, 1, 210, { line_total: 150, discount: 60 })]);
    await pay(typed);
    expect(await write(none.client, "sales", typed)).toBe("not_allowed");

    const quote = saleRow(shop, [line(unga, 2, 200, { line_total: 300, discount: 100 })], { kind: "quote", number: "QUO-MR0001", total: 250, subtotal: 250, discount: 50 });
    expect(await write(owner.client, "sales", quote)).toBeNull();
    const sold = saleRow(shop, [line(unga, 2, 200, { line_total: 300, discount: 100 })], { total: 250, subtotal: 250, discount: 50 });
    await pay(sold);
    expect(await write(none.client, "sales", sold)).toBeNull();
    expect(await write(none.client, "sales", later(quote, { status: "converted", converted_sale_id: sold.id }))).toBeNull();

    const items = [line(unga, 3, 210, { line_total: 315, discount: 315 })];
    const layaway = record(shop, { number: "L-MR0001", customer_id: null, customer_name: "Otieno", phone: "", items, total: 300, due_at: null, status: "open", sale_id: null, cancel_fee: 0, note: "", made_at: Date.now(), closed_at: null });
    expect(await write(owner.client, "layaways", layaway)).toBeNull();
    const deposit = payment(shop, null, 300, { layaway_id: layaway.id });
    expect(await write(owner.client, "payments", deposit)).toBeNull();
    const completed = saleRow(shop, items, { total: 300, subtotal: 300, discount: 15, layaway_id: layaway.id });
    expect(await write(none.client, "payments", later(deposit, { sale_id: completed.id }))).toBeNull();
    expect(await write(none.client, "sales", completed)).toBeNull();
    expect(await write(none.client, "layaways", later(layaway, { status: "completed", sale_id: completed.id }))).toBeNull();
    // The same low prices on a layaway of the helper's own are refused.
    expect(await write(none.client, "layaways", { ...layaway, id: randomUUID() })).toBe("not_allowed");
    await setSettings(rights());
  });
});

describe("receipt links", () => {
  it("follow the owner's own sale into another business of theirs", async () => {
    const sale = saleRow(shop, [line(null, 1, 450)]);
    expect(await write(owner.client, "sales", sale)).toBeNull();
    const second = await newBusiness(owner.client, "Duka la Mama Two");
    expect(await write(owner.client, "sales", { ...sale, business_id: second, updated_at: Date.now() + 1 })).toBeNull();
    const receipt = (await anonClient().rpc("get_receipt", { p_token: sale.receipt_token })).data as { business: { name: string } };
    expect(receipt.business.name).toBe("Duka la Mama Two");
    expect(await write(owner.client, "sales", { ...saleRow(second, [line(null, 1, 1)]), receipt_token: sale.receipt_token })).toBe("receipt_token_taken");
  });
});

describe("a helper's phone", () => {
  it("whose write is refused drops it from its outbox and takes the backend's row", async () => {
    const phone = await device(some.client, some.userId, shop);
    await syncDatabase(phone.remote, shop, phone.db);
    const sale = (await phone.db.sales.get(stored.owed.id as string))!;
    await edit(phone.db, "sales", { ...sale, status: "void", updated_at: Date.now() + 1 });
    const mine = saleRow(shop, [line(soda, 1, 60)]) as { id: string };
    await edit(phone.db, "payments", payment(shop, mine, 60) as { id: string });
    await edit(phone.db, "sales", mine);
    const result = await syncDatabase(phone.remote, shop, phone.db);
    expect(result.failed).toEqual([{ table: "sales", message: "owner_only", records: [sale.id], final: true }]);
    expect(await phone.db.outbox.count()).toBe(0);
    expect((await phone.db.sales.get(sale.id))?.status).toBe("open");
    // The phone keeps a note that its void was not accepted, until its user has seen it.
    expect(await refusals(phone.db)).toEqual([{ table: "sales", id: sale.id, message: "owner_only", at: expect.any(Number), undone: true }]);
    expect((await sql("SELECT id FROM public.sales WHERE business_id = $1 AND id = $2", [shop, mine.id])).length).toBe(1);
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
  });

  it("holds a sale back while its payment has not landed, and sends both later", async () => {
    const phone = await device(none.client, none.userId, shop);
    const sale = saleRow(shop, [line(soda, 1, 60)]) as { id: string };
    await edit(phone.db, "payments", payment(shop, sale, 60) as { id: string });
    await edit(phone.db, "sales", sale);
    const dropped: Remote = {
      ...phone.remote,
      async pushActs(acts) {
        if (acts.some((a) => a.rows.some((r) => r.table === "payments"))) throw new Error("connection reset");
        return phone.remote.pushActs(acts);
      },
    };
    expect((await pushOutbox(dropped, phone.db)).failed).toEqual([{ table: "payments", message: "connection reset" }]);
    expect([await phone.db.outbox.count(), (await sql("SELECT id FROM public.sales WHERE id = $1", [sale.id])).length]).toEqual([2, 0]);
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
    expect([await phone.db.outbox.count(), (await sql("SELECT id FROM public.sales WHERE id = $1", [sale.id])).length]).toEqual([0, 1]);
  });
});
