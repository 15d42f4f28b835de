import { describe, expect, it } from "vitest";
import { publicReceiptFigures, type PublicReceipt } from "./public-receipt";

const receipt = (paid: number, extra: Partial<PublicReceipt["sale"]> = {}, business: Partial<PublicReceipt["business"]> = {}): PublicReceipt => ({
  business: { name: "Duka", currency: null, ...business },
  sale: { number: "INV-1", kind: "sale", status: "open", sold_at: 0, items: [{ name: "Sugar", qty: 2, unit: "kg", price: 550, line_total: 1100 }], total: 1000, ...extra },
  returned: 200,
  paid_with_sale: paid,
});

describe("public receipt figures", () => {
  it.each([
    ["paid in full after a return", receipt(800), { document: "docReceipt", net: 800, paidAtSale: 800, onCredit: false, owed: 0 }],
    // A walk-in sale's debt is all on the link; a customer's is on their account.
    ["a walk-in sale partly on credit", receipt(500), { document: "docInvoice", net: 800, paidAtSale: 500, onCredit: false, owed: 300 }],
    ["a customer's sale partly on credit", receipt(500, { has_customer: true }), { document: "docInvoice", paidAtSale: 500, onCredit: true, owed: 0 }],
    // What was paid at the sale stays what it was, a return given back beside it.
    ["paid more than is left", receipt(1000), { document: "docReceipt", paidAtSale: 1000 }],
    ["a quote", receipt(0, { kind: "quote" }), { document: "docQuote", showsPaid: false, onCredit: false }],
    ["a cancelled sale", receipt(0, { status: "void" }), { showsPaid: false, onCredit: false }],
  ])("%s", (_what, r, expected) => {
    expect(publicReceiptFigures(r)).toMatchObject(expected);
  });

  it("tells a walk-in sale's later payments apart from what was paid at the sale, the debt going down to nothing", () => {
    const credit = { ...receipt(0), returned: 0 };
    const later = (...amounts: number[]) => amounts.map((amount, i) => ({ amount, paid_at: 86_400_000 * (i + 1), method: "cash" }));
    expect(publicReceiptFigures({ ...credit, paid_later: later(600) })).toMatchObject({
      document: "docInvoice", paidAtSale: 0, paidLater: [{ amount: 600, paid_at: 86_400_000 }], paid: 600, owed: 400,
    });
    expect(publicReceiptFigures({ ...credit, paid_later: later(600, 400) })).toMatchObject({ document: "docReceipt", paidAtSale: 0, paid: 1000, owed: 0 });
  });

  it("tells each return with how its money went back, a card by the end of its code only", () => {
    const back = (b: object[]) => ({
      ...receipt(1000),
      returns: [{ returned_at: 5, items: [{ name: "Sugar", qty: 1, unit: "kg" }], total: 200, refund: 150, refund_method: "gift_card", back: b as never }],
    });
    const f = publicReceiptFigures(back([{ method: "gift_card", amount: 100, code_end: "2345", expires_at: 99 }, { method: "cash", amount: 50 }]));
    expect(f.returns).toEqual([
      { id: "0", returned_at: 5, items: [{ name: "Sugar", qty: 1, unit: "kg" }], total: 200, off_owed: 50, back: [{ method: "gift_card", amount: 100, code: "…2345", expires_at: 99 }, { method: "cash", amount: 50 }] },
    ]);
    expect(f).toMatchObject({ paid: 850, net: 800, document: "docReceipt" });
    // Refund payments not all on the backend yet: the return's own method tells it.
    expect(publicReceiptFigures(back([{ method: "cash", amount: 50 }])).returns[0].back).toEqual([{ method: "gift_card", amount: 150 }]);
  });

  it("takes the sale discount as stored, else from the lines; KES by default", () => {
    expect(publicReceiptFigures(receipt(800))).toMatchObject({ saleDiscount: 100, currency: "KES" });
    expect(publicReceiptFigures(receipt(800, { discount: 0 }))).toMatchObject({ saleDiscount: 0 });
  });

  it("labels the tax number by the shop's country, as the paper receipt does", () => {
    expect(publicReceiptFigures(receipt(0, {}, { country: "KE" })).taxLabel).toBe("kraPin");
    expect(publicReceiptFigures(receipt(0, {}, { country: null })).taxLabel).toBe("kraPin");
    expect(publicReceiptFigures(receipt(0, {}, { country: "TZ", currency: "KES" })).taxLabel).toBe("taxNumber");
  });
});
