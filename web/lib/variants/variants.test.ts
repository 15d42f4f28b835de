import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { findByBarcode, stockLevels } from "../money";
import type { Product } from "../products/types";
import { availableOf, clampQuantity, colourSwatch, createVariants, addVariant, describeVariantGroup, initialChoice, orderSizes, priceRangeText, splitList, splitVariantLabels, variantLabels, variantPickerRows } from ".";

describe("labels", () => {
  it("splits typed lists and crosses sizes with colours", () => {
    expect(splitList(" S, m;M\nL,, ")).toEqual(["S", "m", "L"]);
    expect(variantLabels(["S", "M", "L"], ["Black", "Red"])).toEqual(["S / Black", "S / Red", "M / Black", "M / Red", "L / Black", "L / Red"]);
    expect(variantLabels(["S", "M"], [])).toEqual(["S", "M"]);
    expect(variantLabels([], ["Red"])).toEqual(["Red"]);
  });

  it.each([
    ["slashed labels", ["M / Black", "XL / Dark / Navy"], [["M", "Black"], ["XL / Dark", "Navy"]]],
    ["plain colours", ["Black", "Red"], [["", "Black"], ["", "Red"]]],
    ["a size among colours makes all sizes", ["Black", "Large"], [["Black", ""], ["Large", ""]]],
    ["Kiswahili colours", ["Nyekundu", "kijani kibichi"], [["", "Nyekundu"], ["", "kijani kibichi"]]],
    ["a plain label beside slashed ones", ["M / Red", "Red", "Pink floral", "XL"], [["M", "Red"], ["", "Red"], ["", "Pink floral"], ["XL", ""]]],
  ])("reads sizes and colours: %s", (_, labels, expected) => {
    expect(splitVariantLabels(labels).map((s) => [s.size, s.colour])).toEqual(expected);
  });

  it.each([
    [["10", "8", "12"], ["8", "10", "12"]],
    [["M", "S", "xl"], ["S", "M", "xl"]],
    [["Small", "Large"], ["Small", "Large"]],
    [["41,5", "40", "m"], ["41,5", "40", "m"]],
    [["M", "m", ""], ["M"]],
  ])("orders sizes %j as %j", (sizes, expected) => {
    expect(orderSizes(sizes)).toEqual(expected);
  });

  it("takes the swatch of the last colour word", () => {
    expect(colourSwatch("Navy and white")).toBe("#FFFFFF");
    expect(colourSwatch("Floral")).toBeNull();
  });
});

const product = (id: string, label: string, over: Partial<Product> = {}) =>
  ({ id, name: `Shirt ${label}`, sell_price: 500, track_stock: true, variant: { group: "g", base: "Shirt", label }, ...over }) as Product;

describe("the till's group rows and sheet", () => {
  it("makes one row of a group only when two of its products are listed", () => {
    const soap = { id: "soap", name: "Soap" } as Product;
    const rows = variantPickerRows([product("a", "S"), soap, product("b", "M"), product("c", "L", { variant: { group: "h", base: "Cap", label: "L" } })]);
    expect(rows.map((r) => (r.kind === "group" ? `group ${r.name} ${r.products.length}` : r.product.id))).toEqual(["group Shirt 2", "soap", "c"]);
  });

  it("offers what is left after the sale's own lines, and starts on a colour with stock", () => {
    const list = [product("a", "M / Black"), product("b", "M / Red"), product("c", "L / Red", { track_stock: false })];
    const group = describeVariantGroup(list);
    expect(group).toMatchObject({ name: "Shirt", sizes: ["M", "L"], colours: ["Black", "Red"] });
    const levels = new Map([["a", 3], ["b", 0]]);
    const inSale = new Map([["a", 1]]);
    expect(availableOf(list[0], levels, inSale)).toBe(2);
    expect(availableOf(list[2], levels, inSale)).toBeNull();
    expect(initialChoice(group, levels, new Map([["a", 3]]))).toEqual({ colour: "Red", size: "" });
    expect(clampQuantity(5, 2)).toBe(2);
    expect(clampQuantity(0, null)).toBe(1);
    expect(priceRangeText([500, 650, 500], "KES")).toMatch(/500.* – 650$/);
  });
});

beforeEach(async () => {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
});

describe("writing variants", () => {
  it("makes one product per label with its opening stock, and never shares a barcode", async () => {
    const fields = {
      name: " T-shirt ", barcode: "6161", base_unit: "", sell_price: 800, cost_price: 500, track_stock: true, low_stock_level: 2,
      units: [{ name: "dozen", factor: 12, price: 9000, barcode: "6162" }],
    };
    const ids = await createVariants(fields, [{ label: "S", stock: 4 }, { label: " ", stock: 9 }, { label: "M ", stock: 0 }]);
    expect(ids).toHaveLength(2);
    const made = (await currentDb().products.bulkGet(ids)) as Product[];
    expect(made.map((p) => [p.name, p.barcode, p.base_unit, p.variant?.label, p.units[0].barcode])).toEqual([
      ["T-shirt S", "", "pc", "S", ""],
      ["T-shirt M", "", "pc", "M", ""],
    ]);
    expect(made[0].variant?.group).toBe(made[1].variant?.group);
    const moves = await currentDb().stock_movements.toArray();
    expect(moves.map((m) => [m.product_id, m.qty, m.reason])).toEqual([[ids[0], 4, "opening"]]);

    // A size added later copies prices and units, but no code of the size it came from.
    await currentDb().products.put({ ...made[0], barcode: "6161", units: [{ ...made[0].units[0], barcode: "6162" }] });
    const added = await addVariant(made[0], "L", 2);
    const all = (await currentDb().products.toArray()) as Product[];
    const large = all.find((p) => p.id === added)!;
    expect(large).toMatchObject({ name: "T-shirt L", sell_price: 800, barcode: "", variant: { group: made[0].variant!.group, base: "T-shirt", label: "L" } });
    expect(large.units).toEqual([{ name: "dozen", factor: 12, price: 9000, barcode: "" }]);
    expect(findByBarcode(all, "6162")?.product.id).toBe(ids[0]);
    expect(stockLevels((await currentDb().stock_movements.toArray()) as never).get(added)).toBe(2);
  });
});
