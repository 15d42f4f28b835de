import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import type { Product } from "../products/types";
import {
  approveStocktake, cancelStocktake, countTotal, createStocktake, latestCounts, recordCount, removeMyCounts,
  stocktakeCategories, stocktakeProducts, type StocktakeCount,
} from ".";

const product = (id: string, over: Partial<Product> = {}): Product =>
  ({
    id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: id, barcode: "", base_unit: "pc", sell_price: 30,
    cost_price: 10, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "", ...over,
  }) as Product;

const moved = (product_id: string, qty: number, moved_at: number) => ({
  id: `m-${product_id}-${moved_at}-${qty}`, business_id: "biz", created_at: moved_at, updated_at: moved_at, deleted_at: null, product_id,
  qty, reason: "purchase", ref_id: null, note: "", moved_at, created_by: "", expires_at: null, batch: "",
});

const count = (product_id: string, created_by: string, qty: number, counted_at: number, over: object = {}): StocktakeCount => ({
  id: `c-${product_id}-${created_by}-${counted_at}`, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null,
  stocktake_id: "st", product_id, qty, counted_at, created_by, ...over,
});

let clock = 1_000;
beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  clock = 1_000;
  vi.spyOn(Date, "now").mockImplementation(() => clock);
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await setMeta("role", "owner");
  await currentDb().products.bulkPut([
    product("Soap", { category: "Home " }),
    product("Éggs", { category: "food" }),
    product("Bread", { category: "Food" }),
    product("Bags", { track_stock: false, category: "Bags" }),
    product("Gone", { deleted_at: 5 }),
  ]);
  await currentDb().stock_movements.bulkPut([moved("Soap", 12, 10), moved("Éggs", 5, 10), moved("Bread", 3, 10)]);
});

const movements = async (ref: string) => (await currentDb().stock_movements.toArray()).filter((m) => m.ref_id === ref);

describe("scope and counts", () => {
  it("chooses the products of a scope, sorted without case or accents", () => {
    const products = [product("b"), product("Éclair", { category: "Food" }), product("apple", { category: " food" }), product("x", { track_stock: false })];
    const purchases = [
      { supplier_id: "s1", status: "open", deleted_at: null, items: [{ product_id: "b" }] },
      { supplier_id: "s1", status: "void", deleted_at: null, items: [{ product_id: "apple" }] },
    ] as never[];
    expect(stocktakeProducts(products, [], { kind: "all" }).map((p) => p.id)).toEqual(["apple", "b", "Éclair"]);
    expect(stocktakeProducts(products, [], { kind: "category", value: "FOOD" }).map((p) => p.id)).toEqual(["apple", "Éclair"]);
    expect(stocktakeProducts(products, purchases, { kind: "supplier", value: "s1" }).map((p) => p.id)).toEqual(["b"]);
    expect(stocktakeCategories(products)).toEqual(["Food"]);
  });

  it("takes each person's newest count and the newest person, and marks disagreement", () => {
    const latest = latestCounts([
      count("a", "Ann", 10, 5), count("a", "Bo", 12, 7), count("a", "Ann", 11, 3),
      count("b", "Ann", 4, 2), count("b", "Bo", 4, 3),
      count("c", "Ann", 9, 9, { deleted_at: 10 }),
    ]);
    expect(latest.get("a")).toMatchObject({ qty: 12, at: 7, disagree: true, people: [{ person: "Bo" }, { person: "Ann", qty: 10 }] });
    expect(latest.get("b")).toMatchObject({ qty: 4, disagree: false });
    expect(latest.has("c")).toBe(false);
  });

  it.each([
    [[{ text: "1", factor: 24 }, { text: "3", factor: 1 }], { total: 27 }],
    [[{ text: "", factor: 24 }, { text: "2,5", factor: 1 }], { total: 2.5 }],
    [[{ text: "1O", factor: 1 }], { error: "bad_count" }],
    [[{ text: "-1", factor: 1 }], { error: "bad_count" }],
    [[{ text: "2.500", factor: 1 }], { total: 2.5 }],
    [[{ text: "1", factor: 24 }, { text: "1,250", factor: 1 }], { total: 25.25 }, "fr"],
    [[{ text: "1.250", factor: 1 }], { error: "bad_count" }, "fr"],
  ])("count fields %j give %j", (fields, want, language = "en") => {
    expect(countTotal(fields, language)).toEqual(want);
  });
});

describe("writers", () => {
  it("approves with stock at each count's time: a sale after the count still comes off", async () => {
    const id = await createStocktake("  Shelf A ", { kind: "category", value: "food" });
    clock = 2_000;
    await recordCount(id, "Éggs", 4);
    await currentDb().stock_movements.put({ ...moved("Éggs", -2, 2_500), reason: "sale" });
    const diff = await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    expect(diff.lines.map((l) => [l.product_id, l.expected, l.counted, l.difference])).toEqual([["Éggs", 5, 4, -1]]);
    expect(diff.uncounted.map((p) => p.id)).toEqual(["Bread"]);
    expect((await movements(id)).map((m) => [m.product_id, m.qty, m.reason, m.note])).toEqual([["Éggs", -1, "stocktake", "Stocktake: Shelf A"]]);
    const row = await currentDb().stocktakes.get(id);
    expect(row).toMatchObject({ status: "approved", approved_by: "Wanjiru", result: [{ product_id: "Éggs", expected: 5, counted: 4, cost: 10 }] });
    const [entry] = await currentDb().activity_log.toArray();
    expect(entry).toMatchObject({ action: "stocktake_approved", target_type: "stocktake", target_id: id });
    expect(entry.details).toEqual({ name: "Shelf A", net_value: -10, short_value: 10, over_value: 0, changed: 1, uncounted: "leave", shortages_as_loss: false });
    expect(entry.summary).toContain('"Shelf A"');
  });

  it("zeroes uncounted products and writes shortages as loss, gains as stocktake", async () => {
    const id = await createStocktake("All", { kind: "all" });
    await recordCount(id, "Soap", 13);
    await approveStocktake(id, { uncounted: "zero", shortagesAsLoss: true });
    const written = (await movements(id)).map((m) => [m.product_id, m.qty, m.reason]).sort();
    expect(written).toEqual([["Bread", -3, "loss"], ["Soap", 1, "stocktake"], ["Éggs", -5, "loss"]]);
  });

  it("freezes and logs a count where everything matches, writing no movement", async () => {
    const id = await createStocktake("Match", { kind: "all" });
    await recordCount(id, "Soap", 12);
    await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    expect(await movements(id)).toEqual([]);
    expect((await currentDb().stocktakes.get(id))?.result).toHaveLength(1);
    expect(await currentDb().activity_log.count()).toBe(1);
  });

  it("removes only my own counts", async () => {
    const id = await createStocktake("Mine", { kind: "all" });
    await recordCount(id, "Soap", 3);
    await currentDb().stocktake_counts.put({ ...count("Soap", "Bo", 5, 900), stocktake_id: id });
    await removeMyCounts(id, "Soap");
    const live = (await currentDb().stocktake_counts.toArray()).filter((c) => c.deleted_at == null);
    expect(live.map((c) => c.created_by)).toEqual(["Bo"]);
  });

  it.each([
    ["a bad count", async (id: string) => recordCount(id, "Soap", NaN), "bad_count"],
    ["a negative count", async (id: string) => recordCount(id, "Soap", -1), "bad_count"],
    ["a missing stocktake", async () => recordCount("nope", "Soap", 1), "stocktake_missing"],
    ["a count after cancelling", async (id: string) => { await cancelStocktake(id); await recordCount(id, "Soap", 1); }, "stocktake_closed"],
    ["a second approval", async (id: string) => {
      await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
      await approveStocktake(id, { uncounted: "leave", shortagesAsLoss: false });
    }, "stocktake_closed"],
  ])("refuses %s", async (_why, act, code) => {
    const id = await createStocktake("X", { kind: "all" });
    await expect(act(id)).rejects.toThrow(code);
  });

  it("lets a helper count but not start, cancel, approve or remove", async () => {
    const id = await createStocktake("X", { kind: "all" });
    await setMeta("role", "helper");
    await recordCount(id, "Soap", 2);
    for (const act of [
      () => createStocktake("Y", { kind: "all" }),
      () => cancelStocktake(id),
      () => approveStocktake(id, { uncounted: "zero", shortagesAsLoss: false }),
      () => removeMyCounts(id, "Soap"),
    ])
      await expect(act()).rejects.toThrow("owner_only");
    expect((await currentDb().stocktakes.get(id))?.status).toBe("counting");
  });
});
