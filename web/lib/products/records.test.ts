import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { NO_BUSINESS } from "../../data/writer";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { findByBarcode, quantityText } from "../money";
import { addProducts, deleteProduct, saveProduct } from "./records";
import { searchProducts } from "./search";
import { alreadyOwned, ownedNames, starterProduct } from "./starter";
import { starterCatalogue } from "./starter-lists";
import type { Product } from "./types";

async function openShop() {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await currentDb().businesses.put({ id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", settings: {} } as never);
}

const product = async (id: string) => (await currentDb().products.get(id)) as unknown as Product;
const movements = () => currentDb().stock_movements.toArray();
const activity = () => currentDb().activity_log.toArray();

const sugar = { name: " Sugar ", barcode: " 616 ", base_unit: "", sell_price: 150, cost_price: 120, low_stock_level: 5, track_stock: true, units: [] };

beforeEach(openShop);

describe("saveProduct", () => {
  it("writes a new product with its defaults and its opening stock", async () => {
    const id = await saveProduct({ ...sugar, track_expiry: true }, null, 12, 1_900_000_000_000);
    expect(await product(id)).toMatchObject({ name: "Sugar", barcode: "616", base_unit: "pc", level_prices: {}, tax_code: "", category: "", track_expiry: true });
    expect(await movements()).toEqual([expect.objectContaining({ product_id: id, qty: 12, reason: "opening", ref_id: null, note: "", expires_at: 1_900_000_000_000, created_by: "Wanjiru" })]);
    expect(await activity()).toEqual([]);
  });

  it("rounds every stored price to the cent", async () => {
    const id = await saveProduct({
      ...sugar,
      sell_price: 10.005,
      cost_price: 3.333,
      units: [{ name: "bale", factor: 12, price: 120.066, barcode: "" }],
      level_prices: { wh: { pc: 9.999, bale: -1 } },
    });
    expect(await product(id)).toMatchObject({ sell_price: 10.01, cost_price: 3.33, units: [{ price: 120.07 }], level_prices: { wh: { pc: 10 } } });
  });

  it.each([
    ["counting off", { track_stock: false }, null, 5],
    ["a quantity of 0", {}, null, 0],
  ])("writes no opening movement with %s", async (_why, over, _id, qty) => {
    await saveProduct({ ...sugar, ...over }, null, qty);
    expect(await movements()).toEqual([]);
  });

  it("gives an existing product no opening movement and keeps what the fields leave out", async () => {
    const id = await saveProduct({ ...sugar, level_prices: { wh: { pc: 140 } }, category: "Sugar", tax_code: "B" });
    await saveProduct({ name: "Sugar 1kg", sell_price: 150, cost_price: 120 }, id, 10);
    expect(await product(id)).toMatchObject({ name: "Sugar 1kg", level_prices: { wh: { pc: 140 } }, category: "Sugar", tax_code: "B" });
    expect(await movements()).toEqual([]);
  });

  it.each([
    ["the selling price", { sell_price: 160 }, 1],
    ["only the buying price", { cost_price: 125 }, 1],
    ["neither price", { name: "Sukari" }, 0],
  ])("logs a price change when %s changes", async (_why, over, entries) => {
    const id = await saveProduct(sugar);
    await saveProduct({ ...sugar, ...over }, id);
    const log = await activity();
    expect(log).toHaveLength(entries);
    if (entries) {
      expect(log[0]).toMatchObject({ action: "price_change", target_type: "product", target_id: id });
      expect(log[0].details).toEqual({
        name: (over as { name?: string }).name ?? "Sugar",
        before: { sell_price: 150, cost_price: 120 },
        after: { sell_price: (over as { sell_price?: number }).sell_price ?? 150, cost_price: (over as { cost_price?: number }).cost_price ?? 120 },
      });
    }
  });

  it("writes a new product under a new id when the id is gone", async () => {
    const id = await saveProduct(sugar, "gone-id", 3);
    expect(id).not.toBe("gone-id");
    expect(await movements()).toHaveLength(1);
  });

  it("fails without a business on the phone and writes nothing", async () => {
    await resetDataForTests();
    await expect(saveProduct(sugar, null, 4)).rejects.toThrow(NO_BUSINESS);
    expect(await currentDb().products.count()).toBe(0);
  });
});

describe("deleteProduct", () => {
  it("marks the product, logs it once, and leaves its movements", async () => {
    const id = await saveProduct(sugar, null, 5);
    await deleteProduct(id);
    await deleteProduct(id);
    expect((await product(id)).deleted_at).not.toBeNull();
    expect((await activity()).map((a) => a.action)).toEqual(["product_delete"]);
    expect(await movements()).toHaveLength(1);
  });
});

describe("addProducts and the starter list", () => {
  it("writes starter items with their bulk unit, rounded, with no stock and no activity", async () => {
    const groups = starterCatalogue("retail");
    const flour = groups[0];
    const item = flour.items[0];
    const fields = starterProduct(item, flour, 190.333, { sw: true, stockModule: true, expiryOnNewItems: false });
    expect(await addProducts([fields])).toBe(1);
    const [row] = await currentDb().products.toArray();
    expect(row).toMatchObject({ name: "Unga wa mahindi 2kg", base_unit: "pakiti", sell_price: 190.33, low_stock_level: 5, category: "Unga, mchele na nafaka", track_stock: true });
    expect(row.units).toEqual([{ name: "robota", factor: 12, price: 2284, barcode: "" }]);
    expect(await movements()).toEqual([]);
    expect(await activity()).toEqual([]);
  });

  it("locks an item already in the list only in the language the page shows", () => {
    const [group] = starterCatalogue("retail");
    const owned = ownedNames([{ name: " unga wa mahindi 2KG " }, { name: "Rice 1kg", deleted_at: 4 }]);
    expect(alreadyOwned(owned, group.items[0], true)).toBe(true);
    expect(alreadyOwned(owned, group.items[0], false)).toBe(false);
    expect(alreadyOwned(owned, group.items[4], false)).toBe(false);
  });

  it("holds the groups and item counts of each kind; an unknown kind reads as custom", () => {
    const counts = (kind: string) => starterCatalogue(kind).map((g) => g.items.length);
    expect(counts("retail")).toEqual([10, 13, 7, 6, 7, 5, 14, 14, 5]);
    expect(counts("no-such-kind")).toEqual(counts("custom"));
    expect(counts("bar")).toEqual([6, 7, 3, 6, 5, 2]);
    expect(counts("manufacturer")).toEqual([]);
    const services = starterCatalogue("delivery")[0].items;
    expect(services.every((i) => i.service)).toBe(true);
    expect(starterProduct(services[0], starterCatalogue("delivery")[0], 100, { sw: false, stockModule: true, expiryOnNewItems: true })).toMatchObject({ track_stock: false, track_expiry: false, base_unit: "trip" });
  });
});

describe("finding products", () => {
  const p = (id: string, name: string, over: Partial<Product> = {}) =>
    ({ id, name, barcode: "", base_unit: "pc", sell_price: 1, units: [], deleted_at: null, ...over }) as Product;
  const list = [
    p("a", "Bread", { barcode: "111" }),
    p("b", "Milk", { units: [{ name: "crate", factor: 12, price: 600, barcode: "222" }] }),
    p("c", "Milk powder", { barcode: "222" }),
    p("d", "Old milk", { barcode: "333", deleted_at: 5 }),
  ];

  it.each([
    ["part of a name, any case", " MILK ", ["b", "c", "d"]],
    ["a base barcode", "111", ["a"]],
    ["a unit's barcode", "222", ["b", "c"]],
    ["nothing", "zzz", []],
  ])("the search finds %s", (_why, query, ids) => {
    expect(searchProducts(list, query).map((x) => x.id)).toEqual(ids);
  });

  it("finds a barcode with spaces around it, the first live product winning", () => {
    expect(findByBarcode(list, " 222 ")).toMatchObject({ product: { id: "b" }, unit: { name: "crate", factor: 12 } });
    expect(findByBarcode(list, "333")).toBeUndefined();
  });

  it.each([
    [30, "1 carton + 6 pc"],
    [20, "20 pc"],
    [48, "2 carton"],
  ])("writes %s on hand as %s", (qty, text) => {
    const units = [
      { name: "carton", factor: 24, price: 1, barcode: "" },
      { name: "dozen", factor: 12, price: 1, barcode: "" },
    ];
    expect(quantityText(p("x", "Soap", { units }), qty)).toBe(text);
  });
});
