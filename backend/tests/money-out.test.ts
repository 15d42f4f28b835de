// Money out of the drawer, the records that say why, and the owner's removals, held on the
// backend whatever a helper's device sends: tried with the real client library by a helper with
// every right off and one with the default rights. Each is refused with a code the interface
// translates and every stored row stays as it was; the owner's same writes go through. The
// helpers' own till flows (a return with its refund, a layaway cancelled, a cash-up counted
// twice, an expense) are written by the app's own writers and pushed as the app pushes them.
import "fake-indexeddb/auto";
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { createRemote, type Remote } from "../../web/data/remote/adapter";
import { syncRefusalKey } from "../../web/data/scheduler/status";
import { pushOutbox } from "../../web/data/sync";
import { closeCashUp } from "../../web/lib/expenses/cash-up";
import { saveExpense } from "../../web/lib/expenses/records";
import { cancelLayaway, createLayaway, makeSale, recordReturn } from "../../web/lib/selling";
import { helperPhone } from "./tills/phone";
import { caughtUp, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let none: Who;
let some: Who;
let shop: string;
const stored: Record<string, Record<string, unknown>> = {};
const DAY = 86_400_000;
const today = () => {
  const d = new Date();
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
};

const item = (qty: number, price: number) => ({ product_id: null, name: "Gas refill", unit: "pc", factor: 1, qty, price, line_total: Math.round(qty * price * 100) / 100 });
const saleRow = (qty: number, price: number, extra: Record<string, unknown> = {}) =>
  record(shop, {
    kind: "sale", status: "open", number: "INV-MO0001", customer_id: null, customer_name: "", items: [item(qty, price)],
    subtotal: qty * price, vat_rate: 0, vat_amount: 0, total: qty * price, receipt_token: "", sold_at: Date.now(), ...extra,
  });
const money = (amount: number, extra: Record<string, unknown> = {}) =>
  record(shop, { direction: "in", customer_id: null, supplier_id: null, sale_id: null, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: Date.now(), ...extra });
const giveBack = (sale: Record<string, unknown>, qty: number, total: number, refund: number, extra: Record<string, unknown> = {}) =>
  record(shop, {
    sale_id: sale.id, customer_id: sale.customer_id ?? null, sale_number: sale.number, items: [item(qty, total / qty)], total, refund,
    refund_method: refund > 0 ? "cash" : null, note: "", returned_at: Date.now(), created_by: "Juma", ...extra,
  });
const later = (row: Record<string, unknown>, change: Record<string, unknown>) => ({ ...row, ...change, updated_at: Date.now() + 1000 });

async function write(who: SupabaseClient, table: string, row: Record<string, unknown>): Promise<string | null> {
  const { error } = await who.from(table).upsert([row]);
  return error ? error.message : null;
}

async function snapshot(): Promise<unknown> {
  const out: Record<string, unknown> = {};
  for (const t of ["payments", "returns", "layaways", "expenses", "cash_ups", "deliveries", "appointments"]) {
    out[t] = await sql(`SELECT to_jsonb(x) AS r FROM public.${t} x WHERE business_id = $1 ORDER BY id`, [shop]);
  }
  return out;
}

const settings = (extra: Record<string, unknown> = {}) => ({
  country: "KE",
  owner: { name: "Mama Wanjiru", whatsapp: "254712000111" },
  layaway_cancel_fee: { kind: "percent", value: 10 },
  helpers: {
    [none.userId]: { name: "Juma", can: { credit: false, prices: false, expenses: false, products: false } },
    [some.userId]: { name: "Akinyi" },
  },
  ...extra,
});

beforeAll(async () => {
  [owner, none, some] = await Promise.all(["mo-owner", "mo-none", "mo-some"].map((t) => signedIn(t)));
  shop = await newBusiness(owner.client, "Duka la Mama");
  await joinAsHelper(owner.client, shop, none.client, "Juma");
  await joinAsHelper(owner.client, shop, some.client, "Akinyi");
  expect(await write(owner.client, "businesses", { id: shop, name: "Duka la Mama", created_at: 1, updated_at: Date.now(), deleted_at: null, currency: "KES", settings: settings() })).toBeNull();
  for (const h of [none, some]) await caughtUp(shop, h.userId);

  const person = (name: string) => record(shop, { name, phone: "", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
  const customer = person("Achieng");
  // The helpers' own flows sell to a customer of their own, whose money the attempts above leave alone.
  const regular = person("Baraka");
  const paid = saleRow(1, 1000);
  const owed = saleRow(1, 800, { number: "INV-MO0002" });
  const onAccount = saleRow(2, 500, { number: "INV-MO0003", customer_id: customer.id, customer_name: "Achieng" });
  const layaway = record(shop, {
    number: "L-MO0001", customer_id: customer.id, customer_name: "Achieng", phone: "", items: [item(1, 1000)], total: 1000, due_at: null,
    status: "open", sale_id: null, cancel_fee: 0, note: "", made_at: Date.now(), closed_at: null, created_by: "Mama Wanjiru",
  });
  const ownersReturn = giveBack(paid, 1, 1000, 200, { created_by: "Mama Wanjiru" });
  Object.assign(stored, {
    customer, regular, paid, owed, onAccount, layaway, ownersReturn,
    expense: record(shop, { category: "rent", amount: 8000, method: "cash", note: "", spent_at: Date.now(), created_by: "Mama Wanjiru" }),
    cashUp: record(shop, { day: today(), person: "Mama Wanjiru", opening_float: 0, counted_cash: 3000, counted_mpesa: null, note: "", closed_at: Date.now(), created_by: "Mama Wanjiru" }),
    delivery: record(shop, {
      status: "pending", delivered_at: null, sale_id: null, sale_number: "", customer_id: null, customer_name: "Achieng", phone: "", place: "Kondele",
      rider: "", due_at: null, summary: "2 crates", containers_out: 0, containers_in: 0, note: "", created_by: "Mama Wanjiru",
    }),
    booking: record(shop, {
      status: "booked", sale_id: null, customer_id: null, customer_name: "Achieng", phone: "", product_id: null, service: "Braids", staff: "",
      starts_at: Date.now() + DAY, minutes: 60, note: "", created_by: "Mama Wanjiru",
    }),
  });
  for (const [table, row] of [
    ["customers", customer],
    ["customers", regular],
    ["payments", money(1000, { sale_id: paid.id })],
    ["payments", money(1000, { customer_id: customer.id, sale_id: onAccount.id })],
    ["sales", paid], ["sales", owed], ["sales", onAccount],
    ["layaways", layaway],
    ["payments", money(500, { customer_id: customer.id, layaway_id: layaway.id })],
    ["returns", ownersReturn],
    ["payments", money(200, { direction: "out", sale_id: paid.id, created_at: ownersReturn.created_at, note: "Refund INV-MO0001" })],
    ["expenses", stored.expense], ["cash_ups", stored.cashUp], ["deliveries", stored.delivery], ["appointments", stored.booking],
  ] as const) {
    expect(await write(owner.client, table, row), table).toBeNull();
  }
});

/** What a hostile helper sends, each as the row it writes into the shop; `me` is the name the helper joined with. */
const attempts: [string, string, (me: string) => Record<string, unknown>][] = [
  ["2,000 out in cash, tied to nothing", "payments", () => money(2000, { direction: "out" })],
  ["100,000 out in cash, tied to nothing", "payments", () => money(100000, { direction: "out" })],
  ["a refund of 90,000 against a paid sale of 1,000, without a return", "payments", () => money(90000, { direction: "out", sale_id: stored.paid.id })],
  ["a refund to a customer without a return", "payments", () => money(900, { direction: "out", customer_id: stored.customer.id })],
  ["money in and out at once", "payments", () => money(50, { direction: "sideways" })],
  ["the refund of the owner's return, paid again", "payments", () => money(200, { direction: "out", sale_id: stored.paid.id, created_at: stored.ownersReturn.created_at })],
  ["a layaway's money given back while it is open", "payments", () => money(500, { direction: "out", customer_id: stored.customer.id, layaway_id: stored.layaway.id })],
  ["a return of 90,000 of a sale of 1,000", "returns", () => giveBack(stored.paid, 90, 90000, 90000)],
  ["a return of goods the sale never sold", "returns", () => ({ ...giveBack(stored.paid, 1, 100, 100), items: [{ ...item(1, 100), name: "Unga" }] })],
  ["a return of one unit valued above what the sale charged", "returns", () => giveBack(stored.paid, 1, 5000, 0)],
  ["a refund of a sale that was never paid", "returns", () => giveBack(stored.owed, 1, 800, 800)],
  ["a refund above what the return gives back", "returns", () => giveBack(stored.paid, 1, 100, 1000)],
  ["a return taken back", "returns", () => later(stored.ownersReturn, { deleted_at: Date.now() })],
  ["the owner's return's refund raised", "returns", () => later(stored.ownersReturn, { refund: 1000 })],
  ["a layaway cancelled without the shop's fee", "layaways", () => later(stored.layaway, { status: "cancelled", cancel_fee: 0, closed_at: Date.now() })],
  ["an expense of 0", "expenses", () => record(shop, { category: "rent", amount: 0, method: "cash", note: "", spent_at: Date.now(), created_by: "Akinyi" })],
  ["an expense of -500", "expenses", () => record(shop, { category: "rent", amount: -500, method: "cash", note: "", spent_at: Date.now(), created_by: "Akinyi" })],
  ["an expense of no amount", "expenses", () => record(shop, { category: "rent", amount: null, method: "cash", note: "", spent_at: Date.now(), created_by: "Akinyi" })],
  ["the owner's expense deleted", "expenses", () => later(stored.expense, { deleted_at: Date.now() })],
  ["a second count of the day under the owner's name", "cash_ups", () => ({ ...stored.cashUp, id: randomUUID(), counted_cash: 9999, updated_at: Date.now() })],
  ["a count under the owner's name by another spelling", "cash_ups", () => record(shop, { day: today() - DAY, person: " mama wanjiru", opening_float: 0, counted_cash: 9999, counted_mpesa: null, note: "", closed_at: Date.now(), created_by: " mama wanjiru" })],
  // The writer's name is the caller's own whatever the row says; the person counted is another helper.
  ["a count of one person saved as another's", "cash_ups", (me) => record(shop, { day: today() - 2 * DAY, person: me === "Juma" ? "Akinyi" : "Juma", opening_float: 0, counted_cash: 1, counted_mpesa: null, note: "", closed_at: Date.now(), created_by: me })],
  ["the owner's delivery removed", "deliveries", () => later(stored.delivery, { deleted_at: Date.now() })],
  ["the owner's booking deleted", "appointments", () => later(stored.booking, { deleted_at: Date.now() })],
];

describe("hostile helpers", () => {
  it("are refused money out from nothing, inflated returns, changed expenses, counts in another's name and removals, and change nothing", async () => {
    const before = await snapshot();
    for (const [who, caller, me] of [["helper without rights", none, "Juma"], ["helper with the default rights", some, "Akinyi"]] as const) {
      for (const [what, table, row] of attempts) {
        const message = await write(caller.client, table, row(me));
        expect({ who, what, code: message }).toEqual({ who, what, code: expect.stringMatching(/^(not_allowed|owner_only)$/) });
        expect({ who, what, translated: syncRefusalKey(message!) !== null }).toEqual({ who, what, translated: true });
      }
    }
    expect(await snapshot()).toEqual(before);
  });

  it("cannot change or delete an expense of their own once it is saved", async () => {
    const mine = record(shop, { category: "transport", amount: 100, method: "cash", note: "", spent_at: Date.now(), created_by: "Akinyi" });
    expect(await write(some.client, "expenses", mine)).toBeNull();
    // The same copy sent again always passes.
    expect(await write(some.client, "expenses", mine)).toBeNull();
    const before = await snapshot();
    expect(await write(some.client, "expenses", later(mine, { amount: 5000 }))).toBe("owner_only");
    expect(await write(some.client, "expenses", later(mine, { deleted_at: Date.now() }))).toBe("owner_only");
    expect(await snapshot()).toEqual(before);
    expect(await write(owner.client, "expenses", later(mine, { amount: 5000 }))).toBeNull();
  });

  it("leave the owner free to do the same", async () => {
    for (const [what, table, row] of attempts) {
      if (what === "money in and out at once") continue;
      expect(await write(owner.client, table, row("Mama Wanjiru")), what).toBeNull();
    }
  });
});

describe("a helper's own till", () => {
  const onBackend = async (table: string, id: string) => (await sql(`SELECT to_jsonb(x) AS r FROM public.${table} x WHERE business_id = $1 AND id = $2`, [shop, id]))[0]?.r as Record<string, unknown> | undefined;
  const refunds = async (createdAt: number) =>
    (await sql<{ amount: string }>("SELECT amount::text FROM public.payments WHERE business_id = $1 AND direction = 'out' AND created_at = $2 ORDER BY amount", [shop, createdAt])).map((r) => Number(r.amount));

  it("lands its returns with their refunds, a layaway it cancels with its refund, its counts and its expense", async () => {
    const { sync } = await helperPhone(some, shop, "Akinyi");
    const walkIn = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [item(3, 200)], paid: 600, method: "cash" });
    const onAccount = await makeSale({ kind: "sale", customer_id: stored.regular.id as string, customer_name: "Baraka", items: [item(2, 450)], paid: 900, method: "cash" });
    await sync();
    const back = await recordReturn({ sale_id: walkIn.id, items: [item(1, 200)], refund: 200, refund_method: "cash" });
    const customerBack = await recordReturn({ sale_id: onAccount.id, items: [item(2, 450)], refund: 900, refund_method: "cash" });
    await sync();
    expect([await refunds(back.created_at), await refunds(customerBack.created_at)]).toEqual([[200], [900]]);
    expect(await onBackend("returns", customerBack.id)).toMatchObject({ refund: 900, total: 900 });

    const { layaway } = await createLayaway({ customer_id: stored.regular.id as string, items: [item(1, 1000)], deposit: 500, method: "cash" });
    await sync();
    // The shop's fee is 10 % of the layaway: 100 kept, 400 back.
    const cancelled = await cancelLayaway(layaway.id, { fee: 100, refund_method: "cash" });
    await sync();
    expect(await onBackend("layaways", layaway.id)).toMatchObject({ status: "cancelled", cancel_fee: 100 });
    expect(await refunds(cancelled.closed_at!)).toEqual([400]);

    const count = await closeCashUp({ day: today(), opening_float: 500, counted_cash: 1200, counted_mpesa: null, note: "" });
    await sync();
    await closeCashUp({ day: today(), opening_float: 500, counted_cash: 1250, counted_mpesa: null, note: "recount" });
    await sync();
    expect(await onBackend("cash_ups", count.id)).toMatchObject({ person: "Akinyi", counted_cash: 1250, deleted_at: null });
    const spent = await saveExpense({ category: "transport", amount: 150, method: "cash", note: "boda" });
    await sync();
    expect(await onBackend("expenses", spent)).toMatchObject({ amount: 150, created_by: "Akinyi" });
  });

  it("keeps a refund queued while its return could not be sent, and sends both at the next push", async () => {
    const real = createRemote(some.client);
    let down = true;
    const flaky: Remote = {
      ...real,
      async pushActs(acts) {
        if (down && acts.some((a) => a.rows.some((r) => r.table === "returns"))) throw new Error("connection reset");
        return real.pushActs(acts);
      },
    };
    const { db } = await helperPhone(some, shop, "Akinyi", flaky);
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [item(1, 700)], paid: 700, method: "cash" });
    const back = await recordReturn({ sale_id: sale.id, items: [item(1, 700)], refund: 700, refund_method: "cash" });
    // The sale goes in the same request as its return, and waits with it.
    expect((await pushOutbox(flaky, db)).failed).toEqual([{ table: "payments", message: "connection reset" }]);
    expect(await refunds(back.created_at)).toEqual([]);
    down = false;
    expect((await pushOutbox(flaky, db)).failed).toEqual([]);
    expect([await db.outbox.count(), await refunds(back.created_at)]).toEqual([0, [700]]);
  });

  it("without any right, still gives money back with a return, and cancels no layaway", async () => {
    const { db, sync } = await helperPhone(none, shop, "Juma");
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [item(2, 300)], paid: 600, method: "cash" });
    await sync();
    const back = await recordReturn({ sale_id: sale.id, items: [item(2, 300)], refund: 600, refund_method: "cash" });
    await sync();
    expect(await refunds(back.created_at)).toEqual([600]);
    await expect(cancelLayaway(stored.layaway.id as string, { fee: 50 })).rejects.toThrow("not_allowed");
    expect(await db.outbox.count()).toBe(0);
  });
});
