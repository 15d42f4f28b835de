import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, setMeta } from "../data/db";
import { installMemoryStorage } from "../data/testing/memory-storage";
import { resetDataForTests } from "../data/testing/reset";
import { saveProduct } from "../lib/products/records";
import type { Product } from "../lib/products/types";
import { isValidEan13 } from "./barcodes";
import {
  DEFAULT_LABEL_FIELDS,
  LABEL_SEPARATOR,
  assignInStoreBarcodes,
  clampCopies,
  labelReceiptLines,
  labelSearch,
  labelSheets,
  newInStoreBarcode,
  purchaseLabelCounts,
  randomTenDigits,
  usedBarcodes,
  type LabelProduct,
} from "./labels";

const soap: LabelProduct = { id: "soap", name: "Soap", barcode: "6001001000017", sell_price: 120 };
const money = (x: number) => `KES ${x}`;

describe("label lists", () => {
  it.each<[number, number]>([
    [600, 500],
    [Number.NaN, 0],
    [2.6, 3],
    [-4, 0],
  ])("copies %s are %s", (x, n) => expect(clampCopies(x)).toBe(n));

  it("finds unchosen products by name or by an exact base or unit barcode", () => {
    const rice = { id: "rice", name: "Rice 5kg", barcode: "111", units: [{ name: "bag", factor: 5, price: 1, barcode: "6009000000002" }] } as unknown as Product;
    const oil = { id: "oil", name: "Cooking oil", barcode: "222", units: [] } as unknown as Product;
    const names = (q: string, chosen: string[] = []) => labelSearch([rice, oil], new Set(chosen), q).map((p) => p.id);
    expect([names(" RICE "), names("6009000000002"), names("600900"), names("222"), names("o", ["oil"]), names("  ")]).toEqual([["rice"], ["rice"], [], ["oil"], [], []]);
  });

  it("counts a label for every piece bought", () => {
    const counts = purchaseLabelCounts({
      id: "p1",
      purchased_at: 1,
      items: [
        { product_id: "soda", qty: 2, factor: 12 },
        { product_id: "rice", qty: 0.5, factor: 1 },
        { product_id: "oil", qty: 3, factor: 0 },
        { product_id: null, qty: 9, factor: 1 },
      ],
    });
    expect(Object.fromEntries(counts)).toEqual({ soda: 24, rice: 1, oil: 3 });
  });

  it.each<[string, number, number, number[]]>([
    ["30 labels, 5 skipped: 5 empty and 19, then 11", 30, 5, [19, 11]],
    ["skipping more than a sheet leaves its last sticker", 1, 30, [1]],
  ])("%s", (_, copies, skip, filled) => {
    const pages = labelSheets([{ product: soap, copies }], "3x8", skip);
    expect(pages.map((p) => p.filter(Boolean).length)).toEqual(filled);
    expect(pages[0]!.slice(0, Math.min(skip, 23)).every((c) => c === null)).toBe(true);
  });

  it("prints copies one below the other with separators only between them", () => {
    const lines = labelReceiptLines([{ product: soap, copies: 3 }], { ...DEFAULT_LABEL_FIELDS, shop: true }, "Duka", money);
    expect(lines.filter((l) => l.left === LABEL_SEPARATOR)).toHaveLength(2);
    expect(lines.slice(0, 4)).toEqual([
      { left: "Duka", center: true },
      { left: "Soap", bold: true, center: true },
      { left: "KES 120", bold: true, center: true },
      { left: "", center: true, barcode: { kind: "ean13", data: "6001001000017" } },
    ]);
    expect(lines[4]).toEqual({ left: LABEL_SEPARATOR, center: true });
  });
});

describe("in-store barcodes", () => {
  it("are 20, ten digits and a valid check digit, never one in use", () => {
    const first = newInStoreBarcode(new Set(), () => "12345");
    expect(first).toMatch(/^200000012345\d$/);
    expect(isValidEan13(first)).toBe(true);
    const digits = ["12345", "999"];
    expect(newInStoreBarcode(new Set([first]), () => digits.shift()!)).toMatch(/^200000000999\d$/);
    expect(() => newInStoreBarcode(new Set([first]), () => "12345")).toThrow("no_free_barcode");
    expect(randomTenDigits()).toMatch(/^\d{10}$/);
    expect(usedBarcodes([{ ...soap, barcode: " 61 ", units: [{ name: "box", factor: 6, price: 1, barcode: "62" }, { name: "x", factor: 2, price: 1, barcode: " " }] }])).toEqual(new Set(["61", "62"]));
  });

  beforeEach(async () => {
    await resetDataForTests();
    installMemoryStorage();
    await setMeta("business_id", "biz");
    await currentDb().businesses.put({ id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", settings: {} } as never);
  });

  it("are made for products without a barcode only, kept on the product with its units", async () => {
    const base = { base_unit: "pc", sell_price: 10, cost_price: 5, low_stock_level: 0, track_stock: false };
    const a = await saveProduct({ ...base, name: "A", barcode: "", units: [{ name: "box", factor: 6, price: 50, barcode: "9001" }] });
    const b = await saveProduct({ ...base, name: "B", barcode: "", units: [] });
    const c = await saveProduct({ ...base, name: "C", barcode: "not printable é", units: [] });
    const made = await assignInStoreBarcodes([a, b, c, "gone"]);
    expect([...made.keys()].sort()).toEqual([a, b].sort());
    const [ca, cb] = [made.get(a)!, made.get(b)!];
    expect(ca).not.toBe(cb);
    for (const code of [ca, cb]) expect([code.startsWith("20"), isValidEan13(code)]).toEqual([true, true]);
    const stored = await currentDb().products.get(a);
    expect(stored).toMatchObject({ barcode: ca, units: [{ name: "box", barcode: "9001" }] });
    expect((await currentDb().products.get(c))?.barcode).toBe("not printable é");
  });
});
