import { describe, expect, it } from "vitest";
import { debtRows, productPhotoRows } from "./photo-reader";
import { debtReviews, debtsToSave, productReviews, productsToSave } from "./photo-review";

describe("rows read from a photo", () => {
  it("keep only what a row can hold: text, amounts above 0, real dates", () => {
    const read = [
      { name: " Juma ", phone: 722000111, amount: "1,250", note: "unga", date: "2026-11-02", unsure: "yes" },
      { name: "", amount: 0 },
      "x",
      { name: "Amina", amount: -5, date: "2/11/2026" },
      { name: "Otieno", amount: 90, date: "2026-02-30" },
      { name: "Wanjiku", amount: 60, date: "2026-13-01" },
      { name: "Baraka", amount: 30 },
    ];
    expect(debtRows(read)).toEqual([
      { name: "Juma", phone: "722000111", amount: 1250, note: "unga", date: "2026-11-02", dateUnreadable: false, unsure: false },
      { name: "Amina", phone: "", amount: 0, note: "", date: "", dateUnreadable: true, unsure: false },
      { name: "Otieno", phone: "", amount: 90, note: "", date: "", dateUnreadable: true, unsure: false },
      { name: "Wanjiku", phone: "", amount: 60, note: "", date: "", dateUnreadable: true, unsure: false },
      { name: "Baraka", phone: "", amount: 30, note: "", date: "", dateUnreadable: false, unsure: false },
    ]);
    expect(productPhotoRows([{ name: "Sukari", unit: "kg", price: Number.NaN, qty: "4" }, { price: 10 }])).toEqual([{ name: "Sukari", unit: "kg", price: 0, qty: 4, unsure: false }]);
  });

  it("save ticked debts with a name and an amount, owed since noon of their day", () => {
    const rows = debtReviews(
      [
        { name: "Juma", phone: "0722", amount: 450, note: "", date: "2026-11-02", dateUnreadable: false, unsure: false },
        { name: "Amina", phone: "", amount: 0, note: "", date: "", dateUnreadable: false, unsure: false },
        { name: "Otieno", phone: "", amount: 90, note: "", date: "", dateUnreadable: true, unsure: true },
      ],
      10,
    );
    rows[2].on = false;
    expect(debtsToSave(rows, (r) => (r.name === "Juma" ? "c1" : null))).toEqual([
      { customer_id: "c1", name: "Juma", phone: "0722", amount: 450, note: "", owed_since: new Date(2026, 10, 2, 12).getTime() },
    ]);
  });

  it("ask a price only of rows that would add a new product", () => {
    const products = [{ id: "p1", name: "Sukari", deleted_at: null }];
    const rows = productReviews(
      [
        { name: "sukari", unit: "", price: 0, qty: 7, unsure: false },
        { name: "Mkate", unit: "pc", price: 0, qty: 0, unsure: false },
      ],
      0,
    );
    expect(productsToSave(rows, products, "en")).toEqual({ needPrice: [1] });
    rows[1].price = "65";
    expect(productsToSave(rows, products, "en")).toEqual({
      rows: [
        { name: "sukari", unit: "", price: 0, qty: 7, update_id: "p1" },
        { name: "Mkate", unit: "pc", price: 65, qty: 0, update_id: null },
      ],
    });
    rows[0].update = false;
    expect(productsToSave(rows, products, "en")).toEqual({ needPrice: [0] });
  });

  it("reads the stock typed to the gram in the language's decimal mark", () => {
    const rows = productReviews([{ name: "Sukari", unit: "kg", price: 150, qty: 0, unsure: false }], 0);
    const stock = (qty: string, language: string) => {
      const saved = productsToSave([{ ...rows[0], qty }], [], language);
      return "rows" in saved ? saved.rows[0].qty : saved;
    };
    expect([stock("2.500", "en"), stock("2,500", "pt"), stock("2,500", "sw"), stock("2.500", "fr")]).toEqual([2.5, 2.5, 2500, 0]);
  });
});
