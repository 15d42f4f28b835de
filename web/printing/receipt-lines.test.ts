import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { translate } from "../lib/i18n";
import { buildReceiptLines, documentLabel, type ReceiptData, type Translate } from "./receipt-lines";
import { loadReceiptData } from "./receipt-data";
import { receiptText } from "./receipt-text";
import { receiptImageSize } from "./receipt-image";
import { encodeEscPos } from "./escpos";
import { readEscPos } from "./testing/escpos-reader";
import { fixtureReceiptData } from "./testing/fixture";
import { currentDb, resetDbsForTests, setMeta } from "../data/db";
import { formatDate } from "../lib/i18n/format";
import { makeSale, recordReturn, undoReturn } from "../lib/selling";
import { openShop } from "../lib/selling/testing/fixture";

const tr = (lang: string): Translate => (key, vars) => translate(lang, key, vars);
const texts = (data: ReceiptData, lang = "en") =>
  buildReceiptLines(data, tr(lang), lang).map((l) => (l.right ? `${l.left} | ${l.right}` : l.left));

describe("buildReceiptLines", () => {
  it("lays out the fixture sale in English, Swahili and French", () => {
    const en = texts(fixtureReceiptData(), "en");
    expect(en[0]).toBe("Mama Njeri Shop");
    // Stored as set-up wrote it, printed as Kenya writes it.
    expect(en[1]).toBe("0712 345 678");
    expect(en).toContain("KRA PIN: P051234567X");
    expect(en).toContain("Invoice INV-AB0007");
    expect(en).toContain("Customer: Wanjiru");
    expect(en).toContain("  2 pkt \u00d7 100 | 200");
    expect(en).toContain("  Discount | -20");
    expect(en).toContain("  S/N: 35-2099");
    expect(en.slice(-6)).toEqual([
      "Before VAT | KES 1,077.59",
      "VAT 16% | KES 172.41",
      "Total | KES 1,250",
      "Paid | KES 1,000",
      "Still owed | KES 250",
      "Asante kwa kununua!",
    ]);
    const sw = texts(fixtureReceiptData(), "sw");
    expect(sw).toContain("Ankara INV-AB0007");
    expect(sw).toContain("Deni lililobaki | KES 250");
    const fr = texts(fixtureReceiptData(), "fr");
    expect(fr).toContain("Facture INV-AB0007");
    expect(fr).toContain("Reste à payer | KES 250");
  });

  it.each<[string, (d: ReceiptData) => void, (lines: string[]) => void]>([
    ["a business without a name prints the product name", (d) => (d.business.name = ""), (l) => expect(l[0]).toBe("Tellimoro")],
    [
      "a quote shows neither paid nor owed",
      (d) => (d.sale.kind = "quote"),
      (l) => {
        expect(l).toContain("Quote INV-AB0007");
        expect(l.some((x) => x.startsWith("Paid") || x.startsWith("Still owed"))).toBe(false);
      },
    ],
    ["an opening balance keeps its heading while owed", (d) => (d.sale.kind = "opening"), (l) => expect(l).toContain("Opening balance INV-AB0007")],
    [
      "a paid-up sale is a receipt without the owed line",
      (d) => Object.assign(d, { paid: 1250, outstanding: 0 }),
      (l) => {
        expect(l).toContain("Receipt INV-AB0007");
        expect(l.some((x) => x.startsWith("Still owed"))).toBe(false);
      },
    ],
    [
      "no VAT prints only the total",
      (d) => Object.assign(d.sale, { vat_amount: 0, vat_rate: 0 }),
      (l) => expect(l.filter((x) => /Before VAT|VAT \d/.test(x))).toEqual([]),
    ],
    ["outside Kenya the tax number has its own label", (d) => (d.business.settings = { country: "UG" }), (l) => expect(l).toContain("Tax number: P051234567X")],
    [
      "a sent eTIMS invoice adds its number and link",
      (d) => (d.etims = { cu_invoice_no: "0110000001", verify_url: "https://itax.example/v" }),
      (l) => expect(l.slice(-3, -1)).toEqual(["KRA CU invoice: 0110000001", "https://itax.example/v"]),
    ],
  ])("%s", (_n, change, check) => {
    const d = fixtureReceiptData();
    change(d);
    check(texts(d));
  });

  it("gives the sale discount a gap and the totals none", () => {
    const d = fixtureReceiptData();
    Object.assign(d.sale, { discount: 50, discount_reason: "" });
    const lines = buildReceiptLines(d, tr("en"), "en");
    const disc = lines.find((l) => l.left === "Discount" && l.right === "-KES 50");
    expect(disc?.gapBefore).toBe(true);
    expect(lines.find((l) => l.left === "Before VAT")?.gapBefore).toBe(false);
  });
});

describe("renderings", () => {
  it("message text and picture size", () => {
    const lines = [
      { left: "Total", right: "KES 1,250", bold: true },
      { left: "  padded  ", bold: true, gapBefore: true },
      { left: "Shop", right: "x", center: true, gapBefore: true },
    ];
    expect(receiptText(lines)).toBe("*Total: KES 1,250*\n\n*padded*\n\nShop: x");
    const twenty = Array.from({ length: 20 }, (_, i) => ({ left: String(i), gapBefore: i < 5 }));
    expect(receiptImageSize(twenty)).toEqual({ width: 640, height: 824 });
  });

  it("prints what the customer should read on 58 mm paper", () => {
    const paper = readEscPos(encodeEscPos(buildReceiptLines(fixtureReceiptData(), tr("en"), "en"), 32));
    const text = paper.lines.map((l) => l.text);
    expect(paper.cut).toBe(true);
    expect(text.every((t) => t.length <= 32)).toBe(true);
    expect(paper.lines[0]).toMatchObject({ text: "Mama Njeri Shop", bold: true, center: true });
    expect(text).toContain(`2 pkt x 100${" ".repeat(32 - 11 - 3)}200`);
    expect(text).toContain(`${"Still owed".padEnd(24)} KES 250`);
    expect(paper.lines.find((l) => l.text.startsWith("Still owed"))?.bold).toBe(true);
  });
});

describe("a receipt after a return", () => {
  const line = (name: string, qty: number, price: number) => ({ product_id: null, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });

  it("shows each return, how its money went back and what the sale comes to, so that what was paid reads against it", async () => {
    await openShop({ vat: false });
    const walkIn = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line("Unga", 1, 340), line("Soda", 1, 65)], paid: 405, method: "cash" });
    await recordReturn({ sale_id: walkIn.id, items: [line("Soda", 1, 65)], refund: 65, refund_method: "cash" });
    const day = formatDate(Date.now(), "en");
    const data = (await loadReceiptData(walkIn.id))!;
    const lines = texts(data);
    const at = lines.indexOf("Total | KES 405");
    expect(lines.slice(at)).toEqual([
      "Total | KES 405",
      `Returned ${day} | -KES 65`,
      "  1 pc Soda",
      "  Refunded (Cash) | KES 65",
      "After returns | KES 340",
      "Paid | KES 340",
    ]);
    expect(documentLabel(data, tr("en"))).toBe("Receipt");
    // The message and the paper say the same.
    expect(receiptText(buildReceiptLines(data, tr("en"), "en"))).toContain("  Refunded (Cash): KES 65\n*After returns: KES 340*\nPaid: KES 340");
    const paper = readEscPos(encodeEscPos(buildReceiptLines(data, tr("sw"), "sw"), 32)).lines.map((l) => l.text);
    expect(paper).toContain(`${"Baada ya marejesho".padEnd(24)} KES 340`);

    // A walk-in sale of 100 paid 50: a return of 30 comes off what was owed, nothing is given back.
    const part = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line("Mafuta", 1, 100)], paid: 50, method: "cash" });
    await recordReturn({ sale_id: part.id, items: [line("Mafuta", 0.3, 100)], refund: 30, refund_method: "cash" });
    const owed = texts((await loadReceiptData(part.id))!);
    expect(owed.slice(owed.indexOf("Total | KES 100"))).toEqual([
      "Total | KES 100",
      `Returned ${day} | -KES 30`,
      "  0.30 pc Mafuta",
      "  Taken off what was owed | KES 30",
      "After returns | KES 70",
      "Paid | KES 50",
      "Still owed | KES 20",
    ]);
  });

  it("says how a gift card's part went back: on the card with its new end once it had expired, or in cash by the owner's choice", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    try {
      const sold = new Date(2026, 2, 1, 10).getTime();
      const later = new Date(2026, 5, 1, 10).getTime();
      for (const method of [undefined, "cash"]) {
        await openShop({ vat: false });
        vi.setSystemTime(sold);
        await currentDb().gift_cards.put({ id: "card", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, code: "ACDE3467", value: 500, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: sold + 86_400_000, status: "active", note: "", issued_at: 1, created_by: "" });
        const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line("Kikombe", 2, 200)], paid: 0, method: "cash", gift_card: { id: "card", amount: 400 } });
        vi.setSystemTime(later);
        await recordReturn({ sale_id: sale.id, items: [line("Kikombe", 1, 200)], refund: 200, refund_method: method });
        const lines = texts((await loadReceiptData(sale.id))!);
        const told = lines.filter((l) => l.startsWith("  Back on") || l.startsWith("  Refunded"));
        expect(told).toEqual([method ? "  Refunded (Cash) | KES 200" : `  Back on gift card ACDE3467, use by ${formatDate(new Date(2027, 5, 1, 23, 59).getTime(), "en")} | KES 200`]);
      }
    } finally {
      vi.useRealTimers();
    }
  });

  it("leaves an undone return and a quote without return lines", async () => {
    await openShop({ vat: false });
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line("Soda", 2, 65)], paid: 130, method: "cash" });
    const ret = await recordReturn({ sale_id: sale.id, items: [line("Soda", 1, 65)], refund: 65, refund_method: "cash" });
    await setMeta("role", "owner");
    await undoReturn(ret.id);
    const lines = texts((await loadReceiptData(sale.id))!);
    expect(lines.some((l) => l.startsWith("Returned") || l.startsWith("After returns"))).toBe(false);
    expect(lines).toContain("Paid | KES 130");
    const quote = fixtureReceiptData();
    quote.sale.kind = "quote";
    quote.returns = [{ id: "r1", returned_at: 0, items: [], total: 10, back: [], off_owed: 10 }];
    expect(texts(quote).some((l) => l.startsWith("Returned"))).toBe(false);
  });
});

describe("loadReceiptData", () => {
  beforeEach(() => resetDbsForTests({ delete: true }));

  it("shows nothing as paid on a cancelled sale whose payment was taken back", async () => {
    const db = currentDb();
    const now = Date.now();
    const base = { business_id: "b1", created_at: now, updated_at: now, deleted_at: null };
    await db.businesses.put({ id: "b1", created_at: now, updated_at: now, deleted_at: null, name: "Duka", currency: "KES", settings: { country: "KE" } });
    await db.meta.put({ key: "business_id", value: "b1" });
    await db.sales.put({ ...base, id: "s1", kind: "sale", number: "INV-AB0001", status: "void", total: 500, items: [], sold_at: now, customer_id: null });
    await db.payments.put({ ...base, id: "p1", direction: "in", amount: 500, sale_id: "s1", customer_id: null, deleted_at: now });
    const data = await loadReceiptData("s1");
    expect(data).toMatchObject({ paid: 0, outstanding: 0 });
    expect(await loadReceiptData("missing")).toBeUndefined();
  });
});
