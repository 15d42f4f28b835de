import { describe, expect, it } from "vitest";
import { customerBalances, salePaymentState, startOfDay } from "../money";
import type { Sale, SaleLine, SaleReturn } from "../selling/types";
import { listSales, salesPage, returnChoices, returnedLine, returnTotal, settleReturn } from "./index";
import { sellingErrorKey } from "./errors";
import { RETURN_NEEDS_OPEN_SALE, SellingError } from "../selling/errors";

const NOW = new Date(2026, 5, 10, 15, 0).getTime();
const HOUR = 3_600_000;
const line = (name: string, qty: number, price: number, extra: Partial<SaleLine> = {}): SaleLine => ({
  product_id: `p-${name}`, name, unit: "pc", factor: 1, qty, price, line_total: qty * price, ...extra,
});
let n = 0;
function sale(extra: Partial<Sale>): Sale {
  n += 1;
  return {
    id: `s${n}`, business_id: "b", created_at: 0, updated_at: 0, deleted_at: null, kind: "sale", number: `INV-AB${String(n).padStart(4, "0")}`,
    customer_id: null, customer_name: "", items: [line("Soda", 1, 100)], subtotal: 100, vat_rate: 0, vat_amount: 0, total: 100, due_date: null,
    notes: "", status: "open", converted_sale_id: null, sold_at: NOW, created_by: "", receipt_token: "", ...extra,
  };
}
const ret = (saleId: string, items: SaleLine[], extra: Partial<SaleReturn> = {}): SaleReturn => ({
  id: `r-${saleId}-${items.length}`, business_id: "b", created_at: 0, updated_at: 0, deleted_at: null, sale_id: saleId, customer_id: null,
  sale_number: "", items, total: returnTotal(items), refund: 0, refund_method: null, note: "", returned_at: NOW, created_by: "", ...extra,
});

describe("the sales list", () => {
  const owing = sale({ customer_id: "c1", customer_name: "Achieng Otieno", total: 300, sold_at: NOW - HOUR });
  const paid = sale({ customer_name: "", total: 120, sold_at: NOW - 2 * HOUR });
  const voided = sale({ customer_name: "Baraka", status: "void", total: 50, sold_at: NOW - 26 * HOUR });
  const quote = sale({ kind: "quote", customer_name: "Achieng", sold_at: NOW - 3 * HOUR });
  const opening = sale({ kind: "opening", customer_name: "Achieng", sold_at: NOW - 4 * HOUR });
  const gift = sale({ items: [line("Gift card ABCD1234", 1, 500, { product_id: null })], total: 500, sold_at: NOW - 25 * HOUR });
  const all = [owing, paid, quote, opening, gift, voided];
  const outstanding = (s: Sale) => (s === owing ? 300 : 0);

  it.each([
    ["every sale of the kind, newest first, no opening balance", { kind: "sale", query: "", filter: "all" }, [owing, paid, gift, voided]],
    ["Not paid: open sales still owing", { kind: "sale", query: "", filter: "owing" }, [owing]],
    ["Paid: every other sale, void ones too", { kind: "sale", query: "", filter: "paid" }, [paid, gift, voided]],
    ["search by customer name, trimmed and any case", { kind: "sale", query: "  otIENO ", filter: "all" }, [owing]],
    ["search by number", { kind: "sale", query: voided.number.toLowerCase(), filter: "all" }, [voided]],
    ["quotes ignore the payment filter", { kind: "quote", query: "ach", filter: "owing" }, [quote]],
  ] as const)("%s", (_name, q, expected) => {
    expect(listSales(all, { ...q, outstanding })).toEqual(expected);
  });

  it("heads each day with its real sales' total over every matching row of that day, drawn or not", () => {
    const q = { kind: "sale", query: "", filter: "all", outstanding } as const;
    // Only the first row is drawn: today's heading still counts both of today's sales.
    expect(salesPage(all, q, 1)).toMatchObject({ shown: 1, more: true, groups: [{ day: startOfDay(NOW), total: 420 }] });
    expect(salesPage(all, q, 2)).toMatchObject({ shown: 2, more: true });
    // Yesterday's gift card and void sale are listed but not counted.
    const page = salesPage(all, q, 40);
    expect(page.more).toBe(false);
    expect(page.groups.map((g) => [g.day, g.rows.map((r) => r.id), g.total])).toEqual([
      [startOfDay(NOW), [owing.id, paid.id], 420],
      [startOfDay(NOW - 26 * HOUR), [gift.id, voided.id], 0],
    ]);
    expect(salesPage(all, { ...q, filter: "owing" }, 40).groups.map((g) => [g.rows.length, g.total])).toEqual([[1, 300]]);
  });
});

describe("the return sheet", () => {
  it("values a line of a 10 % discounted sale at what was really charged", () => {
    const items = [line("Soda", 1, 100), line("Bread", 1, 100), line("Milk", 1, 100)];
    const s = sale({ items, discount: 30, total: 270 });
    const [choice] = returnChoices(s, []);
    expect(returnedLine(choice, 1)).toEqual({ ...items[0], qty: 1, price: 90, line_total: 90 });
  });

  it("leaves what earlier live returns took; an undone return gives it back; a fully returned line has nothing left", () => {
    const s = sale({ items: [line("Soda", 5, 100), line("Bread", 2, 50)], total: 600 });
    const back = ret(s.id, [line("Soda", 2, 100), line("Bread", 2, 50)]);
    expect(returnChoices(s, [back]).map((c) => [c.already, c.remaining])).toEqual([[2, 3], [2, 0]]);
    expect(returnChoices(s, [{ ...back, deleted_at: 1 }]).map((c) => c.remaining)).toEqual([5, 2]);
  });

  it.each([
    ["a customer's unpaid sale only comes off the debt", { total: 300, paid: 0, outstanding: 500, hasCustomer: true, chosen: "refund" }, { mode: "credit", choose: false, refund: 0, showMethod: false, summary: { key: "returnSummaryCredit", amount: 300 } }],
    ["a customer's paid sale offers the choice, off the debt by default", { total: 300, paid: 500, outstanding: 0, hasCustomer: true, chosen: "credit" }, { mode: "credit", choose: true, refund: 0 }],
    ["a walk-in sale paid in full gives back the whole return", { total: 300, paid: 500, outstanding: 0, hasCustomer: false, chosen: "credit" }, { mode: "refund", refund: 300, rest: 0, showMethod: true, summary: { key: "returnSummaryRefund", amount: 300 } }],
    ["walk-in 100 paid 50: a return of 30 refunds nothing", { total: 30, paid: 50, outstanding: 50, hasCustomer: false, chosen: "credit" }, { refund: 0, rest: 30, showMethod: false, summary: { key: "returnSummaryOwed", amount: 30 } }],
    ["walk-in 100 paid 50: a return of 80 refunds 30", { total: 80, paid: 50, outstanding: 50, hasCustomer: false, chosen: "credit" }, { refund: 30, rest: 50, summary: { key: "returnSummarySplit", amount: 30, rest: 50 } }],
  ] as const)("%s", (_name, input, expected) => {
    expect(settleReturn(input)).toMatchObject(expected);
  });

  it("never offers more than was paid, whatever the figures it is handed", () => {
    // A customer's 1,000 sale paid 400 of which 0 is owed on this sale (the rest settled older debts).
    const s = sale({ customer_id: "c1", total: 1000, items: [line("Soda", 10, 100)] });
    const pay = { id: "p", direction: "in", amount: 400, customer_id: "c1", sale_id: s.id, deleted_at: null };
    const balances = customerBalances([s], [pay], []);
    const state = salePaymentState(balances, [])(s);
    expect(state).toEqual({ paid: 400, outstanding: 600 });
    for (const total of [100, 600, 700, 1000]) {
      const { refund } = settleReturn({ total, paid: state.paid, outstanding: state.outstanding, hasCustomer: true, chosen: "refund" });
      expect(refund).toBeLessThanOrEqual(state.paid);
      expect(refund).toBe(Math.max(total - 600, 0));
    }
  });

  it("turns the writers' refusals into the screen's own messages", () => {
    expect(sellingErrorKey(new SellingError("more_than_sold", "sellReturnTooMany", { name: "Soda" }))).toEqual({ key: "sellReturnTooMany", vars: { name: "Soda" } });
    expect(sellingErrorKey(new Error(RETURN_NEEDS_OPEN_SALE))).toEqual({ key: "retNeedsOpenSale" });
    expect(sellingErrorKey(new Error("gift_card_spent"))).toEqual({ key: "lgGiftSpentNoCancel" });
    expect(sellingErrorKey(new Error("disk full"))).toEqual({ key: "somethingWrong" });
  });
});
