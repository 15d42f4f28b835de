import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { cashUpPeople } from "../insights/cash-up";
import { lastDays } from "../../ui/cashup/CashUpHistory";
import { expenseTime } from "../../ui/expenses/ExpenseSheet";
import { closeCashUp } from "./cash-up";

const DAY = new Date(2026, 2, 3).getTime();
const base = (id: string) => ({ id, business_id: "biz", created_at: DAY, updated_at: DAY, deleted_at: null });
const pay = (id: string, over: object) => ({
  ...base(id), direction: "in", amount: 100, method: "cash", customer_id: null, supplier_id: null, sale_id: "s", purchase_id: null,
  paid_at: DAY + 3_600_000, note: "", created_by: "Wanjiru", ...over,
});
const count = (over: object = {}) => ({ day: DAY, opening_float: 500, counted_cash: 1000, counted_mpesa: null, note: " end of day ", ...over });

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await currentDb().businesses.put({ ...base("biz"), name: "Duka", currency: "KES" } as never);
  await currentDb().payments.bulkPut([
    pay("p1", { amount: 600 }),
    pay("p2", { amount: 100, direction: "out" }),
    pay("p3", { amount: 250, method: "mpesa" }),
    pay("p4", { amount: 40, method: "mpesa", direction: "out" }), // an M-Pesa refund
    pay("p5", { amount: 70, method: "gift_card" }),
    pay("p6", { amount: 999, created_by: "Baraka" }),
  ] as never);
});

const entries = () => currentDb().activity_log.toArray();

describe("closeCashUp", () => {
  it("writes one count per day and person: counting again replaces it, another person adds one", async () => {
    const first = await closeCashUp(count());
    expect(first).toMatchObject({ person: "Wanjiru", opening_float: 500, counted_cash: 1000, counted_mpesa: null, note: "end of day", created_by: "Wanjiru" });
    const again = await closeCashUp(count({ counted_cash: 1000.4 }));
    expect(again.id).toBe(first.id);
    expect(again.closed_at).toBeGreaterThanOrEqual(first.closed_at);
    await setMeta("user_name", "Baraka");
    await closeCashUp(count({ opening_float: 0, counted_cash: 999 }));
    const stored = await currentDb().cash_ups.toArray();
    expect(stored.map((c) => [c.person, c.counted_cash])).toEqual(expect.arrayContaining([["Wanjiru", 1000.4], ["Baraka", 999]]));
    expect(stored).toHaveLength(2);
  });

  it.each([
    // expected cash = 500 + 600 − 100 = 1000; gift cards and another person's takings never count
    ["balanced to the cent", { counted_cash: 1000 }, []],
    ["0.40 over: shown balanced, still logged", { counted_cash: 1000.4 }, ["Cash-up for Wanjiru: KES 0.40 over"]],
    ["short", { counted_cash: 900 }, ["Cash-up for Wanjiru: KES 100 short"]],
    // the M-Pesa refund does not lower the 250 expected
    ["mobile money off only", { counted_mpesa: 200 }, ["Cash-up for Wanjiru: mobile money differs by KES -50"]],
    ["mobile money right", { counted_mpesa: 250 }, []],
  ])("%s", async (_, over, summaries) => {
    await closeCashUp(count(over));
    expect((await entries()).map((e) => e.summary)).toEqual(summaries);
  });

  it("keeps the figures of the count in the entry's details", async () => {
    const record = await closeCashUp(count({ counted_cash: 900, counted_mpesa: 260 }));
    const [entry] = await entries();
    expect(entry).toMatchObject({ action: "cash_up_difference", target_type: "cash_up", target_id: record.id });
    expect(entry.details).toEqual({
      day: DAY, person: "Wanjiru", expected_cash: 1000, counted_cash: 900, cash_difference: -100, expected_mpesa: 250, counted_mpesa: 260, mpesa_difference: 10,
    });
  });

  it("fails without a business and writes nothing", async () => {
    await setMeta("business_id", "");
    await expect(closeCashUp(count())).rejects.toThrow("No business has been set up on this phone");
    expect(await currentDb().cash_ups.count()).toBe(0);
  });
});

describe("the days of the cash-up list", () => {
  const payments = [pay("a", { created_by: "Wanjiru" }), pay("b", { created_by: "Baraka" }), pay("c", { created_by: "Achieng", paid_at: DAY - 86_400_000 + 3_600_000 })];
  const record = { id: "cu", day: DAY, person: "Wanjiru", opening_float: 0, counted_cash: 100, counted_mpesa: null, note: "", closed_at: DAY, created_by: "Wanjiru", deleted_at: null };

  it("lists the people who took money, and per day the counts and who has not counted", () => {
    expect(cashUpPeople(DAY, payments as never, [])).toEqual(["Baraka", "Wanjiru"]);
    const days = lastDays(DAY + 20 * 3_600_000, [record], payments as never, []);
    expect(days.map((d) => [d.day, d.checks.map((c) => c.cashDifference), d.missing])).toEqual([
      [DAY, [0], ["Baraka"]],
      [new Date(2026, 2, 2).getTime(), [], ["Achieng"]],
    ]);
  });

  it("stores an expense dated another day at noon of that day, and keeps the time of one spent today", () => {
    const now = new Date(2026, 2, 3, 15, 30).getTime();
    expect(expenseTime("2026-03-01", now)).toBe(new Date(2026, 2, 1, 12).getTime());
    expect(expenseTime("2026-03-03", now)).toBe(now);
    const earlier = new Date(2026, 2, 3, 9).getTime();
    expect(expenseTime("2026-03-03", now, { spent_at: earlier })).toBe(earlier);
  });
});
