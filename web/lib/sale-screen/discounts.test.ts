import { describe, expect, it } from "vitest";
import { applyLineDiscount, cartTotals, discountOff, helperDiscountCap, helperDiscountCheck, overHelperCap, type CartLine } from "./discounts";

const line = (qty: number, price: number, off?: CartLine["off"], name = "Soap"): CartLine =>
  applyLineDiscount({ product_id: "p", name, unit: "pc", factor: 1, qty, price, line_total: 0, off });

describe("discount arithmetic", () => {
  it.each([
    ["50% of 3 × 99.99 rounds the half cent up", line(3, 99.99, { kind: "percent", value: 50, reason: "" }), 149.99, 149.98],
    ["an amount above the line takes the whole line", line(1, 300, { kind: "amount", value: 500, reason: "" }), 300, 0],
    ["an amount is taken once, whatever the quantity", line(4, 100, { kind: "amount", value: 50, reason: "" }), 50, 350],
    ["a percentage above 100 counts as 100", line(2, 10, { kind: "percent", value: 250, reason: "" }), 20, 0],
    ["an unreadable value takes nothing off", line(2, 10, { kind: "amount", value: NaN, reason: "" }), undefined, 20],
  ])("%s", (_, l, discount, total) => {
    expect(l.discount).toBe(discount);
    expect(l.line_total).toBe(total);
  });

  it("removing a discount restores quantity × price and drops the field", () => {
    const discounted = line(3, 99.99, { kind: "percent", value: 50, reason: "" });
    const back = applyLineDiscount({ ...discounted, off: undefined });
    expect(back.line_total).toBe(299.97);
    expect("discount" in back).toBe(false);
  });

  it("takes the sale discount after line discounts and VAT out of the final total", () => {
    const lines = [line(2, 500, { kind: "amount", value: 100, reason: "" }), line(1, 200)];
    const totals = cartTotals(lines, { kind: "percent", value: 10, reason: "loyal" }, true, 16);
    expect(totals).toEqual({
      gross: 1200,
      itemsTotal: 1100,
      lineDiscounts: 100,
      saleDiscount: 110,
      discountTotal: 210,
      total: 990,
      subtotal: 853.45,
      vat_amount: 136.55,
      vat_rate: 16,
    });
    expect(discountOff(100, null)).toBe(0);
  });
});

describe("helper cap", () => {
  it.each([
    [{}, 10],
    [{ helper_max_discount_pct: 25 }, 25],
    [{ helper_max_discount_pct: "x" }, 10],
    [{ helper_max_discount_pct: Number.NaN }, 10],
  ])("reads %j as %d", (settings, cap) => expect(helperDiscountCap(settings)).toBe(cap));

  it.each([
    ["10% of 1,000 is allowed", { kind: "amount" as const, value: 100, reason: "r" }, false],
    ["100.01 of 1,000 is not", { kind: "amount" as const, value: 100.01, reason: "r" }, true],
    ["a saved discount of 30% passes", { kind: "percent" as const, value: 30, reason: "r", saved_id: "d1" }, false],
  ])("%s", (_, off, over) => expect(overHelperCap(1000, off, 10)).toBe(over));

  it("refuses a line first by name, then the whole sale, then lines and sale together", () => {
    const under = { kind: "percent" as const, value: 9.9, reason: "r" };
    expect(helperDiscountCheck([line(1, 100), line(1, 100, { kind: "percent", value: 20, reason: "r" }, "Oil")], null, 10)).toEqual({ line: "Oil" });
    expect(helperDiscountCheck([line(1, 100)], { kind: "percent", value: 11, reason: "r" }, 10)).toEqual({ line: "" });
    // Each part under the cap, together above it.
    const lines = [line(1, 100, under), line(1, 100, under), line(1, 100, under)];
    expect(helperDiscountCheck(lines, under, 10)).toEqual({ line: "" });
    expect(helperDiscountCheck(lines, null, 10)).toBeNull();
    // Saved discounts do not count against the cap.
    const saved = { kind: "percent" as const, value: 50, reason: "r", saved_id: "d" };
    expect(helperDiscountCheck([line(1, 100, saved)], saved, 10)).toBeNull();
  });
});
