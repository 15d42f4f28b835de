import { describe, expect, it } from "vitest";
import { cashUpExpectation, DAY_MS } from "./cash-up";

const DAY = new Date(2026, 2, 3).getTime();
const pay = (over: object) => ({ id: "x", direction: "in", amount: 100, method: "cash", paid_at: DAY + 3_600_000, created_by: "Wanjiru", deleted_at: null, ...over });
const spend = (over: object) => ({ amount: 40, method: "cash", spent_at: DAY + 7_200_000, created_by: "Wanjiru", deleted_at: null, ...over });

describe("cashUpExpectation", () => {
  it("adds float and cash in, takes off cash out and cash spent, for that person and day only", () => {
    const payments = [
      pay({ amount: 500 }),
      pay({ amount: 120.5, direction: "out" }), // a supplier payment or refund
      pay({ amount: 300, method: "mpesa" }),
      pay({ amount: 50, method: "mpesa", direction: "out" }), // an M-Pesa refund lowers nothing
      pay({ amount: 200, method: "bank" }),
      pay({ amount: 80, method: "gift_card" }),
      pay({ amount: 60, layaway_id: "l1", sale_id: null }),
      pay({ amount: 999, created_by: "Baraka" }),
      pay({ amount: 999, deleted_at: 5 }),
      pay({ amount: 999, paid_at: DAY - 1 }),
      pay({ amount: 999, paid_at: DAY + DAY_MS }),
    ];
    const expenses = [spend({}), spend({ method: "mpesa" }), spend({ created_by: "Baraka" }), spend({ deleted_at: 1 }), spend({ spent_at: DAY + DAY_MS })];
    expect(cashUpExpectation(DAY, "Wanjiru", 1000, payments, expenses)).toEqual({
      cash: 1399.5,
      cashIn: 560,
      cashOut: 120.5,
      cashSpent: 40,
      mpesa: 300,
      layaway: 60,
    });
  });
});
