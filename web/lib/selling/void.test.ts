import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { customerBalances, stockLevels } from "../money";
import { makeSale, recordCustomerPayment, recordReturn, voidSale } from "./index";
import { base, customer, dump, openShop, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
  await seed("stock_movements", [{ ...base("m0", 1), product_id: "p-sugar", qty: 100, reason: "opening", ref_id: "", note: "" }]);
});
afterEach(() => vi.useRealTimers());

const bag = { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 1, price: 7000, line_total: 7000 };
const tray = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 };

async function shopState() {
  const db = currentDb();
  const [sales, payments, returns, movements] = await Promise.all([db.sales.toArray(), db.payments.toArray(), db.returns.toArray(), db.stock_movements.toArray()]);
  const balances = customerBalances(sales as never, payments as never, returns as never);
  return { sugar: stockLevels(movements as never).get("p-sugar"), achieng: balances.customers.get(customer.id) ?? null, totalOwed: balances.totalOwed };
}

describe("voidSale", () => {
  it("takes back stock, money, returns, booking and delivery so that everything ends as before the sale", async () => {
    await seed("appointments", [{ ...base("b1", 1), status: "booked", sale_id: null, service: "Fitting" }]);
    await recordCustomerPayment(customer.id, { amount: 500, method: "cash" });
    const before = await shopState();

    const sale = await makeSale({
      kind: "sale", customer_id: customer.id, customer_name: "Achieng", items: [bag, tray], paid: 7200, method: "cash",
      from_booking_id: "b1", delivery: { place: "Kondele", rider: "Juma", phone: "", due_at: null },
    });
    vi.setSystemTime(T + 1000);
    const ret = await recordReturn({ sale_id: sale.id, items: [bag], refund: 7000, refund_method: "cash", note: "torn" });
    expect(ret.refund).toBe(7000);
    vi.setSystemTime(T + 2000);
    const written = await dump();

    await voidSale(sale.id);
    expect(await shopState()).toEqual(before);

    const after = await dump();
    const V = T + 2000;
    const changed = (table: string) => after[table].filter((row) => row.updated_at === V);
    expect(changed("sales")).toEqual([{ ...written.sales.find((s) => s.id === sale.id), status: "void", updated_at: V }]);
    expect(changed("returns")).toEqual([{ ...written.returns[0], deleted_at: V, updated_at: V }]);
    const salePayment = written.payments.find((p) => p.sale_id === sale.id)!;
    const refund = written.payments.find((p) => p.direction === "out")!;
    expect(changed("payments").sort((a, b) => Number(a.amount) - Number(b.amount))).toEqual([
      { ...refund, deleted_at: V, updated_at: V },
      { ...salePayment, deleted_at: V, updated_at: V },
    ]);
    expect(changed("appointments")).toEqual([expect.objectContaining({ id: "b1", status: "booked", sale_id: null })]);
    expect(changed("deliveries")).toEqual([{ ...written.deliveries[0], deleted_at: V, updated_at: V }]);
    expect(changed("stock_movements").map((m) => [m.reason, m.qty, m.ref_id === ret.id ? "return" : "sale", m.note])).toEqual([
      ["void", -50, "return", sale.number],
      ["void", 50, "sale", sale.number],
    ]);
    const entries = changed("activity_log");
    expect(entries.map((e) => [e.action, e.target_type, e.summary])).toEqual([
      ["return", "return", `Return on ${sale.number} undone (KES 7,000)`],
      ["sale_void", "sale", `Sale ${sale.number} cancelled (KES 7,200)`],
    ]);
    expect(entries[1].details).toEqual({
      number: sale.number, kind: "sale", customer: "Achieng", total: 7200, sold_by: "Wanjiru", before: { status: "open" }, after: { status: "void" },
    });
    // Ten rows written, each with its outbox row; the payment on account was not touched.
    expect(after.outbox!.length - written.outbox!.length).toBe(10);
    expect(after.payments.filter((p) => p.deleted_at == null).map((p) => p.amount)).toEqual([500]);

    // A second void does nothing.
    await voidSale(sale.id);
    expect(await dump()).toEqual(after);
  });

  it("keeps a layaway's deposits on the layaway and opens it again", async () => {
    await seed("layaways", [{ ...base("L1", 1), number: "L-AB0001", status: "completed", sale_id: "s1", closed_at: 5, customer_id: customer.id }]);
    await seed("sales", [{ ...base("s1", 1), kind: "sale", number: "INV-AB0009", status: "open", customer_id: customer.id, items: [bag], total: 7000, sold_at: 1, layaway_id: "L1" }]);
    await seed("payments", [
      { ...base("dep", 1), direction: "in", amount: 4000, customer_id: customer.id, sale_id: "s1", layaway_id: "L1", method: "cash" },
      { ...base("gone", 1), direction: "in", amount: 100, customer_id: customer.id, sale_id: "s1", layaway_id: "L1", method: "cash", deleted_at: 2 },
      { ...base("last", 1), direction: "in", amount: 3000, customer_id: customer.id, sale_id: "s1", layaway_id: null, method: "cash" },
    ]);
    await voidSale("s1");
    const d = await dump();
    expect(d.layaways).toEqual([expect.objectContaining({ id: "L1", status: "open", sale_id: null, closed_at: null, updated_at: T })]);
    expect(d.payments.map((p) => [p.id, p.sale_id, p.deleted_at]).sort()).toEqual([
      ["dep", null, null],
      ["last", "s1", T],
    ]);
  });

  it("voids an unspent gift card with its sale, and refuses once the card was spent", async () => {
    const cardSale = { ...base("gs", 1), kind: "sale", number: "INV-AB0002", status: "open", customer_id: null, total: 1000, sold_at: 1,
      items: [{ product_id: null, name: "Gift card ACDE3467", unit: "", factor: 1, qty: 1, price: 1000, line_total: 1000 }] };
    await seed("sales", [cardSale]);
    await seed("gift_cards", [{ ...base("card", 1), code: "ACDE3467", value: 1000, sale_id: "gs", status: "active", expires_at: null }]);
    await seed("payments", [{ ...base("buy", 1), direction: "in", amount: 1000, sale_id: "gs", method: "cash" }]);
    await seed("payments", [{ ...base("spend", 1), direction: "in", amount: 400, sale_id: "other", gift_card_id: "card", method: "gift_card" }]);

    await expect(voidSale("gs")).rejects.toThrow("gift_card_spent");
    expect(await dump()).toEqual({});

    // The spend is put back (its sale was cancelled): now the card sale can go.
    await currentDb().payments.update("spend", { deleted_at: 3 });
    await voidSale("gs");
    const d = await dump();
    expect(d.gift_cards).toEqual([expect.objectContaining({ id: "card", status: "void", updated_at: T })]);
    expect(d.payments.find((p) => p.id === "buy")).toMatchObject({ deleted_at: T });
    expect(d.sales).toEqual([{ ...cardSale, status: "void", updated_at: T }]);
  });

  it("cancels a quote without touching anything else, and ignores unknown ids", async () => {
    const quote = await makeSale({ kind: "quote", customer_id: null, customer_name: "Otieno", items: [tray] });
    vi.setSystemTime(T + 5);
    await voidSale(quote.id);
    await voidSale("no-such-sale");
    const d = await dump();
    expect(d.sales).toEqual([{ ...quote, status: "void", updated_at: T + 5 }]);
    expect(d.activity_log).toEqual([
      {
        ...base(d.activity_log[0].id as string, T + 5),
        action: "sale_void", target_type: "sale", target_id: quote.id, summary: "Quote QUO-AB0001 cancelled (KES 200)",
        details: { number: "QUO-AB0001", kind: "quote", customer: "Otieno", total: 200, sold_by: "Wanjiru", before: { status: "open" }, after: { status: "void" } },
        at: T + 5, created_by: "Wanjiru",
      },
    ]);
    expect(d.outbox).toEqual([`sales:${quote.id}`, `sales:${quote.id}`, `activity_log:${d.activity_log[0].id}`]);
  });
});
