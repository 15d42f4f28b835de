import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { stockLevels } from "../money";
import type { Product } from "../products/types";
import { NO_RECIPE, productionPlan, saveProductionRun, saveRecipe, voidProductionRun, type Recipe } from ".";

const item = (id: string, over: Partial<Product> = {}) =>
  ({
    id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: id, barcode: "", base_unit: "kg", sell_price: 0, cost_price: 0,
    low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "", ...over,
  }) as Product;

const recipe: Recipe = { yield: 10, other_cost: 50, materials: [{ product_id: "flour", name: "Flour", qty: 2 }, { product_id: "sugar", name: "Sugar", qty: 0.5 }] };

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Baraka");
  await currentDb().products.bulkPut([
    item("flour", { name: "Flour", cost_price: 100 }),
    item("sugar", { name: "Sugar", cost_price: 0, track_stock: false }),
    item("bread", { name: "Bread", base_unit: "loaf", cost_price: 20, recipe }),
  ]);
});

const products = async () => (await currentDb().products.toArray()) as Product[];
const levels = async () => stockLevels((await currentDb().stock_movements.toArray()) as never);
const bread = async () => (await currentDb().products.get("bread")) as Product;

describe("productionPlan", () => {
  it("costs each unit made from its materials and other costs, and finds what is short", async () => {
    const plan = productionPlan(recipe, 2, await products(), new Map([["flour", 3]]));
    expect(plan).toMatchObject({ qtyMade: 20, materialsCost: 400, otherCost: 100, total: 500, unitCost: 25, short: true });
    expect(plan.materials).toEqual([
      { product_id: "flour", name: "Flour", qty: 4, cost: 100, onHand: 3, short: 1 },
      { product_id: "sugar", name: "Sugar", qty: 1, cost: 0, onHand: null, short: 0 },
    ]);
    expect(productionPlan({ ...recipe, yield: 0 }, 1, []).unitCost).toBe(0);
  });
});

describe("recipes and runs", () => {
  it("cleans a saved recipe: the product itself and empty quantities are dropped", async () => {
    await saveRecipe("bread", { yield: -1, other_cost: 12.345, materials: [{ product_id: "bread", name: "Bread", qty: 1 }, { product_id: "flour", name: "Flour", qty: 0 }, { product_id: "sugar", name: "Sugar", qty: 0.333 }] });
    expect((await bread()).recipe).toEqual({ yield: 1, other_cost: 12.35, materials: [{ product_id: "sugar", name: "Sugar", qty: 0.33 }] });
    await saveRecipe("bread", null);
    expect((await bread()).recipe).toBeNull();
  });

  it("moves materials out and bread in at the computed cost; cancelling puts stock and price back", async () => {
    const run = await saveProductionRun("bread", 2, "  morning  ");
    expect(run).toMatchObject({ product_name: "Bread", qty: 20, unit_cost: 25, other_cost: 100, note: "morning", status: "open", created_by: "Baraka" });
    expect(Object.fromEntries(await levels())).toEqual({ flour: -4, bread: 20 });
    expect((await bread()).cost_price).toBe(25);

    // A purchase between two runs is the later price; cancelling the second run goes back to it.
    await currentDb().purchases.put({
      id: "pur", business_id: "biz", created_at: 2, updated_at: 2, deleted_at: null, status: "open", purchased_at: run.made_at + 1,
      items: [{ product_id: "bread", name: "Bread", unit: "tray", factor: 12, qty: 1, cost: 264, line_total: 264 }],
    });
    await new Promise((r) => setTimeout(r, 5));
    await saveRecipe("bread", { ...recipe, other_cost: 150 });
    const second = await saveProductionRun("bread", 1, "");
    expect(second.unit_cost).toBe(35);
    await voidProductionRun(second.id);
    expect((await bread()).cost_price).toBe(22);
    expect((await currentDb().production_runs.get(second.id))?.status).toBe("void");
    await voidProductionRun(second.id);
    await voidProductionRun(run.id);
    expect((await bread()).cost_price).toBe(22);
    expect(Object.fromEntries(await levels())).toEqual({ flour: 0, bread: 0 });
    const voids = (await currentDb().stock_movements.toArray()).filter((m) => m.reason === "void");
    expect(voids.every((m) => m.note === "Bread")).toBe(true);
    expect(voids).toHaveLength(4);
  });

  it("keeps a buying price changed by hand since the run", async () => {
    const run = await saveProductionRun("bread", 1, "");
    await currentDb().products.update("bread", { cost_price: 40 });
    await voidProductionRun(run.id);
    expect((await bread()).cost_price).toBe(40);
  });

  it("refuses a product without recipe, a deleted product and batches not above 0", async () => {
    await currentDb().products.put(item("cake", { recipe: null }));
    await currentDb().products.put(item("bun", { recipe, deleted_at: 5 }));
    for (const [id, n] of [["cake", 1], ["bun", 1], ["bread", 0], ["none", 1]] as const) {
      await expect(saveProductionRun(id, n, "")).rejects.toThrow(NO_RECIPE);
    }
    expect(await currentDb().production_runs.count()).toBe(0);
  });
});
