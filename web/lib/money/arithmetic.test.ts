import { describe, expect, it } from "vitest";
import {
  creditOverLimit,
  dueBuckets,
  findByBarcode,
  formatAmount,
  formatMoney,
  hasBarcode,
  isGiftCardSale,
  isLowStock,
  isOwingSale,
  isRealSale,
  isUnattachedLayawayPayment,
  levelPrice,
  lineKey,
  lineTotal,
  parseAmount,
  productUnits,
  quantityText,
  refundCap,
  returnedBySale,
  returnedPastSold,
  returnedQuantities,
  roundMoney,
  saleBadge,
  salePaymentState,
  salesSince,
  saleTotals,
  startOfDay,
  stockLevels,
  supplierBalances,
  customerBalances,
  type ProductLike,
  type ReturnLike,
  type SaleLike,
} from "./index";

const sugar: ProductLike = {
  id: "p1",
  name: "Sugar",
  barcode: "111",
  base_unit: "pc",
  sell_price: 100,
  units: [
    { name: "pack", factor: 6, price: 550, barcode: "222" },
    { name: "ctn", factor: 24, price: 2000, barcode: "333" },
  ],
  level_prices: { w: { pc: 0, pack: "", ctn: 1900 } },
  track_stock: true,
  low_stock_level: 5,
  deleted_at: null,
};
const soda: ProductLike = {
  id: "p2", name: "Soda", barcode: "222", base_unit: "pc", sell_price: 60,
  units: [{ name: "ctn", factor: 6, price: 330, barcode: "444" }], deleted_at: null,
};
const gone: ProductLike = { ...soda, id: "p0", barcode: "999", deleted_at: 5 };

function sale(over: Partial<SaleLike> & { id: string }): SaleLike {
  return { kind: "sale", status: "open", customer_id: null, items: [], total: 0, sold_at: 0, deleted_at: null, ...over };
}
const giftLine = { product_id: null, name: "Gift card ABCD1234", unit: "", factor: 1, qty: 1, price: 500, line_total: 500 };

// One row per case: [what, actual, expected].
const cases: [string, () => unknown, unknown][] = [
  // rounding: the literal examples and amounts whose binary form sits below the half cent
  ["round 1.005", () => roundMoney(1.005), 1.01],
  ["round 2.675", () => roundMoney(2.675), 2.68],
  ["round 0.285", () => roundMoney(0.285), 0.29],
  ["round -1.005 goes up", () => roundMoney(-1.005), -1],
  ["round 4.015 from its decimal form", () => roundMoney(4.015), 4.02],
  ["round 1.015", () => roundMoney(1.015), 1.02],
  ["round 10.075", () => roundMoney(10.075), 10.08],
  ["round 8.345", () => roundMoney(8.345), 8.35],
  ["round 1234567.895", () => roundMoney(1234567.895), 1234567.9],
  ["round -2.5551", () => roundMoney(-2.5551), -2.56],
  ["round -0.005 is plain 0", () => Object.is(roundMoney(-0.005), 0), true],
  ["round -0.001 is plain 0", () => Object.is(roundMoney(-0.001), 0), true],
  ["round 0.1 + 0.2", () => roundMoney(0.1 + 0.2), 0.3],
  ["round 1e-7", () => roundMoney(1e-7), 0],
  ["round 5e-3", () => roundMoney(5e-3), 0.01],
  ["round NaN", () => roundMoney(NaN), NaN],
  ["round Infinity", () => [roundMoney(Infinity), roundMoney(-Infinity)], [Infinity, -Infinity]],
  ["round very large amounts", () => [roundMoney(1e300), roundMoney(-1.7e308), roundMoney(123456789012.345)], [1e300, -1.7e308, 123456789012.35]],
  // reading amounts
  ["parse 1,250.50 with blanks", () => parseAmount(" 1,250.50 "), 1250.5],
  ["parse 1,500", () => parseAmount("1,500"), 1500],
  ["parse 1,250", () => parseAmount("1,250"), 1250],
  ["parse 1 500", () => parseAmount("1 500"), 1500],
  ["parse empty", () => parseAmount(""), 0],
  ["parse blanks", () => parseAmount("   "), 0],
  ["parse -1", () => parseAmount("-1"), NaN],
  ["parse -5", () => parseAmount("-5"), NaN],
  ["parse abc", () => parseAmount("abc"), NaN],
  ["parse decimal comma 12,50", () => parseAmount("12,50"), 12.5],
  ["parse decimal comma 12,5", () => parseAmount("12,5"), 12.5],
  ["parse decimal comma 1.250,50 has a point", () => parseAmount("1,250.5"), 1250.5],
  ["parse 0x10 is not a number", () => parseAmount("0x10"), NaN],
  ["parse 0b11 is not a number", () => parseAmount("0b11"), NaN],
  ["parse 0o7 is not a number", () => parseAmount("0o7"), NaN],
  ["parse Infinity", () => parseAmount("Infinity"), NaN],
  ["parse 1e3", () => parseAmount("1e3"), 1000],
  ["parse .5", () => parseAmount(".5"), 0.5],
  ["parse 2.", () => parseAmount("2."), 2],
  ["parse 1e999", () => parseAmount("1e999"), NaN],
  // both ways of writing numbers, and nothing read two ways
  ["parse dotted thousands with a decimal comma", () => ["1.250,50", " 1.250,5 ", "12.345.678,9", "1.250.000"].map(parseAmount), [1250.5, 1250.5, 12345678.9, 1250000]],
  ["parse comma thousands", () => ["12,345,678.9", "1,250."].map(parseAmount), [12345678.9, 1250]],
  ["parse French blanks", () => parseAmount("1\u202f250,50"), 1250.5],
  ["parse one point and three digits: two readings", () => ["1.250", "12.500", "999.999", "-1.250"].map(parseAmount), [NaN, NaN, NaN, NaN]],
  ["parse points that read one way", () => ["0.125", "1.25", "1.2505", "1250.500", "1.5"].map(parseAmount), [0.125, 1.25, 1.2505, 1250.5, 1.5]],
  ["parse a decimal comma that groups nothing", () => ["0,125", "1,2345", "1234,5", "2,", ",5"].map(parseAmount), [0.125, 1.2345, 1234.5, 2, 0.5]],
  ["parse mixed-up separators", () => ["1,25.50", "1.25,5", "1,250,50", "1.250.50", "1,2,3", "1.2.3", "1,,5", ","].map(parseAmount), [NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN]],
  // showing amounts
  ["format 1500", () => formatAmount(1500), "1,500"],
  ["format 2.5", () => formatAmount(2.5), "2.50"],
  ["format 1234567.891", () => formatAmount(1234567.891), "1,234,567.89"],
  ["format -0.001", () => formatAmount(-0.001), "0"],
  ["format 4.015", () => formatAmount(4.015), "4.02"],
  ["money with code", () => formatMoney(1500, "TZS"), "TZS 1,500"],
  ["money in the current country", () => formatMoney(2.5), "KES 2.50"],
  // a value no record holds (pulled from an older backend, or a sum of one) reads as a dash
  ["format what no record holds", () => [NaN, Infinity, -Infinity, 1.1e15, -1e16, "500Infinity", "Infinity", undefined, null].map((x) => formatAmount(x as number)), Array(9).fill("—")],
  ["money of what no record holds", () => [NaN, Infinity, "500Infinity", 1e20].map((x) => formatMoney(x as number, "KES")), Array(4).fill("—")],
  ["format the largest figure a record holds", () => [formatAmount(1e15), formatMoney(-1e12, "KES")], ["1,000,000,000,000,000", "KES -1,000,000,000,000"]],
  ["parse past the largest amount", () => ["1000000000000", "1000000000000.01", "1e13", "1e20"].map(parseAmount), [1e12, NaN, NaN, NaN]],
  // totals
  ["line total", () => lineTotal(3, 33.335), 100.01],
  ["VAT taken out of 1160", () => saleTotals([{ line_total: 1000 }, { line_total: 160 }], true, 16), { subtotal: 1000, vat_rate: 16, vat_amount: 160, total: 1160 }],
  ["discount over the sum gives 0", () => saleTotals([{ line_total: 50 }], true, 16, 80), { subtotal: 0, vat_rate: 16, vat_amount: 0, total: 0 }],
  ["negative discount ignored", () => saleTotals([{ line_total: 50 }], false, 16, -5).total, 50],
  ["VAT on at rate 0", () => saleTotals([{ line_total: 50 }], true, 0), { subtotal: 50, vat_rate: 0, vat_amount: 0, total: 50 }],
  ["VAT off", () => saleTotals([{ line_total: 116 }], false, 16), { subtotal: 116, vat_rate: 0, vat_amount: 0, total: 116 }],
  ["sum unrounded, total rounded", () => saleTotals([{ line_total: 0.1 }, { line_total: 0.2 }], false, 0, 0.1).total, 0.2],
  // units and price levels
  ["units base first", () => productUnits(sugar).map((u) => [u.name, u.factor, u.price, u.barcode]), [["pc", 1, 100, "111"], ["pack", 6, 550, "222"], ["ctn", 24, 2000, "333"]]],
  ["units at a level", () => productUnits(sugar, "w").map((u) => u.price), [0, 550, 1900]],
  ["level price 0 is used", () => levelPrice(sugar, productUnits(sugar)[0], "w"), 0],
  ["level price empty falls back", () => levelPrice(sugar, productUnits(sugar)[1], "w"), 550],
  ["unknown level falls back", () => levelPrice(sugar, productUnits(sugar)[2], "x"), 2000],
  ["barcode first product wins", () => { const f = findByBarcode([sugar, soda], "222"); return [f?.product.id, f?.unit.name]; }, ["p1", "pack"]],
  ["barcode trimmed", () => findByBarcode([soda], " 444 ")?.unit.name, "ctn"],
  ["barcode deleted never matches", () => findByBarcode([gone], "999"), undefined],
  ["barcode empty finds nothing", () => findByBarcode([{ ...soda, barcode: "" }], "  "), undefined],
  ["hasBarcode unit", () => hasBarcode(sugar, "333"), true],
  ["hasBarcode empty", () => hasBarcode({ ...sugar, barcode: "" }, ""), false],
  // stock
  ["stock levels skip deleted", () => [...stockLevels([
    { product_id: "a", qty: 10 }, { product_id: "a", qty: -0.3 }, { product_id: "b", qty: 2, deleted_at: 1 }, { product_id: "a", qty: 0.1 },
  ])], [["a", 9.8]]],
  ["stock levels of weighed goods keep the gram", () => [...stockLevels([
    { product_id: "kg", qty: 2 }, { product_id: "kg", qty: -0.25 }, { product_id: "kg", qty: 0.125 }, { product_id: "kg", qty: -0.005 }, { product_id: "kg", qty: 0.1 }, { product_id: "kg", qty: 0.2 },
  ])], [["kg", 2.17]]],
  ["returned quantities keep the gram", () => [...returnedQuantities([
    { id: "r1", sale_id: "s", total: 1, items: [{ product_id: "kg", name: "Rice", unit: "kg", factor: 1, qty: 0.125, price: 1, line_total: 1 }] },
    { id: "r2", sale_id: "s", total: 1, items: [{ product_id: "kg", name: "Rice", unit: "kg", factor: 1, qty: 0.0025, price: 1, line_total: 1 }] },
  ], "s")], [["kg|kg", 0.1275]]],
  ["low stock at the level", () => isLowStock(sugar, 5), true],
  ["not low above", () => isLowStock(sugar, 5.01), false],
  ["not low when not counted", () => isLowStock({ ...sugar, track_stock: false }, 0), false],
  ["not low when deleted", () => isLowStock({ ...sugar, deleted_at: 1 }, 0), false],
  ["quantity 7 with ctn of 6", () => quantityText({ ...soda, units: [{ name: "ctn", factor: 6, price: 1, barcode: "" }] }, 7), "1 ctn + 1 pc"],
  ["quantity 5 with ctn of 6", () => quantityText(soda, 5), "5 pc"],
  ["quantity 52 takes the largest unit", () => quantityText(sugar, 52), "2 ctn + 4 pc"],
  ["quantity 48 exact", () => quantityText(sugar, 48), "2 ctn"],
  ["quantity without units", () => quantityText({ ...soda, units: [] }, 1500.5), "1,500.50 pc"],
  // kinds of sale
  ["gift-card sale", () => isGiftCardSale(sale({ id: "g", items: [giftLine] })), true],
  ["gift-card name with lower case", () => isGiftCardSale(sale({ id: "g", items: [{ ...giftLine, name: "Gift card abcd1234" }] })), false],
  ["gift-card name too long", () => isGiftCardSale(sale({ id: "g", items: [{ ...giftLine, name: "Gift card ABCD12345" }] })), false],
  ["gift-card line with a product", () => isGiftCardSale(sale({ id: "g", items: [{ ...giftLine, product_id: "p" }] })), false],
  ["real sale excludes gift cards", () => isRealSale(sale({ id: "g", items: [giftLine] })), false],
  ["real sale", () => isRealSale(sale({ id: "s" })), true],
  ["opening owes, is not real", () => [isOwingSale(sale({ id: "o", kind: "opening" })), isRealSale(sale({ id: "o", kind: "opening" }))], [true, false]],
  ["quote does not owe", () => isOwingSale(sale({ id: "q", kind: "quote" })), false],
  ["void does not owe", () => isOwingSale(sale({ id: "v", status: "void" })), false],
  ["gift-card sale owes", () => isOwingSale(sale({ id: "g", items: [giftLine] })), true],
  ["unattached layaway payment", () => [isUnattachedLayawayPayment({ layaway_id: "l", sale_id: null }), isUnattachedLayawayPayment({ layaway_id: "l", sale_id: "s" })], [true, false]],
  // returns
  ["line key with product", () => lineKey({ product_id: "p1", name: "Sugar", unit: "pack" }), "p1|pack"],
  ["line key by name", () => lineKey({ product_id: null, name: "Labour", unit: "" }), "Labour|"],
  ["refund cap fully owed", () => refundCap(100, 100), 0],
  ["refund cap partly owed", () => refundCap(80, 50), 30],
  ["refund cap nothing owed", () => refundCap(30, 0), 30],
  ["refund cap negative owed", () => refundCap(30, -10), 30],
  ["refund cap negative return", () => refundCap(-5, 0), 0],
  ["due buckets", () => dueBuckets(
    [{ id: "a", due_date: 50 }, { id: "b", due_date: 100 }, { id: "c", due_date: 100 + 604_800_000 }, { id: "d", due_date: 101 + 604_800_000 }, { id: "e", due_date: null }, { id: "f", due_date: 10 }],
    new Map([["a", 10.005], ["b", 1], ["c", 2], ["d", 4], ["e", 8]]), 100), { overdue: 10.01, dueThisWeek: 3 }],
  ["credit over limit", () => creditOverLimit({ credit_limit: 1000 }, 900, 250), 150],
  ["credit without limit", () => creditOverLimit({ credit_limit: null }, 900, 250), 0],
  ["credit with no new debt", () => creditOverLimit({ credit_limit: 0 }, 900, 0), 0],
  ["credit under limit", () => creditOverLimit({ credit_limit: 1000 }, 100, 250), 0],
  ["start of day", () => startOfDay(new Date(2026, 4, 3, 17, 45, 12, 9).getTime()), new Date(2026, 4, 3).getTime()],
];

describe("money arithmetic", () => {
  it.each(cases)("%s", (_what, actual, expected) => {
    expect(actual()).toEqual(expected);
  });

  it("reads the mended amounts differently from the plain formula", () => {
    // The plain formula rounds 4.015 down and reads "12,50" as 1250; both are wrong for a shop.
    const plain = (x: number) => Math.round((x + 2 ** -52) * 100) / 100;
    expect(plain(4.015)).toBe(4.01);
    expect(roundMoney(4.015)).toBe(4.02);
    expect(Number("12,50".replace(/,/g, ""))).toBe(1250);
    expect(parseAmount("12,50")).toBe(12.5);
  });

  it("rounds every cent amount to itself and every half cent up", () => {
    for (let cents = -100_000; cents <= 100_000; cents += 97) {
      expect(roundMoney(cents / 100)).toBe(cents / 100);
      const half = Number(`${Math.abs(cents)}.5e-2`) * (cents < 0 ? -1 : 1);
      expect(roundMoney(half)).toBe((cents < 0 ? cents : cents + 1) / 100);
    }
  });
});

describe("returns, payment state and net sales", () => {
  const returns: ReturnLike[] = [
    { id: "r1", sale_id: "s1", total: 30, returned_at: 200, items: [{ product_id: "p1", name: "Sugar", unit: "pc", factor: 1, qty: 2, price: 15, line_total: 30 }] },
    { id: "r2", sale_id: "s1", total: 15, returned_at: 300, items: [{ product_id: "p1", name: "Sugar", unit: "pc", factor: 1, qty: 1, price: 15, line_total: 15 }, { product_id: null, name: "Bag", unit: "", factor: 1, qty: 1, price: 0, line_total: 0 }] },
    { id: "r3", sale_id: "s1", total: 99, returned_at: 300, deleted_at: 400, items: [{ product_id: "p1", name: "Sugar", unit: "pc", factor: 1, qty: 9, price: 11, line_total: 99 }] },
    { id: "r4", sale_id: "s2", total: 5, returned_at: 50, items: [] },
  ];

  it("counts only live returns, per sale and per line", () => {
    expect([...returnedBySale(returns)]).toEqual([["s1", 45], ["s2", 5]]);
    expect([...returnedQuantities(returns, "s1")]).toEqual([["p1|pc", 3], ["Bag|", 1]]);
  });

  describe("what came back past what was sold", () => {
    // Sold: 3 sugar (r1 and r2 bring back 3 at 15 between them) and a bag; r3 is undone.
    const sold = sale({ id: "s1", total: 60, items: [
      { product_id: "p1", name: "Sugar", unit: "pc", factor: 1, qty: 3, price: 15, line_total: 45 },
      { product_id: null, name: "Bag", unit: "", factor: 1, qty: 1, price: 15, line_total: 15 },
    ] });
    const again = (id: string, qty: number, line_total: number): ReturnLike =>
      ({ id, sale_id: "s1", total: line_total, items: [{ product_id: "p1", name: "Sugar", unit: "pc", factor: 1, qty, price: line_total / qty, line_total }] });
    it.each<[string, SaleLike, ReturnLike[], number]>([
      ["nothing while within what was sold", sold, returns, 0],
      ["the goods of a second till's return", sold, [...returns, again("r5", 2, 30)], 30],
      ["at the average value the line came back at", sold, [...returns, again("r5", 1, 13.5), again("r6", 1, 12)], 28.2],
      ["everything, on a sale voided elsewhere", { ...sold, status: "void" }, returns, 45],
      ["the backend's mark, when it knows of more", { ...sold, returned_over: 15 }, returns, 15],
      ["nothing of another sale's returns", { ...sold, id: "s2" }, [again("r5", 5, 75)], 0],
    ])("%s", (_what, s, rets, over) => {
      expect(returnedPastSold(s, rets)).toBe(over);
    });
  });

  it("gives paid and outstanding per sale, and the badge from them", () => {
    const sales = [
      sale({ id: "s1", customer_id: "c", total: 100, sold_at: 1 }),
      sale({ id: "s2", total: 40, sold_at: 2 }),
      sale({ id: "q", kind: "quote", status: "converted", total: 70, sold_at: 3 }),
      sale({ id: "v", status: "void", total: 70, sold_at: 3 }),
    ];
    const balances = customerBalances(sales, [
      { id: "pay1", direction: "in", amount: 20, customer_id: "c" },
      { id: "pay2", direction: "in", amount: 35, sale_id: "s2" },
    ], returns);
    const state = salePaymentState(balances, returns);
    expect(state(sales[0])).toEqual({ paid: 20, outstanding: 35 });
    expect(state(sales[1])).toEqual({ paid: 35, outstanding: 0 });
    expect(state(sales[2])).toEqual({ paid: 0, outstanding: 0 });
    expect(saleBadge(sales[0], state(sales[0]))).toEqual({ key: "owes", tone: "warning", amount: 35 });
    expect(saleBadge(sales[1], state(sales[1]))).toEqual({ key: "statusPaid", tone: "good" });
    expect(saleBadge(sales[2], state(sales[2]))?.key).toBe("statusConverted");
    expect(saleBadge({ kind: "quote", status: "open" }, { paid: 0, outstanding: 0 })).toBeUndefined();
    expect(saleBadge(sales[3], state(sales[3]))?.key).toBe("statusVoid");
    expect(salesSince([...sales, sale({ id: "g", items: [giftLine], total: 500, sold_at: 5 })], 2, returns)).toBe(40 - 15 - 30 - 5);
  });

  it("adds supplier debts from open purchases and payments out only", () => {
    const result = supplierBalances(
      [
        { id: "u1", supplier_id: "x", status: "open", total: 1000.005 },
        { id: "u2", supplier_id: "x", status: "void", total: 500 },
        { id: "u3", supplier_id: "x", status: "open", total: 500, deleted_at: 1 },
        { id: "u4", supplier_id: null, status: "open", total: 500 },
      ],
      [
        { id: "m1", direction: "out", supplier_id: "x", amount: 300 },
        { id: "m2", direction: "in", supplier_id: "x", amount: 50 },
        { id: "m3", direction: "out", supplier_id: "y", amount: 20 },
        { id: "m4", direction: "out", supplier_id: "y", amount: 20, deleted_at: 3 },
      ],
    );
    expect(Object.fromEntries(result)).toEqual({
      x: { billed: 1000.01, paid: 300, balance: 700.01 },
      y: { billed: 0, paid: 20, balance: -20 },
    });
  });
});
