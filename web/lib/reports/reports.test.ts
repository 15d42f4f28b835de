import { describe, expect, it } from "vitest";
import { taxSummary } from "../insights";
import { businessRecord, nothingRecorded, paymentMix, reportPeriod } from ".";

const at = (y: number, m: number, d: number, h = 10) => new Date(y, m, d, h).getTime();
const NOW = at(2026, 4, 20, 15); // 20 May 2026, 15:00
const sale = (id: string, soldAt: number, total: number) => ({
  id, kind: "sale", status: "open", items: [{ product_id: null, name: "Item", unit: "pc", factor: 1, qty: 1, price: total, line_total: total }], total, sold_at: soldAt, deleted_at: null,
});
const pay = (method: string, amount: number, paidAt: number, extra = {}) => ({ id: `${method}${paidAt}`, direction: "in", amount, method, paid_at: paidAt, deleted_at: null, ...extra });
const none = { payments: [], expenses: [], returns: [], products: [], levels: new Map<string, number>(), outstanding: new Map<string, number>() };

describe("reportPeriod", () => {
  it.each([
    ["today", at(2026, 4, 20, 0), NOW + 1],
    ["week", at(2026, 4, 14, 0), NOW + 1],
    ["month", at(2026, 4, 1, 0), NOW + 1],
    ["last", at(2026, 3, 1, 0), at(2026, 4, 1, 0)],
  ] as const)("%s", (period, from, to) => expect(reportPeriod(period, NOW)).toEqual({ from, to }));
});

describe("businessRecord", () => {
  it("keeps the months from the first sale on and averages those that sold", () => {
    const r = businessRecord(NOW, { ...none, sales: [sale("a", at(2026, 2, 5), 300), sale("b", at(2026, 4, 2), 500)] as never });
    expect(r.months.map((m) => [new Date(m.month).getMonth(), m.sales])).toEqual([
      [2, 300],
      [3, 0],
      [4, 500],
    ]);
    expect(r.first).toBe(at(2026, 2, 5));
    expect(r.average).toBe(400);
  });

  it("without sales starts today, averages 0, and counts no negative stock", () => {
    const products = [
      { id: "p", track_stock: true, cost_price: 10, base_unit: "pc", sell_price: 20 },
      { id: "q", track_stock: true, cost_price: 5, base_unit: "pc", sell_price: 9 },
    ];
    const r = businessRecord(NOW, { ...none, sales: [], products, levels: new Map([["p", -4], ["q", 3]]) } as never);
    expect([r.first, r.average, r.months.length, r.stockValue]).toEqual([NOW, 0, 1, 15]);
  });

  it("leaves gift cards out of the payment mix", () => {
    const from = at(2026, 4, 1);
    const base = [pay("cash", 300, NOW), pay("mpesa", 100, NOW)];
    const mix = paymentMix(base as never, from);
    expect(mix).toEqual({ cash: 75, mpesa: 25, bank: 0 });
    expect(paymentMix([...base, pay("gift_card", 400, NOW)] as never, from)).toEqual(mix);
    expect(paymentMix([], from)).toEqual({ cash: 0, mpesa: 0, bank: 0 });
  });
});

describe("nothingRecorded", () => {
  const month = [at(2026, 4, 1, 0), at(2026, 5, 1, 0)] as const;
  it("is false for a month with only an expense, true for an empty one", () => {
    const expense = { amount: 50, category: "rent", spent_at: at(2026, 4, 3), deleted_at: null };
    expect(nothingRecorded(taxSummary(...month, [], [], [], [expense], []))).toBe(false);
    expect(nothingRecorded(taxSummary(...month, [], [], [], [], []))).toBe(true);
  });
});
