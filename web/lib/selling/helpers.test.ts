import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { writeContext, writeTransaction } from "../../data/writer";
import { addStockMovement, extendNote, saleDiscountFields, saleLine, trackedProductIds } from "./index";
import { base, dump, openShop, products, seed, T } from "./testing/fixture";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

describe("line and note helpers", () => {
  it.each([
    ["a product line takes the product's name", saleLine(products.sugar, "typed", { name: "bag", factor: 50 }, 3, 33.335), { product_id: "p-sugar", name: "Sugar", unit: "bag", factor: 50, qty: 3, price: 33.335, line_total: 100.01 }],
    ["a typed line keeps its name", saleLine(null, "Labour", { name: "", factor: 1 }, 1, 500), { product_id: null, name: "Labour", unit: "", factor: 1, qty: 1, price: 500, line_total: 500 }],
    ["a discount within the lines", saleDiscountFields({ items: [{ line_total: 100 }, { line_total: 50 }], discount: 20.005, discount_reason: " friend " }), { discount: 20.01, discount_reason: "friend" }],
    ["a discount above the lines is cut", saleDiscountFields({ items: [{ line_total: 100 }], discount: 150 }), { discount: 100, discount_reason: "" }],
    ["no discount", saleDiscountFields({ items: [{ line_total: 100 }], discount: -3, discount_reason: "x" }), { discount: null, discount_reason: null }],
    ["a reason after a note", extendNote(" torn ", " wrong size "), "torn \u00b7 wrong size"],
    ["a reason alone", extendNote("  ", "wrong size"), "wrong size"],
    ["an empty reason leaves the note", extendNote(" torn ", "  "), " torn "],
  ])("%s", (_what, actual, expected) => {
    expect(actual).toEqual(expected);
  });
});

describe("stock movements", () => {
  it("writes signed base-unit changes to the gram, none for a change that rounds to 0", async () => {
    const ctx = await writeContext();
    await writeTransaction(async () => {
      await addStockMovement(ctx, { product_id: "p-sugar", qty: -2.4999999, reason: "loss", ref_id: "x", note: "rats", batch: "B7", expires_at: T + 5 });
      await addStockMovement(ctx, { product_id: "p-sugar", qty: 0.0000004, reason: "adjust", ref_id: "y", note: "" });
      await addStockMovement(ctx, { product_id: "p-sugar", qty: 0.1 + 0.025, reason: "adjust", ref_id: "z", note: "" });
    });
    const d = await dump();
    const anyId = expect.any(String) as unknown as string;
    expect(d.stock_movements).toEqual([
      { ...base(anyId), expires_at: T + 5, batch: "B7", product_id: "p-sugar", qty: -2.5, reason: "loss", ref_id: "x", note: "rats", moved_at: T, created_by: "Wanjiru" },
      { ...base(anyId), expires_at: null, batch: "", product_id: "p-sugar", qty: 0.125, reason: "adjust", ref_id: "z", note: "", moved_at: T, created_by: "Wanjiru" },
    ]);
    expect(d.outbox).toHaveLength(2);
  });

  it("knows which products count stock, deleted ones included", async () => {
    await seed("products", [{ ...products.sugar, id: "p-old", deleted_at: 4 }]);
    expect([...(await trackedProductIds(["p-sugar", "p-tray", "p-old", null, "missing", "p-sugar"]))].sort()).toEqual(["p-old", "p-sugar"]);
    expect(await currentDb().products.count()).toBe(4);
  });
});
