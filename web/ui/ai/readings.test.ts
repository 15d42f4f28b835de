import { describe, expect, it } from "vitest";
import { expenseFromPhoto } from "../expenses/ExpenseSheet";
import { billFromAnswer } from "../suppliers/bill-photo";

describe("what a photo's reading fills in", () => {
  it("an expense: a known category or other, an amount only above 0, vendor and note joined and cut to 120", () => {
    expect(expenseFromPhoto({ category: "transport", amount: 350, method: "mpesa", date: "2026-12-01", vendor: "Matatu", note: "to town", unsure: false })).toEqual({
      category: "transport", amount: 350, method: "mpesa", date: "2026-12-01", dateUnreadable: false, note: "Matatu · to town", unsure: false,
    });
    expect(expenseFromPhoto({ category: "bribes", amount: "0", method: "cheque", date: "1/12/2026", vendor: "x".repeat(130) })).toEqual({
      category: "other", amount: null, method: null, date: null, dateUnreadable: true, note: "x".repeat(120), unsure: false,
    });
  });

  it.each(["2026-02-30", "2026-13-01", "2026-04-31", "2025-02-29", "2026-00-10"])("an expense dated %s, a day that does not exist, leaves the date empty", (date) => {
    expect(expenseFromPhoto({ amount: 100, date })).toMatchObject({ date: null, dateUnreadable: true });
  });

  it("an expense dated on 29 February of a leap year keeps it; one without a date says nothing", () => {
    expect(expenseFromPhoto({ amount: 100, date: "2028-02-29" })).toMatchObject({ date: "2028-02-29", dateUnreadable: false });
    expect(expenseFromPhoto({ amount: 100 })).toMatchObject({ date: null, dateUnreadable: false });
  });

  it("a supplier's bill: lines without a name left out, numbers that are not numbers read as 0, a missing quantity as 1", () => {
    expect(billFromAnswer({ lines: [{ name: " Unga 2kg ", unit: "bale", qty: "3", cost: 1200, unsure: true }, { name: "", qty: 1, cost: 5 }, { name: "Sabuni", cost: "abc" }, 7], total: "1,200", supplier: "Bidco", reference: 42 })).toEqual({
      lines: [
        { name: "Unga 2kg", unit: "bale", qty: 3, cost: 1200, unsure: true },
        { name: "Sabuni", unit: "", qty: 1, cost: 0, unsure: false },
      ],
      total: 1200,
      supplier: "Bidco",
      reference: "",
    });
    expect(billFromAnswer(null)).toEqual({ lines: [], total: 0, supplier: "", reference: "" });
  });
});
