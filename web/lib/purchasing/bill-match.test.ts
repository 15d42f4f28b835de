import { describe, expect, it } from "vitest";
import type { Product } from "../products/types";
import { billLinesToAdd, billNameTokens, billTotalDiffers, matchBillProduct, matchBillSupplier, matchBillUnit } from "./bill-match";

const product = (id: string, name: string, units: { name: string; factor: number }[] = []) =>
  ({ id, name, base_unit: "pc", sell_price: 1, barcode: "", units: units.map((u) => ({ ...u, price: 1, barcode: "" })) }) as unknown as Product;

const products = [product("sugar", "Sugar 2kg", [{ name: "bale", factor: 10 }]), product("soap", "Geisha Soap 100g"), product("milk", "Fresh  Milk 500ml")];

describe("matching a bill read from a photo", () => {
  it("joins a number and its unit into one word", () => {
    expect(billNameTokens("SUGAR 2 KG")).toEqual(["sugar", "2kg"]);
    expect(billNameTokens(" Sugar 2kg ")).toEqual(["sugar", "2kg"]);
    expect(billNameTokens("Rice, 1.5 Kg (pishori)")).toEqual(["rice", "1.5kg", "pishori"]);
  });

  it.each([
    ["SUGAR 2 KG", "sugar"],
    ["fresh milk 500ml", "milk"],
    ["GEISHA 100G", "soap"], // two words of three
    ["GEISHA", undefined], // one of three is not above a half
    ["bread", undefined],
  ])("%j finds %j", (written, id) => {
    expect(matchBillProduct(products, written)?.id).toBe(id);
  });

  it("finds the unit as written, plural or not, else the base unit", () => {
    expect(matchBillUnit(products[0], " Bales ")).toEqual({ name: "bale", factor: 10 });
    expect(matchBillUnit(products[0], "PCS")).toEqual({ name: "pc", factor: 1 });
    expect(matchBillUnit(products[0], "carton")).toEqual({ name: "pc", factor: 1 });
  });

  it.each([
    ["brookside dairy", "Brookside Dairy"],
    ["BROOKSIDE DAIRY LTD", "Brookside Dairy"],
    ["Jumla", "Jumla Wholesalers"],
    ["abc", "Abc"],
    ["Ab", undefined], // a name under 4 letters only counts when it is the same
    ["", undefined],
  ])("supplier %j is %j", (read, name) => {
    const suppliers = [{ name: "Abc" }, { name: "Brookside Dairy" }, { name: "Jumla Wholesalers" }];
    expect(matchBillSupplier(suppliers, read)?.name).toBe(name);
  });

  it("adds the ticked lines with product, unit and quantity, and warns when the printed total is off by 1 or more", () => {
    const lines = billLinesToAdd([
      { ticked: true, product: products[0], unit: { name: "bale", factor: 10 }, qty: 2, cost: 1450.5 },
      { ticked: true, product: products[1], unit: { name: "pc", factor: 1 }, qty: 3, cost: Number.NaN },
      { ticked: false, product: products[2], unit: { name: "pc", factor: 1 }, qty: 1, cost: 50 },
      { ticked: true, product: null, unit: null, qty: 1, cost: 50 },
      { ticked: true, product: products[2], unit: { name: "pc", factor: 1 }, qty: 0, cost: 50 },
    ]);
    expect(lines).toEqual([
      { product_id: "sugar", name: "Sugar 2kg", unit: "bale", factor: 10, qty: 2, cost: 1450.5, line_total: 2901 },
      { product_id: "soap", name: "Geisha Soap 100g", unit: "pc", factor: 1, qty: 3, cost: 0, line_total: 0 },
    ]);
    expect([billTotalDiffers(2901.9, lines), billTotalDiffers(2902, lines), billTotalDiffers(0, lines), billTotalDiffers(100, [])]).toEqual([false, true, false, false]);
  });
});
