import { describe, expect, it } from "vitest";
import { hasBarcode } from "../money";
import { productByCode, searchProducts } from "./search";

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
