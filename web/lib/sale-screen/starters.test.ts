import { afterEach, describe, expect, it } from "vitest";
import { getMeta } from "../../data/db";
import { resetDataForTests } from "../../data/testing/reset";
import { parkLabel, parkSale, PARKED_KEY, readParked, unparkSale } from "./parked";
import { endOfDay, fromQuote, joinLocal, modeFromPaid, saleMode } from "./starters";

describe("what the till starts from", () => {
  it.each<[string, object, boolean, boolean, { kind: string; editing: boolean }]>([
    ["an owner editing a quote", { edit: "q1" }, true, true, { kind: "quote", editing: true }],
    ["a helper asked to edit makes a sale", { edit: "q1" }, true, false, { kind: "sale", editing: false }],
    ["a quote asked for", { kind: "quote" }, true, false, { kind: "quote", editing: false }],
    ["quotes off", { kind: "quote", edit: "q1" }, false, true, { kind: "sale", editing: false }],
  ])("%s", (_, search, quotesOn, owner, mode) => expect(saleMode(search, quotesOn, owner)).toEqual(mode));

  it("takes a quote's discounts back as amount choices", () => {
    const start = fromQuote({
      kind: "quote", customer_id: "c1", notes: "n", discount: 50, discount_reason: "loyal",
      items: [{ product_id: "p", name: "Soap", unit: "pc", factor: 1, qty: 2, price: 100, line_total: 180, discount: 20 }],
    });
    expect(start.lines[0].off).toEqual({ kind: "amount", value: 20, reason: "" });
    expect(start.saleOff).toEqual({ kind: "amount", value: 50, reason: "loyal" });
  });

  it("reads the paid amount, the due day and the delivery time", () => {
    expect(modeFromPaid(500, 400)).toEqual({ mode: "full", paidText: "500" });
    expect(modeFromPaid(100, 400)).toEqual({ mode: "part", paidText: "100" });
    expect(endOfDay("2026-03-05")).toBe(new Date(2026, 2, 5, 23, 59, 59).getTime());
    expect(endOfDay("")).toBeNull();
    expect(joinLocal("2026-03-05", "14:30")).toBe(new Date(2026, 2, 5, 14, 30).getTime());
    expect(joinLocal("2026-03-05", "")).toBeNull();
  });
});

describe("parked carts", () => {
  afterEach(() => resetDataForTests());

  it("labels a cart with the typed name, the customer's, or walk-in", () => {
    expect(parkLabel("  red shirt ", "Achieng", "Walk-in customer")).toBe("red shirt");
    expect(parkLabel("", "Achieng", "Walk-in customer")).toBe("Achieng");
    expect(parkLabel(" ", null, "Mteja wa kupita")).toBe("Mteja wa kupita");
  });

  it("keeps parked carts in meta until continued", async () => {
    const line = { product_id: "p", name: "Soap", unit: "pc", factor: 1, qty: 2, price: 100, line_total: 200 };
    const a = await parkSale({ customer_id: null, label: "A", items: [line], notes: "", discount: null }, 1);
    await parkSale({ customer_id: "c1", label: "B", items: [line, line], notes: "x", discount: null }, 2);
    expect(readParked(await getMeta(PARKED_KEY)).map((p) => p.label)).toEqual(["A", "B"]);
    expect((await unparkSale(a.id))?.items).toEqual([line]);
    expect(readParked(await getMeta(PARKED_KEY)).map((p) => p.label)).toEqual(["B"]);
  });
});
