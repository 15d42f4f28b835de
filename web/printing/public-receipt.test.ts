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
    ["paid in full after a return", receipt(800), { document: "docReceipt", net: 800, paidAtSale: 800, onCredit: false }],
    ["partly on credit", receipt(500), { document: "docInvoice", net: 800, paidAtSale: 500, onCredit: true }],
    ["paid more than is left", receipt(1000), { document: "docReceipt", paidAtSale: 800 }],
    ["a quote", receipt(0, { kind: "quote" }), { document: "docQuote", showsPaid: false, onCredit: false }],
    ["a cancelled sale", receipt(0, { status: "void" }), { showsPaid: false, onCredit: false }],
  ])("%s", (_what, r, expected) => {
    expect(publicReceiptFigures(r)).toMatchObject(expected);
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
