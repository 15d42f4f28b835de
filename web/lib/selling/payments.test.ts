import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import {
  cancelPayment,
  editPayment,
  makeSale,
  recordCustomerPayment,
  recordReturn,
  recordSalePayment,
  recordSupplierPayment,
  undoReturn,
  writePayment,
} from "./index";
import { cashUpExpectation } from "../insights/cash-up";
import { customerBalances, startOfDay } from "../money";
import type { Payment } from "./types";
import { base, customer, dump, openShop, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const E = T + 86_400_000;
const entry = { amount: 100.005, method: "mpesa", reference: " QX12 ", note: " part " };
const old = {
  ...base("old", 1000), direction: "in", customer_id: customer.id, supplier_id: null, sale_id: null, purchase_id: null,
  amount: 300, method: "cash", reference: "", note: "first", paid_at: 1000, created_by: "Baraka",
};

describe("payment writers", () => {
  it.each([
    ["a customer's payment", () => recordCustomerPayment("c1", entry), { direction: "in", customer_id: "c1" }],
    ["a walk-in sale's later payment", () => recordSalePayment("s1", entry), { direction: "in", sale_id: "s1" }],
    ["a payment to a supplier", () => recordSupplierPayment("u1", entry), { direction: "out", supplier_id: "u1" }],
    ["a purchase's payment", () => writePayment({ direction: "out", supplier_id: "u1", purchase_id: "pu1" }, entry), { direction: "out", supplier_id: "u1", purchase_id: "pu1" }],
  ])("writes %s with its outbox row", async (_what, write, link) => {
    const payment = await write();
    const d = await dump();
    expect(d.payments).toEqual([
      {
        ...base(payment.id), customer_id: null, supplier_id: null, sale_id: null, purchase_id: null, ...link,
        amount: 100.01, method: "mpesa", reference: "QX12", note: "part", paid_at: T, created_by: "Wanjiru",
      },
    ]);
    expect(d.outbox).toEqual([`payments:${payment.id}`]);
  });
});

describe("recordSalePayment on a customer's sale", () => {
  it("names the customer and lowers what the customer owes", async () => {
    const line = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 5, price: 200, line_total: 1000 };
    const sale = await makeSale({ kind: "sale", customer_id: customer.id, customer_name: "Achieng", items: [line], paid: 0 });
    const payment = await recordSalePayment(sale.id, { amount: 400, method: "cash" });
    expect(payment).toMatchObject({ direction: "in", customer_id: customer.id, sale_id: sale.id, amount: 400 });
    const db = currentDb();
    const balances = customerBalances((await db.sales.toArray()) as never, (await db.payments.toArray()) as never);
    expect(balances.customers.get(customer.id)).toEqual({ billed: 1000, paid: 400, balance: 600 });
    expect(balances.outstanding.get(sale.id)).toBe(600);
  });
});

describe("recordSalePayment beyond what is owed", () => {
  it("takes only what a walk-in sale owes, keeps a customer's extra as credit, and refuses a sale paid up", async () => {
    const line = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 5, price: 200, line_total: 1000 };
    const walkIn = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: 400, method: "cash" });
    const credit = await makeSale({ kind: "sale", customer_id: customer.id, customer_name: "Achieng", items: [line], paid: 0 });
    expect((await recordSalePayment(walkIn.id, { amount: 1500, method: "cash" })).amount).toBe(600);
    expect((await recordSalePayment(credit.id, { amount: 1500, method: "cash" })).amount).toBe(1500);
    const db = currentDb();
    const payments = (await db.payments.toArray()) as Payment[];
    const balances = customerBalances((await db.sales.toArray()) as never, payments as never);
    expect({ owed: Object.fromEntries(balances.outstanding), customer: balances.customers.get(customer.id), totalOwed: balances.totalOwed }).toEqual({
      owed: {}, customer: { billed: 1000, paid: 1500, balance: -500 }, totalOwed: 0,
    });
    // The day's cash holds what the balances show as paid, and nothing more.
    expect(cashUpExpectation(startOfDay(T), "Wanjiru", 0, payments as never, []).cash).toBe(2500);
    await expect(recordSalePayment(walkIn.id, { amount: 10, method: "cash" })).rejects.toThrow("Nothing is owed on this sale any more");
    expect(await db.payments.count()).toBe(3);
  });
});

describe("cancelPayment", () => {
  it("marks the payment deleted with the reason and logs it; a second cancel does nothing", async () => {
    await seed("payments", [old, { ...old, id: "out", direction: "out", supplier_id: "u1", customer_id: null, note: "" }]);
    await cancelPayment("old", " wrong customer ");
    await cancelPayment("out");
    const d = await dump();
    expect(d.payments).toEqual([
      { ...old, note: "first \u00b7 wrong customer", deleted_at: T, updated_at: T },
      // A second act in the same millisecond is stamped one after the first.
      { ...old, id: "out", direction: "out", supplier_id: "u1", customer_id: null, note: "", deleted_at: T, updated_at: T + 1 },
    ]);
    expect(d.activity_log.map((e) => [e.action, e.target_type, e.target_id, e.summary, e.details])).toEqual([
      ["payment_delete", "payment", "old", "Payment received of KES 300 cancelled",
        { amount: 300, direction: "in", method: "cash", reference: "", paid_at: 1000, recorded_by: "Baraka", reason: "wrong customer" }],
      ["payment_delete", "payment", "out", "Payment made of KES 300 cancelled",
        { amount: 300, direction: "out", method: "cash", reference: "", paid_at: 1000, recorded_by: "Baraka" }],
    ]);
    await cancelPayment("old", "again");
    await cancelPayment("missing");
    expect(await dump()).toEqual(d);
  });
});

describe("editPayment", () => {
  it("replaces the payment, keeping when it was paid and who took it", async () => {
    await seed("payments", [old]);
    vi.setSystemTime(E);
    const id = await editPayment("old", { amount: 350.004, method: "bank", reference: " EQ-77 ", note: " fixed " });
    const d = await dump();
    expect(d.payments).toEqual([
      { ...old, deleted_at: E, updated_at: E },
      {
        ...base(id, E), direction: "in", customer_id: customer.id, supplier_id: null, sale_id: null, purchase_id: null,
        amount: 350, method: "bank", reference: "EQ-77", note: "fixed", paid_at: 1000, created_by: "Baraka", layaway_id: null, gift_card_id: null,
      },
    ]);
    expect(d.activity_log).toEqual([
      expect.objectContaining({
        action: "payment_edit", target_type: "payment", target_id: id, summary: "Payment corrected: KES 300 → KES 350", at: E,
        details: { replaced: "old", before: { amount: 300, method: "cash", reference: "" }, after: { amount: 350, method: "bank", reference: "EQ-77" } },
      }),
    ]);
    expect(d.outbox).toEqual([`payments:old`, `payments:${id}`, `activity_log:${d.activity_log[0].id}`]);
  });

  it.each([
    ["missing", { amount: 10 }, "This payment no longer exists"],
    ["gone", { amount: 10 }, "This payment no longer exists"],
    ["old", { amount: 0.004 }, "A payment must be more than 0"],
    ["old", { amount: -5 }, "A payment must be more than 0"],
    ["old", { amount: Number.NaN }, "A payment must be more than 0"],
    ["old", { amount: 300, method: "gift_card" }, "A payment cannot be changed into a gift card payment. Choose another method."],
  ])("refuses %s with %o and writes nothing", async (id, change, error) => {
    await seed("payments", [old, { ...old, id: "gone", deleted_at: 5 }]);
    const before = await dump();
    await expect(editPayment(id, { method: "cash", ...change })).rejects.toThrow(error);
    expect(await dump()).toEqual(before);
  });

  it("never takes more off a gift card than it holds, and keeps the card as the method", async () => {
    await seed("gift_cards", [{ ...base("card", 1), code: "ACDE3467", value: 1000, sale_id: null, status: "active", expires_at: null }]);
    const spend = { ...old, amount: 400, method: "gift_card", reference: "ACDE3467", gift_card_id: "card", layaway_id: null };
    await seed("payments", [spend, { ...spend, id: "other", amount: 500 }]);
    const before = await dump();
    await expect(editPayment("old", { amount: 501, method: "cash" })).rejects.toThrow("gift_card_over_balance");
    expect(await dump()).toEqual(before);
    const id = await editPayment("old", { amount: 500, method: "cash" });
    expect(await currentDb().payments.get(id)).toMatchObject({ amount: 500, method: "gift_card", gift_card_id: "card", reference: "" });
  });

  it("keeps a corrected refund as the one its return undoes", async () => {
    const bag = { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 1, price: 7000, line_total: 7000 };
    const sale = await makeSale({ kind: "sale", customer_id: customer.id, customer_name: "Achieng", items: [bag], paid: 7000, method: "cash" });
    vi.setSystemTime(T + 1000);
    const ret = await recordReturn({ sale_id: sale.id, items: [bag], refund: 7000, refund_method: "cash", note: "" });
    const refund = (await currentDb().payments.toArray()).find((p) => p.direction === "out")!;
    vi.setSystemTime(E);
    const id = await editPayment(refund.id, { amount: 6500, method: "mpesa" });
    expect(await currentDb().returns.get(ret.id)).toMatchObject({ refund: 6500, refund_method: "mpesa", updated_at: E });
    expect(await currentDb().payments.get(id)).toMatchObject({ created_at: T + 1000, paid_at: T + 1000, amount: 6500 });

    vi.setSystemTime(E + 1000);
    await undoReturn(ret.id, "");
    const live = (await currentDb().payments.toArray()).filter((p) => p.deleted_at == null);
    expect(live.map((p) => [p.direction, p.amount])).toEqual([["in", 7000]]);
  });
});
