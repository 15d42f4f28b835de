import { describe, expect, it } from "vitest";
import { addSpokenLines, readSpokenSale } from "./voice";

const rice = { id: "rice", name: "Rice", base_unit: "pc", sell_price: 150, units: [{ name: "kg", factor: 1, price: 140, barcode: "" }], deleted_at: null };
const odd = { id: "odd", name: "Odd", base_unit: "pc", sell_price: Number.NaN, units: [], deleted_at: null };

describe("a spoken sale at the till", () => {
  it("adds 2.5 kg as 2.5 and grows a line already in the cart, leaving out lines no typed line could be", async () => {
    const sale = await readSpokenSale("sold 2.5 kg rice and rice kilo moja", { products: [rice], customers: [], assist: null });
    const { cart, added } = addSpokenLines([], [...sale.lines, { product: rice, unitName: "kg", qty: Number.POSITIVE_INFINITY, heard: "" }, { product: odd, unitName: "pc", qty: 1, heard: "" }]);
    expect(added).toHaveLength(2);
    expect(cart.map((l) => [l.name, l.unit, l.qty, l.price])).toEqual([["Rice", "kg", 3.5, 140]]);
  });

  it("asks the assistant only when words were left over, and keeps its own reading when that fails", async () => {
    let asked = 0;
    const steps = (answer: () => Promise<object>) => ({ products: [rice], customers: [], assist: () => (asked++, answer()) });
    expect((await readSpokenSale("rice mbili", steps(() => Promise.reject(new Error("x"))))).lines).toHaveLength(1);
    expect(asked).toBe(0);
    const kept = await readSpokenSale("rice mbili na mchele", steps(() => Promise.reject(new Error("busy"))));
    expect([asked, kept.lines.length, kept.unmatched]).toEqual([1, 1, ["mchele"]]);
    const merged = await readSpokenSale("mchele kilo tatu", steps(() => Promise.resolve({ lines: [{ index: 0, unit: "kg", qty: 3, heard: "mchele kilo tatu" }], unmatched: [] })));
    expect(merged.lines.map((l) => [l.product.id, l.unitName, l.qty])).toEqual([["rice", "kg", 3]]);
  });
});
