// @vitest-environment happy-dom
// The profit of each period from the records the Reports page reads for it (the period's own
// before the whole tables are in, the whole lists after) equals the profit worked out over every
// record of the shop.
import { renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests, usePeriodRows } from "../../data/live";
import { resetDataForTests } from "../../data/testing/reset";
import { profitReport } from "../../lib/insights";
import { periodProfit, reportPeriod, type ReportPeriod } from "../../lib/reports";
import { usePeriodHistory } from "./use-report-inputs";

const NOW = new Date(2026, 4, 20, 15, 30).getTime();
const HOUR = 3_600_000;
const DAY = 24 * HOUR;

beforeEach(async () => {
  resetLiveQueriesForTests();
  await resetDataForTests();
  await setMeta("business_id", "b1");
});
afterEach(() => resetLiveQueriesForTests());

/** A shop's records around every edge of the four periods, deleted ones and one dated ahead of the clock among them. */
async function seed(): Promise<void> {
  const d = currentDb();
  const base = (id: string, extra: Record<string, unknown>) => ({ id, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, ...extra });
  const monthStart = new Date(2026, 4, 1).getTime();
  const lastStart = new Date(2026, 3, 1).getTime();
  const today = new Date(2026, 4, 20).getTime();
  const times = [NOW, NOW + HOUR, today, today - 1, today - 6 * DAY, today - 7 * DAY, monthStart, monthStart - 1, lastStart, lastStart - 1, lastStart - 40 * DAY];
  await d.products.bulkPut([base("p1", { name: "Sugar", cost_price: 80 }), base("p2", { name: "Salt", cost_price: 0 }), base("p3", { name: "Rice", cost_price: 45 })] as never);
  const sales = times.flatMap((t, i) => [
    base(`s${i}`, { kind: "sale", status: "open", sold_at: t, total: 100 + i, discount: i % 3, items: [{ product_id: `p${(i % 3) + 1}`, qty: 1 + (i % 2), factor: 1, price: 100, line_total: 100, discount: i % 2 }] }),
    base(`v${i}`, { kind: "sale", status: "void", sold_at: t, total: 999, items: [] }),
    base(`x${i}`, { kind: "sale", status: "open", sold_at: t, total: 555, items: [], deleted_at: 5 }),
  ]);
  await d.sales.bulkPut(sales as never);
  await d.returns.bulkPut(times.map((t, i) => base(`r${i}`, { sale_id: `s${i}`, total: 10 + i, returned_at: t, items: [{ product_id: "p1", qty: 1, factor: 1 }], deleted_at: i === 4 ? 9 : null })) as never);
  await d.stock_movements.bulkPut(
    times.map((t, i) => base(`m${i}`, { product_id: `p${(i % 3) + 1}`, qty: -(1 + i), reason: i % 2 ? "loss" : "sale", moved_at: t })) as never,
  );
  await d.gift_cards.bulkPut([base("free", { sale_id: null, code: "F" }), base("sold", { sale_id: "s0", code: "S" })] as never);
  await d.payments.bulkPut(
    times.flatMap((t, i) => [
      base(`g${i}`, { direction: i % 2 ? "in" : "out", amount: 5 + i, method: "gift_card", gift_card_id: i % 3 ? "free" : "sold", paid_at: t }),
      base(`c${i}`, { direction: "in", amount: 50, method: "cash", sale_id: `s${i}`, paid_at: t }),
    ]) as never,
  );
  await d.expenses.bulkPut(times.map((t, i) => base(`e${i}`, { amount: 7 + i, category: i % 2 ? "rent" : "transport", spent_at: t })) as never);
  await d.layaways.bulkPut(times.map((t, i) => base(`l${i}`, { status: i % 2 ? "cancelled" : "open", closed_at: t, cancel_fee: 3 + i })) as never);
}

const PERIODS: ReportPeriod[] = ["today", "week", "month", "last"];

async function everything() {
  const d = currentDb();
  const [sales, returns, products, expenses, movements, layaways, payments, giftCards] = await Promise.all(
    [d.sales, d.returns, d.products, d.expenses, d.stock_movements, d.layaways, d.payments, d.gift_cards].map((t) => t.toArray()),
  );
  return { sales, returns, products, expenses, movements, layaways, payments, giftCards } as never as Record<string, never[]>;
}

describe("a period's profit", () => {
  it("from the period's own records, and from what the page reads, equals the profit over every record", async () => {
    await seed();
    const all = await everything();
    const full = (from: number, to: number) =>
      profitReport(from, to, all.sales, all.returns, all.products, all.expenses, all.movements, all.layaways, { payments: all.payments, giftCards: all.giftCards });
    for (const period of PERIODS) {
      const { from, to } = reportPeriod(period, NOW);
      const until = period === "last" ? to : Infinity;
      const part = renderHook(() => ({
        sales: usePeriodRows("sales", from, until),
        returns: usePeriodRows("returns", from, until),
        movements: usePeriodRows("stock_movements", from, until),
        payments: usePeriodRows("payments", from, until),
      }));
      await waitFor(() => expect(Object.values(part.result.current).every((v) => v !== undefined)).toBe(true));
      const p = part.result.current as unknown as Record<string, never[]>;
      const fromPart = profitReport(from, to, p.sales, p.returns, all.products, all.expenses, p.movements, all.layaways, { payments: p.payments, giftCards: all.giftCards });
      expect(fromPart, period).toEqual(full(from, to));
      part.unmount();

      const page = renderHook(() => usePeriodHistory(from, until));
      await waitFor(() => expect(Object.values(page.result.current).every((v) => v !== undefined)).toBe(true));
      const h = page.result.current as unknown as Record<string, never[]>;
      expect(periodProfit(from, to, { ...h, products: all.products, expenses: all.expenses, layaways: all.layaways, giftCards: all.giftCards }), period).toEqual(full(from, to));
      page.unmount();
    }
    // The fixture reaches every line of the report in some period.
    const month = full(...(Object.values(reportPeriod("month", NOW)) as [number, number]));
    expect(month.returns > 0 && month.stockLoss > 0 && month.layawayFees > 0 && month.discounts > 0 && month.missingCost > 0).toBe(true);
  });

  it("waits for the payments only while a card given away free could have been spent from", async () => {
    await seed();
    const all = await everything();
    const { from, to } = reportPeriod("month", NOW);
    const given = all.giftCards as unknown as { id: string; deleted_at: number | null }[];
    const cases: [string, never[], boolean][] = [
      ["a free card", all.giftCards, true],
      ["the free card deleted", given.map((g) => (g.id === "free" ? { ...g, deleted_at: 5 } : g)) as never[], false],
      ["only sold cards", given.filter((g) => g.id !== "free") as never[], false],
    ];
    for (const [name, giftCards, waits] of cases) {
      const inputs = { ...all, giftCards };
      const full = profitReport(from, to, all.sales, all.returns, all.products, all.expenses, all.movements, all.layaways, { payments: all.payments, giftCards });
      expect(periodProfit(from, to, inputs), name).toEqual(full);
      expect(periodProfit(from, to, { ...inputs, payments: undefined }), name).toEqual(waits ? undefined : full);
    }
    // The free card's payments change the month's profit, so waiting for them matters.
    const without = profitReport(from, to, all.sales, all.returns, all.products, all.expenses, all.movements, all.layaways, { payments: [], giftCards: all.giftCards });
    expect(without).not.toEqual(periodProfit(from, to, all));
  });
});
