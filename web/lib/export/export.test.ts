import ExcelJS from "exceljs";
import { describe, expect, it } from "vitest";
import { translate } from "../i18n";
import { csvBlob, csvCell, csvFile, exportFileName, exportSheets, methodLabeller, sheetNames, type ExportTables } from ".";
import { workbookBytes } from "./workbook-build";
import { crc32 } from "./zip";

describe("csvCell", () => {
  it.each([
    [-5, "-5"],
    [12.5, "12.5"],
    [Number.NaN, ""],
    [null, ""],
    [undefined, ""],
    ["-5", "'-5"],
    ["=1+1", "'=1+1"],
    ["+254", "'+254"],
    ["@home", "'@home"],
    ["\tx", "'\tx"],
    ['Mama "Pendo", Kisumu', '"Mama ""Pendo"", Kisumu"'],
    ["two\nlines", '"two\nlines"'],
    ["=A1,B1", `"'=A1,B1"`],
    ["plain", "plain"],
  ])("%j → %j", (value, text) => expect(csvCell(value)).toBe(text));

  it("writes the byte-order mark, CR LF between rows and after the last", () => {
    expect(csvFile({ header: ["Name", "Amount"], rows: [["a,b", 1], ["c", -2]] })).toBe('\uFEFFName,Amount\r\n"a,b",1\r\nc,-2\r\n');
  });

  it("makes the same bytes in pieces as in one go", async () => {
    const sheet = { header: ["Name", "Amount"], rows: Array.from({ length: 1_234 }, (_, i) => [`Café "${i}"`, i / 4]) };
    const bytes = new Uint8Array(await (await csvBlob(sheet)).arrayBuffer());
    expect(bytes).toEqual(new TextEncoder().encode(csvFile(sheet)));
  });
});

describe("names", () => {
  it("cleans sheet names and keeps them unique without regard to case", () => {
    const long = "Customers and what they owe: a very long name";
    expect(sheetNames(["Sales", "sales", "a/b?c", "", ":", long, long])).toEqual([
      "Sales",
      "sales 2",
      "a b c",
      "Sheet",
      "Sheet 2",
      "Customers and what they owe  a ",
      "Customers and what they owe  2",
    ]);
  });

  it.each([
    ["Duka la Mama", "records", "duka-la-mama-records-2026-03-01-to-2026-03-31.xlsx"],
    ["Café Zoë", "Sale lines", "cafe-zoe-sale-lines-2026-03-01-to-2026-03-31.xlsx"],
    ["★★★", "records", "shop-records-2026-03-01-to-2026-03-31.xlsx"],
    ["Duka", "", "duka-2026-03-01-to-2026-03-31.xlsx"],
  ])("%s, %s → %s", (shop, label, name) => {
    expect(exportFileName(shop, label, new Date(2026, 2, 1).getTime(), new Date(2026, 3, 1).getTime(), "xlsx")).toBe(name);
  });
});

// March 2026, local time.
const day = (d: number, h = 10) => new Date(2026, 2, d, h).getTime();
const FROM = new Date(2026, 2, 1).getTime();
const TO = new Date(2026, 3, 1).getTime();
const base = (id: string, at: number) => ({ id, business_id: "b", created_at: at, updated_at: at, deleted_at: null as number | null });
const line = (name: string, qty: number, price: number, productId: string | null = "p1") => ({ product_id: productId, name, unit: "pc", factor: 1, qty, price, line_total: qty * price });
const sale = (id: string, at: number, items: ReturnType<typeof line>[], extra: Record<string, unknown> = {}) => {
  const total = items.reduce((s, l) => s + l.line_total, 0);
  return { ...base(id, at), kind: "sale", number: `INV-AA${id}`, customer_id: null, customer_name: "", items, subtotal: total, vat_amount: 0, total, status: "open", sold_at: at, created_by: "Amani", served_by: "", ...extra };
};

function tables(): ExportTables {
  const customers = [
    { ...base("c1", day(1)), name: "Achieng", phone: "0712345678", email: "" },
    { ...base("c2", TO + 5), name: "Later", phone: "", email: "" },
  ];
  const sales = [
    sale("0001", day(3), [line("Sugar", 2, 150), line("Salt", 1, 40)], { customer_id: "c1", customer_name: "Achieng", served_by: "  Wanjiru " }),
    sale("0002", day(2), [line("Soda", 1, 60)], { status: "void" }),
    sale("0003", day(5), [line("Gift card ABCD1234", 1, 500, null)]),
    sale("0004", TO + 1, [line("Bread", 1, 65)], { customer_id: "c1", customer_name: "Achieng" }),
  ];
  const payments = [
    { ...base("p1", day(3)), direction: "in", amount: 200, method: "mpesa", reference: "QX1", customer_id: "c1", supplier_id: null, sale_id: sales[0].id, purchase_id: null, note: "", paid_at: day(3), created_by: "Amani" },
    { ...base("p2", day(4)), direction: "in", amount: 20, method: "cash", reference: "", customer_id: "c1", supplier_id: null, sale_id: null, purchase_id: null, note: "", paid_at: day(4), created_by: "Amani", deleted_at: day(4) },
    { ...base("p3", day(6)), direction: "out", amount: 100, method: "cash", reference: "", customer_id: null, supplier_id: "s1", sale_id: null, purchase_id: "u1", note: "=cmd|' /C calc'!A0", paid_at: day(6), created_by: "Amani" },
  ];
  const returns = [{ ...base("r1", day(4)), sale_id: sales[0].id, customer_id: "c1", sale_number: "INV-AA0001", items: [line("Salt", 1, 40)], total: 40, refund: 0, refund_method: null, note: "", returned_at: day(4), created_by: "Amani" }];
  return {
    sales,
    payments,
    returns,
    customers,
    expenses: [{ ...base("e1", day(7)), category: "transport", amount: 50, method: "mpesa", note: "boda", spent_at: day(7), created_by: "Amani" }],
    purchases: [{ ...base("u1", day(6)), supplier_id: "s1", supplier_name: "Kapa", reference: "PUR-AA0001", items: [line("Sugar", 10, 100)], total: 1000, status: "open", purchased_at: day(6) }],
    suppliers: [{ ...base("s1", day(1)), name: "Kapa Wholesalers" }],
    products: [
      { ...base("p1", day(1)), name: "Sugar", category: "Food", base_unit: "pc", cost_price: 100, sell_price: 150, track_stock: true },
      { ...base("p2", day(1)), name: "Airtime", category: "", base_unit: "pc", cost_price: 0, sell_price: 10, track_stock: false },
    ],
    movements: [
      { ...base("m1", day(6)), product_id: "p1", qty: 10, reason: "purchase", moved_at: day(6) },
      { ...base("m2", day(3)), product_id: "p1", qty: -12, reason: "sale", moved_at: day(3) },
      { ...base("m3", TO + 1), product_id: "p1", qty: 50, reason: "purchase", moved_at: TO + 1 },
    ],
  } as unknown as ExportTables;
}

const ctx = { from: FROM, to: TO, currency: "KES", t: (k: string) => translate("en", k), method: methodLabeller("M-Pesa") };

describe("exportSheets", () => {
  const all = exportSheets(tables(), ["returns", "sales", "sale_lines", "payments", "expenses", "purchases", "customers", "stock"], ctx);
  const sheet = (part: string) => all.find((s) => s.part === part)!;

  it("keeps the fixed order of the parts, English names and the currency last", () => {
    expect(all.map((s) => s.name)).toEqual(["Sales", "Sale lines", "Payments in and out", "Expenses", "Purchases", "Customers and what they owe", "Stock on hand", "Returns"]);
    for (const s of all) {
      expect(s.header.at(-1)).toBe("Currency");
      for (const row of s.rows) expect(row.at(-1)).toBe("KES");
    }
  });

  it("lists a cancelled sale with nothing paid or owed, leaves out its lines and the gift-card sale", () => {
    expect(sheet("sales").rows).toEqual([
      ["2026-03-02", "INV-AA0002", "", "Amani", 60, 0, 0, 60, 0, 0, "Cancelled", "KES"],
      // 340 less 40 returned, 200 paid: 100 still owed.
      ["2026-03-03", "INV-AA0001", "Achieng", "Wanjiru", 340, 0, 0, 340, 200, 100, "Open", "KES"],
    ]);
    expect(sheet("sale_lines").rows).toEqual([
      ["2026-03-03", "INV-AA0001", "Sugar", "pc", 2, 150, 0, 300, "KES"],
      ["2026-03-03", "INV-AA0001", "Salt", "pc", 1, 40, 0, 40, "KES"],
    ]);
  });

  it("never writes a deleted payment and names who each one was with", () => {
    expect(sheet("payments").rows).toEqual([
      ["2026-03-03", "Money in", 200, "M-Pesa", "QX1", "Achieng", "", "INV-AA0001", "", "", "Amani", "KES"],
      ["2026-03-06", "Money out", 100, "Cash", "", "", "Kapa Wholesalers", "", "PUR-AA0001", "=cmd|' /C calc'!A0", "Amani", "KES"],
    ]);
  });

  it("gives expenses, purchases, returns, customers and stock as they stood at the end", () => {
    expect(sheet("expenses").rows).toEqual([["2026-03-07", "Transport", 50, "M-Pesa", "boda", "Amani", "KES"]]);
    expect(sheet("purchases").rows).toEqual([["2026-03-06", "PUR-AA0001", "Kapa", 1, 1000, 100, "Open", "KES"]]);
    expect(sheet("returns").rows).toEqual([["2026-03-04", "INV-AA0001", "Achieng", "1 pc Salt", 40, 0, "", "", "Amani", "KES"]]);
    // The customer made after the end is not listed; the April sale is not owed yet.
    expect(sheet("customers").rows).toEqual([["Achieng", "0712345678", "", 100, "2026-03-31", "KES"]]);
    // −2 on hand: no value, and the product that counts no stock is left out.
    expect(sheet("stock").rows).toEqual([["Sugar", "Food", "pc", -2, 100, 0, 150, "2026-03-31", "KES"]]);
  });
});

describe("workbook", () => {
  it("checks stored parts with the standard CRC-32, over pieces as over one run", () => {
    const bytes = new TextEncoder().encode("123456789");
    expect([crc32([bytes]), crc32([bytes.subarray(0, 4), bytes.subarray(4)])]).toEqual([0xcbf43926, 0xcbf43926]);
  });

  it("reads back with a bold frozen header, amounts formatted and formula-like texts as texts", async () => {
    const sheets = exportSheets(tables(), ["payments", "customers"], ctx);
    sheets[1].rows.push(["=1+1", "", "", 0, "2026-03-31", "KES"]);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await workbookBytes(sheets));
    expect(book.worksheets.map((w) => w.name)).toEqual(["Payments in and out", "Customers and what they owe"]);
    const payments = book.worksheets[0];
    expect(payments.views[0]).toMatchObject({ state: "frozen", ySplit: 1 });
    expect(payments.getRow(1).getCell(1).font?.bold).toBe(true);
    expect(payments.getRow(2).getCell(3)).toMatchObject({ value: 200, numFmt: "#,##0.00" });
    expect(payments.getRow(3).getCell(10).value).toBe("=cmd|' /C calc'!A0");
    const trick = book.worksheets[1].getRow(3).getCell(1);
    expect(trick.type).toBe(ExcelJS.ValueType.String);
    expect(trick.value).toBe("=1+1");
  });

  it.each([
    ["compressed", true],
    ["stored", false],
  ])("keeps texts XML cannot hold as they read, repeated texts, empty cells and odd numbers, past column Z (%s)", async (_, compress) => {
    const header = Array.from({ length: 28 }, (_, i) => `C${i + 1}`);
    const odd = ["  A & B <c> ", "tab\there\u0001", 'say "hi"\r\n', "Achieng", "Achieng", ""];
    const rows = [[...odd, ...Array.from({ length: 22 }, (_, i) => i)], ["Achieng", 1.5, -7, -0.25, 2 ** 40, 1e-7, 0]];
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await workbookBytes([{ part: "sales", name: "Odd & <more>", header, rows, money: [27] }], compress));
    const ws = book.worksheets[0];
    expect(ws.name).toBe("Odd & <more>");
    expect([1, 2, 3, 4, 5, 6].map((c) => ws.getRow(2).getCell(c).value)).toEqual(["  A & B <c> ", "tab\there", 'say "hi"\r\n', "Achieng", "Achieng", null]);
    expect(ws.getRow(2).getCell(28)).toMatchObject({ value: 21, numFmt: "#,##0.00" });
    expect(ws.getRow(1).getCell(28).value).toBe("C28");
    expect(ws.getRow(3).values).toEqual([undefined, "Achieng", 1.5, -7, -0.25, 2 ** 40, 1e-7, 0]);
    expect(ws.rowCount).toBe(3);
  });
});
