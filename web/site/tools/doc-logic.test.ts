// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { receiptText } from "../../printing/receipt-text";
import { blankDocument, DOC_TOOL_KEY, docLines, docProblems, docTotals, loadDocTool, nextDocNumber, nextDocument, saveDocTool, type DocDocument, type DocKind } from "./doc-logic";

function doc(kind: DocKind, over: Partial<DocDocument> = {}, items: [string, string, string][] = [["Sugar 2kg", "1", "116"]]): DocDocument {
  const d = blankDocument(kind);
  return { ...d, business: { ...d.business, name: "Mama Pendo Shop" }, items: items.map(([name, qty, price], i) => ({ id: String(i + 1), name, qty, price })), ...over };
}
const texts = (d: DocDocument, kind: DocKind) => docLines(d, kind).map((l) => (l.right ? `${l.left}|${l.right}` : l.left));

describe("document numbers", () => {
  it.each([
    ["R-009", "R-010"],
    ["INV-099", "INV-100"],
    ["R-999", "R-1000"],
    [" 7 ", "8"],
    ["Receipt", "Receipt"],
    ["", ""],
  ])("%s gives %s", (from, to) => expect(nextDocNumber(from)).toBe(to));
});

describe("document totals and lines", () => {
  it("a receipt with the paid box empty is fully paid and owes nothing", () => {
    const d = doc("receipt");
    expect(docTotals(d, "receipt")).toMatchObject({ total: 116, paid: 116, owed: 0 });
    const lines = texts(d, "receipt");
    expect(lines).toContain("Paid (Cash)|KES 116");
    expect(lines.some((l) => l.startsWith("Still owed"))).toBe(false);
  });

  it.each([
    ["0", 0, 116],
    ["500", 116, 0],
    ["abc", 116, 0],
  ])("a receipt paid %s shows %d paid, %d owed", (paid, shownPaid, owed) => {
    const t = docTotals(doc("receipt", { paid }), "receipt");
    expect([t.paid, t.owed]).toEqual([shownPaid, owed]);
    if (owed) expect(texts(doc("receipt", { paid }), "receipt")).toContain("Still owed|KES 116");
  });

  it("an invoice with nothing paid has no paid line; a deposit shows paid, balance and pay-by date", () => {
    const none = texts(doc("invoice", { dueDate: "2026-12-31" }), "invoice");
    expect(none.some((l) => l.startsWith("Paid"))).toBe(false);
    expect(none).toContain("Still owed|KES 116");
    const part = texts(doc("invoice", { paid: "16", method: "mpesa", reference: "sfk12ab", dueDate: "2026-12-31" }), "invoice");
    expect(part).toEqual(expect.arrayContaining(["Paid (M-Pesa)|KES 16", "M-Pesa code: SFK12AB", "Still owed|KES 100"]));
    expect(part.at(-2)).toMatch(/: 31 Dec 2026$/);
  });

  it.each([
    ["100", false],
    ["0", false],
    ["text", false],
    ["16", true],
  ])("a VAT rate of %s adds VAT lines: %s", (vatRate, shown) => {
    const t = docTotals(doc("receipt", { vatRate }), "receipt");
    expect(t.vat > 0).toBe(shown);
    if (shown) expect([t.subtotal, t.vat, t.total]).toEqual([100, 16, 116]);
    expect(texts(doc("receipt", { vatRate }), "receipt").some((l) => l.startsWith("VAT"))).toBe(shown);
  });

  it("keeps only items with a name and a price above 0; a blank quantity counts as 1", () => {
    const d = doc("receipt", {}, [
      ["Bread", "", "60"],
      ["Milk", "2", ""],
      ["Eggs", "1", "0"],
      ["", "1", "50"],
      ["Soap", "3", "45.50"],
    ]);
    expect(docTotals(d, "receipt").lines).toEqual([
      { name: "Bread", qty: 1, price: 60, total: 60 },
      { name: "Soap", qty: 3, price: 45.5, total: 136.5 },
    ]);
    expect(texts(d, "receipt")).toEqual(expect.arrayContaining(["Bread", "  1 × 60|60", "  3 × 45.50|136.50"]));
  });

  it("names its problems until the business and one priced item are there", () => {
    const empty = blankDocument("receipt");
    expect(docProblems(empty, docTotals(empty, "receipt"))).toEqual(["business", "items"]);
    const d = doc("receipt");
    expect(docProblems(d, docTotals(d, "receipt"))).toEqual([]);
  });

  it("draws the shop's head, the date and the closing line, in Kiswahili when asked", () => {
    const d = doc("receipt", { date: "2026-03-05", customer: "Juma", language: "sw", business: { name: "Duka", phone: "0712 345678", address: "", kra_pin: "p051234567x" } });
    const lines = docLines(d, "receipt");
    expect(lines[0]).toEqual({ left: "Duka", bold: true, center: true });
    expect(lines.map((l) => l.left)).toEqual(expect.arrayContaining(["0712 345678", "Risiti R-001", "5 Mac 2026", "Mteja: Juma", "PIN ya KRA: P051234567X"]));
    expect(lines.at(-1)).toMatchObject({ left: "Tellimoro · tellimoro.com", center: true, gapBefore: true });
    expect(receiptText(lines)).toContain("*Duka*");
  });
});

describe("what the phone remembers", () => {
  beforeEach(() => localStorage.clear());

  it("cuts stored texts and reads any language but Kiswahili as English", () => {
    localStorage.setItem(DOC_TOOL_KEY, JSON.stringify({ business: { name: "x".repeat(300), phone: "1".repeat(50), kra_pin: "P".repeat(30) }, language: "fr", lastNumber: { receipt: "R-009", invoice: "" } }));
    const stored = loadDocTool()!;
    expect(stored.business.name).toHaveLength(120);
    expect(stored.business.phone).toHaveLength(40);
    expect(stored.business.kra_pin).toHaveLength(20);
    expect(stored.business.address).toBe("");
    expect(stored.language).toBe("en");
    expect(stored.lastNumber).toEqual({ receipt: "R-009" });
  });

  it.each(["not json", "[1,2]", '"text"', "null"])("gives nothing for %s", (raw) => {
    localStorage.setItem(DOC_TOOL_KEY, raw);
    expect(loadDocTool()).toBeNull();
  });

  it("starting the next receipt on R-009 offers R-010 now and after a reload", () => {
    const d = doc("receipt", { number: "R-009", vatRate: "16", method: "mpesa", customer: "Juma" });
    saveDocTool(d, { kind: "receipt", number: d.number });
    const next = nextDocument(d, "7", "2026-05-01");
    expect(next).toMatchObject({ number: "R-010", vatRate: "16", method: "mpesa", customer: "", date: "2026-05-01", items: [{ id: "7", name: "", qty: "1", price: "" }] });
    expect(nextDocNumber(loadDocTool()!.lastNumber.receipt!)).toBe("R-010");
    // A save without a number keeps the numbers stored before.
    saveDocTool({ ...d, language: "sw" });
    expect(loadDocTool()).toMatchObject({ language: "sw", lastNumber: { receipt: "R-009" } });
  });
});
