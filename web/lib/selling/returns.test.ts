import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { makeSale, recordReturn, undoReturn, type SaleLine } from "./index";
import { base, customer, dump, openShop, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const bag = { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 1, price: 7000, line_total: 7000 };
const tray = { product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 };
const R = T + 60_000;

async function sell(items: SaleLine[], paid: number, customerId: string | null = customer.id) {
  const sale = await makeSale({ kind: "sale", customer_id: customerId, customer_name: customerId ? "Achieng" : "", items, paid, method: "cash" });
  vi.setSystemTime(R);
  return { sale, before: await dump() };
}

function added<T extends Record<string, unknown[] | undefined>>(after: T, before: T, table: string) {
  const known = new Set((before[table] ?? []).map((row) => JSON.stringify(row)));
  return (after[table] ?? []).filter((row) => !known.has(JSON.stringify(row))) as Record<string, unknown>[];
}

describe("recordReturn", () => {
  it("puts stock back and refunds what was paid, never more than the cap", async () => {
    const { sale, before } = await sell([{ ...bag, qty: 2, line_total: 14000, discount: 0 }, tray], 14200);
    const ret = await recordReturn({ sale_id: sale.id, items: [{ ...bag, discount: 0 }, { ...tray, qty: 0 }], refund: 99999, refund_method: "mpesa", note: " torn bag " });
    const after = await dump();
    expect(added(after, before, "returns")).toEqual([
      {
        ...base(ret.id, R), sale_id: sale.id, customer_id: customer.id, sale_number: "INV-AB0001", items: [bag], total: 7000,
        refund: 7000, refund_method: "mpesa", note: "torn bag", returned_at: R, created_by: "Wanjiru",
      },
    ]);
    const [movement] = added(after, before, "stock_movements");
    expect(movement).toEqual({
      ...base(movement.id as string, R), expires_at: null, batch: "", product_id: "p-sugar", qty: 50, reason: "return", ref_id: ret.id,
      note: "INV-AB0001", moved_at: R, created_by: "Wanjiru",
    });
    const [refund] = added(after, before, "payments");
    expect(refund).toEqual({
      ...base(refund.id as string, R), direction: "out", customer_id: customer.id, supplier_id: null, sale_id: null, purchase_id: null,
      amount: 7000, method: "mpesa", reference: "", note: "Refund INV-AB0001", paid_at: R, created_by: "Wanjiru",
    });
    const [entry] = added(after, before, "activity_log");
    expect(entry).toMatchObject({
      action: "refund", target_type: "return", target_id: ret.id, summary: "Items returned on INV-AB0001 (KES 7,000), KES 7,000 refunded",
      details: { sale_id: sale.id, number: "INV-AB0001", customer: "Achieng", items: [{ name: "Sugar", qty: 1, unit: "bag" }], total: 7000, refund: 7000, refund_method: "mpesa", note: "torn bag" },
    });
    expect(after.outbox!.slice(before.outbox!.length)).toEqual([`returns:${ret.id}`, `stock_movements:${movement.id}`, `payments:${refund.id}`, `activity_log:${entry.id}`]);
    expect(after.counters).toEqual(before.counters);
  });

  it("takes a return on a fully owed sale off the debt, with no refund", async () => {
    const { sale, before } = await sell([bag, tray], 0);
    const ret = await recordReturn({ sale_id: sale.id, items: [tray], refund: 200, refund_method: "cash", note: "" });
    const after = await dump();
    expect(ret).toMatchObject({ total: 200, refund: 0, refund_method: null });
    expect(added(after, before, "payments")).toEqual([]);
    expect(added(after, before, "stock_movements")).toEqual([]); // trays are not counted
    expect(added(after, before, "activity_log")).toEqual([expect.objectContaining({ action: "return", summary: "Items returned on INV-AB0001 (KES 200)" })]);
  });

  it.each([
    // a walk-in sale of 100 paid 50: the unpaid half is settled by the goods first
    [30, 0],
    [80, 30],
    [100, 50],
  ])("on a walk-in sale of 100 paid 50, a return of %s refunds %s", async (value, refund) => {
    const lines = [{ product_id: null, name: "Soap", unit: "pc", factor: 1, qty: 10, price: 10, line_total: 100 }];
    const { sale } = await sell(lines, 50, null);
    const ret = await recordReturn({ sale_id: sale.id, items: [{ ...lines[0], qty: value / 10, line_total: value }], refund: 999, refund_method: "cash", note: "" });
    expect(ret.refund).toBe(refund);
    const refunds = (await currentDb().payments.toArray()).filter((p) => p.direction === "out");
    expect(refunds.map((p) => [p.amount, p.sale_id, p.customer_id])).toEqual(refund ? [[refund, sale.id, null]] : []);
  });

  it("refuses to take back more than was sold less what already came back, and writes nothing", async () => {
    const { sale } = await sell([{ ...bag, qty: 2, line_total: 14000 }, tray], 0);
    await recordReturn({ sale_id: sale.id, items: [bag], refund: 0, refund_method: null, note: "" });
    const before = await dump();
    for (const items of [
      [{ ...bag, qty: 2, line_total: 14000 }],
      [bag, { ...bag, qty: 0.5, line_total: 3500 }],
      [{ ...tray, qty: 1.01 }],
      [{ ...bag, unit: "kg", factor: 1, qty: 1, price: 150, line_total: 150 }],
    ]) {
      await expect(recordReturn({ sale_id: sale.id, items, refund: 0, refund_method: null, note: "" })).rejects.toMatchObject({
        code: "more_than_sold",
        message: expect.stringMatching(/^More than was sold: (Sugar|Tray)$/),
      });
    }
    expect(await dump()).toEqual(before);
    // What is left can still come back.
    await recordReturn({ sale_id: sale.id, items: [bag, tray], refund: 0, refund_method: null, note: "" });
  });

  it("says so in the device's language", async () => {
    localStorage.setItem("pembrix.language", "sw");
    const { sale } = await sell([tray], 0);
    await expect(recordReturn({ sale_id: sale.id, items: [{ ...tray, qty: 2 }], refund: 0, note: "" })).rejects.toThrow("Zaidi ya kilichouzwa: Tray");
  });

  it("accepts returns only on open sales that are not gift cards, and rolls back a failed write", async () => {
    await seed("sales", [
      { ...base("quote", 1), kind: "quote", number: "QUO-AB0001", status: "open", items: [tray], total: 200, sold_at: 1 },
      { ...base("void", 1), kind: "sale", number: "INV-AB0003", status: "void", items: [tray], total: 200, sold_at: 1 },
      { ...base("gift", 1), kind: "sale", number: "INV-AB0004", status: "open", total: 500, sold_at: 1,
        items: [{ product_id: null, name: "Gift card ACDE3467", unit: "", factor: 1, qty: 1, price: 500, line_total: 500 }] },
    ]);
    for (const id of ["quote", "void", "missing"]) {
      await expect(recordReturn({ sale_id: id, items: [tray], refund: 0, note: "" })).rejects.toThrow("Only an open sale can have a return");
    }
    await expect(recordReturn({ sale_id: "gift", items: [tray], refund: 0, note: "" })).rejects.toThrow("A gift card cannot be returned");
    expect(await dump()).toEqual({});

    const { sale, before } = await sell([bag], 7000);
    currentDb().payments.hook("creating", () => {
      throw new Error("disk full");
    });
    await expect(recordReturn({ sale_id: sale.id, items: [bag], refund: 7000, refund_method: "cash", note: "" })).rejects.toThrow("disk full");
    expect(await dump()).toEqual(before);
  });
});

describe("undoReturn", () => {
  it("reverses the stock and cancels exactly the refund written with the return", async () => {
    const { sale } = await sell([{ ...bag, qty: 2, line_total: 14000 }], 14000);
    const ret = await recordReturn({ sale_id: sale.id, items: [bag], refund: 7000, refund_method: "cash", note: "torn" });
    // Another payment out to the same customer, of the same amount, at another time.
    await seed("payments", [{ ...base("lookalike", 5), direction: "out", amount: 7000, customer_id: customer.id, supplier_id: null, sale_id: null, method: "cash" }]);
    vi.setSystemTime(R + 1000);
    const before = await dump();
    await undoReturn(ret.id, "  wrong bag  ");
    const after = await dump();
    const U = R + 1000;
    expect(after.returns).toEqual([{ ...before.returns[0], note: "torn \u00b7 wrong bag", deleted_at: U, updated_at: U }]);
    const cancelled = after.payments.filter((p) => p.deleted_at === U);
    expect(cancelled).toEqual([expect.objectContaining({ direction: "out", amount: 7000, created_at: R, note: "Refund INV-AB0001 \u00b7 wrong bag" })]);
    expect((await currentDb().payments.get("lookalike"))?.deleted_at).toBeNull();
    expect(added(after, before, "stock_movements")).toEqual([
      expect.objectContaining({ product_id: "p-sugar", qty: -50, reason: "void", ref_id: ret.id, note: "INV-AB0001", moved_at: U }),
    ]);
    expect(added(after, before, "activity_log")).toEqual([
      expect.objectContaining({
        action: "return", target_type: "return", target_id: ret.id, summary: "Return on INV-AB0001 undone (KES 7,000)",
        details: { sale_id: sale.id, number: "INV-AB0001", total: 7000, refund: 7000, reason: "wrong bag", before: { undone: false }, after: { undone: true } },
      }),
    ]);
    expect(after.outbox!.length - before.outbox!.length).toBe(4);

    await undoReturn(ret.id, "again");
    await undoReturn("missing");
    expect(await dump()).toEqual(after);
  });
});
