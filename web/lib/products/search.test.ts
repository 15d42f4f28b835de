import { describe, expect, it, vi } from "vitest";
import { findByBarcode, hasBarcode } from "../money";
import { lookUpBarcode } from "../sale-screen/cart";
import { prepareCatalogue, productByCode, searchProducts } from "./search";

const words = ["Sugar", "Maize flour", "Rice", "Soap 800", "Salt", "Sugar cane juice"];
const products = Array.from({ length: 60 }, (_, i) => ({
  id: `p${i}`,
  deleted_at: i % 17 === 5 ? 1 : null,
  name: `${words[i % words.length]} ${i}`,
  // Some barcodes that are also text found in names, and one code on two products.
  barcode: i === 7 ? "41" : i === 9 ? "41" : `6161${i}`,
  base_unit: "pc",
  sell_price: 10,
  units: i % 4 === 0 ? [{ name: "ctn", factor: 12, price: 100, barcode: `7161${i}` }] : [],
  category: i % 2 ? "Dry goods" : "Drinks",
}));

// The rule as written: a name containing the text, a barcode equal to it, or the category.
const plain = (query: string, category = false) => {
  const key = query.trim().toLowerCase();
  if (!key) return products;
  return products.filter((p) => p.name.toLowerCase().includes(key) || hasBarcode(p, query) || (category && p.category.toLowerCase().includes(key)));
};

describe("product search from the catalogue's index", () => {
  it("finds what a walk over the list finds, also while a query grows, shrinks and changes", () => {
    const typed = ["s", "su", "sug", "suga", "sugar", "sugar ", "sug", "ar", "41", " 41 ", "61612", "716112", "soap 8", "dry", "DRINKS", "zz", "", "4"];
    for (const category of [false, true]) {
      for (const q of typed) expect(searchProducts(products, q, { category }).map((p) => p.id)).toEqual(plain(q, category).map((p) => p.id));
    }
  });

  it("answers a barcode with the first live product in list order", () => {
    expect(productByCode(products, "41")?.id).toBe("p7");
    expect(productByCode(products, "71618")?.id).toBe("p8");
    expect(productByCode(products, "6161" + 5)).toBeUndefined();
    expect(productByCode([{ ...products[7], deleted_at: 1 }, products[9]], "41")?.id).toBe("p9");
  });
});

describe("the index made as a list arrives", () => {
  // A list long enough to be made in several steps; a search may come before, between or after them.
  const many = Array.from({ length: 9000 }, (_, i) => ({ ...products[i % products.length], id: `m${i}`, name: `${words[i % words.length]} ${i}`, barcode: `8${i}` }));
  const walk = (list: typeof many, q: string) => list.filter((p) => p.name.toLowerCase().includes(q) || hasBarcode(p, q)).map((p) => p.id);

  it("answers as a walk over the list does whenever the search comes, also when a newer list takes its place", () => {
    vi.useFakeTimers();
    try {
      prepareCatalogue(many);
      vi.advanceTimersToNextTimer();
      // Midway: the search finishes the index from where it had got to.
      expect(searchProducts(many, "sugar 8").map((p) => p.id)).toEqual(walk(many, "sugar 8"));
      expect(productByCode(many, "88999")?.id).toBe("m8999");
      const newer = [...many.slice(0, 4500), { ...many[4500], name: "Soap changed" }, ...many.slice(4501)];
      prepareCatalogue(many.slice(0, 100));
      prepareCatalogue(newer);
      vi.advanceTimersToNextTimer();
      vi.runAllTimers();
      expect(searchProducts(newer, "changed").map((p) => p.id)).toEqual(["m4500"]);
      expect(searchProducts(newer, "soap").map((p) => p.id)).toEqual(walk(newer, "soap"));
      expect(searchProducts(many.slice(0, 100), "salt").map((p) => p.id)).toEqual(walk(many.slice(0, 100), "salt"));
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("a UPC-A code, saved or read in its 13-digit EAN form", () => {
  const item = (id: string, name: string, barcode: string, units: { name: string; factor: number; price: number; barcode: string }[] = []) =>
    ({ id, deleted_at: null, name, barcode, base_unit: "pc", sell_price: 120, units, category: "" });
  const milk12 = item("milk", "Milk", "036000291452");
  const milk13 = item("milk", "Milk", "0036000291452");
  const crate13 = item("crate", "Soda", "6001001", [{ name: "crate", factor: 24, price: 1300, barcode: "0614141000036" }]);

  it.each([
    ["saved as EAN-13, read as UPC-A", [milk13], "036000291452", "milk", "pc"],
    ["saved as UPC-A, read as EAN-13", [milk12], "0036000291452", "milk", "pc"],
    ["a carton's code read as UPC-A", [crate13], " 614141000036 ", "crate", "crate"],
  ])("is found %s by every lookup of a scan", (_what, list, code, id, unit) => {
    expect(findByBarcode(list, code)).toMatchObject({ product: { id }, unit: { name: unit } });
    expect(hasBarcode(list[0], code)).toBe(true);
    expect(productByCode(list, code.trim())?.id).toBe(id);
    expect(searchProducts(list, code).map((p) => p.id)).toEqual([id]);
    expect(lookUpBarcode(list as never, code)).toMatchObject({ product: { id }, unit: { name: unit } });
  });

  it("finds the product carrying the code as read before one carrying its other form, and leaves other codes alone", () => {
    const other = item("other", "Another", "036000291452");
    for (const list of [[milk13, other], [other, milk13]]) {
      expect(findByBarcode(list, "0036000291452")?.product.id).toBe("milk");
      expect(productByCode(list, "0036000291452")?.id).toBe("milk");
      expect(lookUpBarcode(list as never, "036000291452")?.product.id).toBe("other");
    }
    // Only a leading 0 of a 13-digit code is the UPC-A's: an EAN-13 of another country is not shortened.
    expect(findByBarcode([item("x", "X", "616100000001")], "6616100000001")).toBeUndefined();
    expect(findByBarcode([item("x", "X", "36000291452")], "036000291452")).toBeUndefined();
  });
});
