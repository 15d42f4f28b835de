import { describe, expect, it } from "vitest";
import { daySummary, dueReminders, expiryBatches, expiringSoon, monthlySeries, profitReport, reorderSuggestions, taxSummary, DAY_MS } from ".";
import { customerBalances } from "../money";

// One day of a shop: a cash sale, a credit sale paid the next day, a return of part of the cash
// sale, an expense; VAT at 16 % on the sales.
const DAY = new Date(2026, 2, 10).getTime();
const H = 3_600_000;
const soda = { id: "soda", name: "Soda", base_unit: "pc", sell_price: 116, cost_price: 60, track_stock: true, low_stock_level: 5 };
const rice = { id: "rice", name: "Rice", base_unit: "kg", sell_price: 232, cost_price: 0, track_stock: true, low_stock_level: 0 };
const line = (product: { id: string; name: string }, qty: number, price: number, extra = {}) => ({ product_id: product.id, name: product.name, unit: "pc", factor: 1, qty, price, line_total: qty * price, ...extra });
const sale = (over: object) => ({ id: "s", kind: "sale", status: "open", customer_id: null, items: [], total: 0, vat_rate: 16, vat_amount: 0, sold_at: DAY + 9 * H, deleted_at: null, ...over });
const sales = [
  sale({ id: "cash", items: [line(soda, 5, 116)], total: 580, vat_amount: 80, discount: 0 }),
  sale({ id: "credit", customer_id: "amina", items: [line(rice, 2, 232, { discount: 10 })], total: 454, vat_amount: 62.62, due_date: DAY + 7 * DAY_MS, sold_at: DAY + 11 * H }),
  sale({ id: "void", status: "void", items: [line(soda, 1, 116)], total: 116 }),
  sale({ id: "quote", kind: "quote", items: [line(soda, 1, 116)], total: 116 }),
  sale({ id: "card", items: [{ product_id: null, name: "Gift card ABCD1234", unit: "pc", factor: 1, qty: 1, price: 500, line_total: 500 }], total: 500 }),
];
const pay = (over: object) => ({ id: "p", direction: "in", amount: 0, method: "cash", paid_at: DAY + 9 * H, sale_id: null, customer_id: null, deleted_at: null, ...over });
const payments = [
  pay({ id: "p1", sale_id: "cash", amount: 580 }),
  pay({ id: "p2", sale_id: "card", amount: 500, method: "mpesa" }),
  pay({ id: "p3", direction: "out", sale_id: "cash", amount: 116, paid_at: DAY + 15 * H }),
  pay({ id: "p4", customer_id: "amina", amount: 454, method: "mpesa", paid_at: DAY + DAY_MS + 10 * H }),
];
const returns = [{ id: "r1", sale_id: "cash", total: 116, items: [line(soda, 1, 116)], returned_at: DAY + 15 * H, deleted_at: null }];
const expenses = [
  { amount: 200, category: "transport", spent_at: DAY + 12 * H, deleted_at: null },
  { amount: 50, category: "transport", spent_at: DAY + 13 * H, deleted_at: 1 },
];

describe("figures of a day with sales, a return, an expense and a credit sale paid later", () => {
  it("gives the day figures, with the credit sale as credit on its day and not on the day it is paid", () => {
    expect(daySummary(DAY, DAY + DAY_MS, sales, payments, expenses, returns)).toEqual({
      sales: 1034, salesCount: 2, cash: 580, mpesa: 500, bank: 0, credit: 454, expenses: 200, returns: 116, layaway: 0, giftCardsSold: 500, giftCardsUsed: 0,
    });
    expect(daySummary(DAY + DAY_MS, DAY + 2 * DAY_MS, sales, payments, expenses, returns)).toMatchObject({ sales: 0, mpesa: 454, credit: 0 });
  });

  it("gives the profit: cost of goods less the returned goods, the rice without a buying price counted once", () => {
    const report = profitReport(DAY, DAY + DAY_MS, sales, returns, [soda, rice], expenses, [{ product_id: "soda", qty: -2, reason: "loss", moved_at: DAY + H }], []);
    expect(report).toMatchObject({ sales: 1034, discounts: 10, returns: 116, netSales: 918, costOfGoods: 240, grossProfit: 678, expenses: 200, stockLoss: 120, netProfit: 358, missingCost: 1 });
    expect([...report.expensesByCategory]).toEqual([["transport", 200]]);
  });

  it("puts a free gift card spent into discounts, out of sales", () => {
    const spent = [pay({ id: "g", amount: 100, method: "gift_card", gift_card_id: "free", paid_at: DAY + 10 * H })];
    const report = profitReport(DAY, DAY + DAY_MS, sales, [], [soda, rice], [], [], [], { payments: spent, giftCards: [{ id: "free", sale_id: null }] });
    expect(report).toMatchObject({ sales: 934, discounts: 110 });
  });

  it("nets out a return of a sale paid with a free gift card, the value having gone back on the card", () => {
    const typed = { product_id: null, name: "Mat", unit: "pc", factor: 1, qty: 1, price: 400, line_total: 400 };
    const bought = [sale({ id: "mat", items: [typed], total: 400 })];
    const card = [
      pay({ id: "spend", sale_id: "mat", amount: 400, method: "gift_card", gift_card_id: "free" }),
      pay({ id: "back", direction: "out", sale_id: "mat", amount: 400, method: "gift_card", gift_card_id: "free", paid_at: DAY + 15 * H }),
    ];
    const back = [{ id: "r", sale_id: "mat", total: 400, items: [typed], returned_at: DAY + 15 * H, deleted_at: null }];
    const report = profitReport(DAY, DAY + DAY_MS, bought, back, [], [], [], [], { payments: card, giftCards: [{ id: "free", sale_id: null }] });
    expect(report).toMatchObject({ sales: 400, discounts: 0, returns: 400, netSales: 0, grossProfit: 0, netProfit: 0 });
  });

  it("sets out the tax month with the VAT of the sales beside their total and the returned soda's VAT on its own", () => {
    const month = new Date(2026, 2, 1).getTime();
    const next = new Date(2026, 3, 1).getTime();
    const tax = taxSummary(month, next, sales, payments, returns, expenses, [
      { status: "open", total: 3000, purchased_at: DAY },
      { status: "void", total: 999, purchased_at: DAY },
    ]);
    // 80 + 62.62 on the sales; 116 × 16 / 116 = 16 in the return.
    expect(tax).toMatchObject({ sales: 1034, salesCount: 2, returns: 116, netSales: 918, vat: 142.62, returnsVat: 16, received: 1534, credit: 454, purchases: 3000, purchaseCount: 1, expenses: 200 });
    const series = monthlySeries(DAY, 2, sales, payments, expenses, returns);
    expect(series.map((m) => [new Date(m.month).getMonth(), m.sales, m.received])).toEqual([[1, 0, 0], [2, 918, 1534]]);
  });
});

describe("due reminders", () => {
  const customers = [{ id: "amina", name: "Amina" }, { id: "juma", name: "Juma" }];
  const owed = [sale({ id: "a", customer_id: "amina", total: 300, due_date: DAY - DAY_MS + 5 * H }), sale({ id: "j", customer_id: "juma", total: 900, due_date: DAY - 8 * DAY_MS })];
  const { outstanding, customers: balances } = customerBalances(owed as never, []);
  it.each([
    ["a day late is step 0, eight days late step 7 only", [], [["juma", 8, "7"], ["amina", 1, "0"]]],
    ["a logged step waits for the next one", [{ customer_id: "amina", step: `${new Date(2026, 2, 9).getTime()}:0` }], [["juma", 8, "7"]]],
  ])("%s", (_, log, expected) => {
    const due = dueReminders(customers, owed, outstanding, balances, log, [7, 0, 3], DAY + 10 * H);
    expect(due.map((d) => [d.customer.id, d.daysLate, d.step.split(":")[1]])).toEqual(expected);
  });
  it("brings Amina back on day 3 for step 3", () => {
    const log = [{ customer_id: "amina", step: `${new Date(2026, 2, 9).getTime()}:0` }];
    expect(dueReminders(customers, owed, outstanding, balances, log, [0, 3, 7], DAY + 2 * DAY_MS).map((d) => d.step.split(":")[1])).toEqual(["7", "3"]);
  });
});

describe("reorder and expiry", () => {
  it("suggests whole cartons, and 1 for a product at level 0 with nothing bought", () => {
    const purchase = { id: "pu", supplier_id: "sup", supplier_name: "Bidco", status: "open", purchased_at: DAY, items: [{ product_id: "soda", qty: 2, unit: "ctn", factor: 12 }] };
    const got = reorderSuggestions([soda, rice], new Map([["soda", 2]]), [purchase]);
    expect(got.map((s) => [s.product.id, s.suggested, s.unit, s.supplierName])).toEqual([["rice", 1, "kg", ""], ["soda", 24, "ctn", "Bidco"]]);
  });
  it("fills the newest batches first: 20 of June and 10 of May out of 30 on hand", () => {
    const milk = { ...soda, id: "milk", track_expiry: true };
    const june = new Date(2026, 5, 1).getTime();
    const may = new Date(2026, 4, 1).getTime();
    const moves = [
      { product_id: "milk", qty: 20, reason: "purchase", moved_at: DAY, expires_at: may, batch: "A" },
      { product_id: "milk", qty: 20, reason: "purchase", moved_at: DAY + H, expires_at: june, batch: "B" },
    ];
    const batches = expiryBatches([milk], moves, new Map([["milk", 30]]));
    expect(batches.map((b) => [b.qty, b.batch])).toEqual([[10, "A"], [20, "B"]]);
    expect(expiringSoon(batches, may - 10 * DAY_MS, 14).map((b) => b.batch)).toEqual(["A"]);
  });
});

describe("day summary text", () => {
  it("writes the day's lines, leaving out what is 0, with one line per cash-up short, the date with the day first", async () => {
    const { daySummaryText } = await import(".");
    const { translate } = await import("../i18n/translate");
    const f = daySummary(DAY, DAY + DAY_MS, sales, payments, expenses, returns);
    const text = daySummaryText({ name: "Duka", currency: "KES" }, DAY, { ...f, credit: 0 }, { owed: 454, overdue: 0, lowStock: 1, expiring: 0, shortages: [{ name: "Juma", amount: 50 }] }, (k, v) => translate("en", k, v), "en");
    expect(text.split("\n")).toEqual([
      "*Duka · 10 Mar 2026*",
      "Sales: KES 1,034 (2)",
      "Received: cash KES 580, M-Pesa KES 500, bank KES 0",
      "Returns: KES 116",
      "Expenses: KES 200",
      "Customers owe: KES 454 (overdue KES 0)",
      "1 product running low",
      "Cash-up short: Juma KES 50",
    ]);
  });

  it.each([
    ["sw", "*Duka · 10 Mac 2026*"],
    ["fr", "*Duka · 10 mars 2026*"],
    ["pt", "*Duka · 10 de mar. de 2026*"],
    ["xx", "*Duka · 10 Mar 2026*"],
  ])("heads the %s summary with the day as the interface writes dates", async (language, heading) => {
    const { daySummaryText } = await import(".");
    const f = daySummary(DAY, DAY + DAY_MS, [], [], [], []);
    const text = daySummaryText({ name: "Duka", currency: "KES" }, DAY, f, { owed: 0, overdue: 0, lowStock: 0, expiring: 0, shortages: [] }, (k) => k, language);
    expect(text.split("\n")[0]).toBe(heading);
  });
});
