import { describe, expect, it } from "vitest";
import { addByBarcode, addToCart, lookUpBarcode, editLine, otherItemLine, quickPickProducts, repriceLines, stepDown, stockShortfall, type CartProduct } from "./cart";

const soda: CartProduct = {
  id: "soda", name: "Soda", base_unit: "btl", sell_price: 60, barcode: "600100", track_stock: true,
  units: [{ name: "crate", factor: 24, price: 1300, barcode: "600124" }],
  level_prices: { wholesale: { btl: 55, crate: 1200 } },
};
const bread: CartProduct = { id: "bread", name: "Bread", base_unit: "pc", sell_price: 65, barcode: "700100", units: [] };

describe("the cart", () => {
  it("makes one line of a product scanned twice, and a carton line for a carton's barcode", () => {
    let lines = addByBarcode([], [soda, bread], "600100").lines;
    lines = addByBarcode(lines, [soda, bread], " 600100 ").lines;
    lines = addByBarcode(lines, [soda, bread], "600124").lines;
    expect(lines.map((l) => [l.name, l.unit, l.factor, l.qty, l.line_total])).toEqual([
      ["Soda", "btl", 1, 2, 120],
      ["Soda", "crate", 24, 1, 1300],
    ]);
    expect(addByBarcode(lines, [soda], "123").found).toBe(false);
  });

  it("finds a shared barcode on the first live product in list order", () => {
    const gone = { ...bread, id: "old", name: "Old bread", deleted_at: 5 };
    const twin = { ...bread, id: "twin", name: "Bread twin" };
    expect(lookUpBarcode([gone, bread, twin], "700100")?.product.id).toBe("bread");
    expect(lookUpBarcode([gone, bread, twin], "  ")).toBeUndefined();
  });

  it("prices at the customer's level and reprices when it changes, leaving typed items", () => {
    const typed = otherItemLine("Delivery", 150, "each")!;
    const lines = [...addToCart([], soda, soda.units![0], 2, "wholesale"), typed];
    expect(lines[0].line_total).toBe(2400);
    const back = repriceLines(lines, new Map([["soda", soda]]), "");
    expect(back.map((l) => l.line_total)).toEqual([2600, 150]);
  });

  it.each([
    ["no name", "  ", 100],
    ["a price of 0", "Labour", 0],
    ["an unreadable price", "Labour", NaN],
  ])("refuses a typed item with %s", (_, name, price) => expect(otherItemLine(name, price, "each")).toBeNull());

  it("removes a line at quantity 1 with the minus button", () => {
    const lines = addToCart(addToCart([], bread, { name: "pc", factor: 1, price: 65, barcode: "" }), bread, { name: "pc", factor: 1, price: 65, barcode: "" });
    expect(stepDown(lines, 0)[0].qty).toBe(1);
    expect(stepDown(stepDown(lines, 0), 0)).toEqual([]);
  });

  it("keeps the quantity unless it reads above 0 and the price unless it reads 0 or more", () => {
    const [l] = addToCart([], bread, { name: "pc", factor: 1, price: 65, barcode: "" }, 3);
    expect(editLine(l, { qty: 0, price: -1 }, bread, "")).toMatchObject({ qty: 3, price: 65, line_total: 195 });
    expect(editLine(l, { qty: NaN, price: 0 }, bread, "")).toMatchObject({ qty: 3, price: 0, line_total: 0 });
    expect(editLine(l, { unit: soda.units![0] }, soda, "")).toMatchObject({ unit: "crate", factor: 24, price: 1300 });
  });

  it("warns when a line asks for more base units than the shop holds", () => {
    const [crate] = addToCart([], soda, soda.units![0], 1);
    expect(stockShortfall(crate, soda, new Map([["soda", 20]]))).toBe(20);
    expect(stockShortfall(crate, soda, new Map([["soda", 24]]))).toBeNull();
    expect(stockShortfall(crate, bread, undefined)).toBeNull();
  });
});

describe("quick picks", () => {
  const now = 100 * 86_400_000;
  const sale = (daysAgo: number, ids: string[], over = {}) => ({
    kind: "sale", status: "open", sold_at: now - daysAgo * 86_400_000, items: ids.map((id) => ({ product_id: id })), ...over,
  });
  const entries = ["a", "b", "c", "d", "e", "f", "g"].map((id) => ({ id }));

  it("counts lines of open sales within 30 days, most first, then the rest in list order", () => {
    const sales = [
      sale(1, ["c", "c", "b"]),
      sale(2, ["b"], { status: "void" }),
      sale(3, ["g"], { kind: "quote" }),
      sale(4, ["a"]),
      sale(31, ["f", "f", "f"]),
    ];
    expect(quickPickProducts(sales, entries, now).map((e) => e.id)).toEqual(["c", "a", "b", "d", "e", "f"]);
  });

  it("scores a group of sizes by the sales of all its sizes", () => {
    const groups = [{ id: "a" }, { id: "shirt", ids: ["s", "m"] }];
    const picks = quickPickProducts([sale(1, ["a", "a"]), sale(2, ["s", "m", "m"])], groups, now, 6, (e) => e.ids ?? [e.id]);
    expect(picks.map((e) => e.id)).toEqual(["shirt", "a"]);
  });
});
