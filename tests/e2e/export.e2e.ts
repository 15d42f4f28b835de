// The accounting export in Chromium against the built interface, on a seeded month of a shop:
// every part saved as a workbook is read back with the spreadsheet library and matched with the
// records in the database; CSV files keep names with commas, quotes and line breaks whole, and a
// name that looks like a formula stays a text.
import ExcelJS from "exceljs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { downloadedBytes } from "./lib/download";
import { wholePageShot } from "./lib/screenshot";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("export-seed", "exportSeeded");
});

afterAll(() => shop?.close());

type Row = Record<string, any>;
type Tables = Record<"sales" | "payments" | "expenses" | "purchases" | "customers" | "returns" | "stock_movements" | "products", Row[]>;

function readTables(page: Page): Promise<Tables> {
  return page.evaluate(
    () =>
      new Promise<Tables>((resolve, reject) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const names = ["sales", "payments", "expenses", "purchases", "customers", "returns", "stock_movements", "products"];
          const tx = open.result.transaction(names);
          const out: Record<string, Row[]> = {};
          for (const n of names) {
            const all = tx.objectStore(n).getAll();
            all.onsuccess = () => (out[n] = all.result);
          }
          tx.oncomplete = () => resolve(out as Tables);
        };
      }),
  );
}

/** The rows of a CSV text (RFC 4180: quoted cells may hold commas, quotes doubled, line breaks). */
function parseCsv(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = "";
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') (cell += '"'), i++;
      else if (c === '"') quoted = false;
      else cell += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") row.push(cell), (cell = "");
    else if (c === "\r" && text[i + 1] === "\n") row.push(cell), rows.push(row), (row = []), (cell = ""), i++;
    else cell += c;
  }
  return rows;
}

async function download(page: Page, button: string, inside = "body"): Promise<{ name: string; bytes: Buffer }> {
  const click = page.locator(inside).getByRole("button", { name: button }).first().click();
  const [file] = await Promise.all([page.waitForEvent("download", { timeout: within(30_000) }), click]);
  return { name: file.suggestedFilename(), bytes: await downloadedBytes(file) };
}

async function openExport(page: Page) {
  await openFromMenu(page, "/more/export");
  await page.getByRole("radio", { name: "This month" }).click();
  for (const part of ["Sale lines", "Purchases", "Customers and what they owe", "Stock on hand", "Returns"]) await page.getByRole("switch", { name: part }).click();
  await expect.poll(() => page.locator(".export-part[data-part]").count(), { timeout: within(30_000) }).toBe(8);
}

const sum = (xs: number[]) => Math.round(xs.reduce((a, b) => a + b, 0) * 100) / 100;
const live = (r: Row) => r.deleted_at == null;

describe("accounting export", () => {
  it("saves a workbook whose every sheet matches the records", async () => {
    const page = await shop.open(1366, 768);
    await openExport(page);
    await wholePageShot(page, "export-1366.png");
    const file = await download(page, "Save Excel file");
    await expect.poll(() => page.getByText("File saved").count()).toBeGreaterThan(0);
    const d = new Date();
    const last = new Date(d.getFullYear(), d.getMonth() + 1, 0);
    const day = (x: Date) => `${x.getFullYear()}-${String(x.getMonth() + 1).padStart(2, "0")}-${String(x.getDate()).padStart(2, "0")}`;
    expect(file.name).toBe(`duka-la-amani-records-${day(new Date(d.getFullYear(), d.getMonth(), 1))}-to-${day(last)}.xlsx`);

    const book = new ExcelJS.Workbook();
    await book.xlsx.load(file.bytes as never);
    expect(book.worksheets.map((w) => w.name)).toEqual(["Sales", "Sale lines", "Payments in and out", "Expenses", "Purchases", "Customers and what they owe", "Stock on hand", "Returns"]);
    const sheet = (i: number) => {
      const ws = book.worksheets[i];
      const rows: any[][] = [];
      ws.eachRow((r) => rows.push((r.values as any[]).slice(1)));
      expect(ws.getRow(1).getCell(1).font?.bold).toBe(true);
      expect(ws.views[0]).toMatchObject({ state: "frozen", ySplit: 1 });
      return { header: rows[0], rows: rows.slice(1).map((r) => Object.fromEntries(rows[0].map((h: string, k: number) => [h, r[k] ?? ""]))) };
    };
    const db = await readTables(page);
    const sales = db.sales.filter((s) => live(s) && s.kind === "sale");
    const open = sales.filter((s) => s.status === "open");

    const s = sheet(0);
    expect(s.rows.map((r) => r.Number).sort()).toEqual(sales.map((x) => x.number).sort());
    expect(sum(s.rows.map((r) => r.Total))).toBe(sum(sales.map((x) => x.total)));
    expect(s.rows.filter((r) => r.Status === "Cancelled")).toEqual([expect.objectContaining({ Customer: "Otieno\nJuma", Paid: 0, Balance: 0 })]);
    // 420 sold, 40 returned, 100 paid with the sale and 60 on the account.
    expect(s.rows.find((r) => r.Customer === 'Mama "Pendo", Kisumu')).toMatchObject({ Total: 420, Paid: 160, Balance: 220, Status: "Open" });
    expect(s.rows.find((r) => r["Served by"] === "Wanjiru")).toBeTruthy();
    expect(book.worksheets[0].getRow(2).getCell(8).numFmt).toBe("#,##0.00");

    const lines = sheet(1).rows;
    expect(lines.length).toBe(open.flatMap((x) => x.items).length);
    expect(sum(lines.map((r) => r["Line total"]))).toBe(sum(open.flatMap((x) => x.items.map((l: Row) => l.line_total))));

    const payments = sheet(2).rows;
    const livePayments = db.payments.filter(live);
    expect(payments.length).toBe(livePayments.length);
    for (const [label, dir] of [["Money in", "in"], ["Money out", "out"]])
      expect(sum(payments.filter((r) => r["In or out"] === label).map((r) => r.Amount))).toBe(sum(livePayments.filter((p) => p.direction === dir).map((p) => p.amount)));
    expect(payments.find((r) => r.Reference === "-REF 7")).toMatchObject({ Method: "Bank", Customer: 'Mama "Pendo", Kisumu' });
    expect(payments.find((r) => r.Supplier === "Kapa Wholesalers, Ltd" && r.Purchase)).toMatchObject({ "In or out": "Money out", Amount: 500 });

    expect(sheet(3).rows).toEqual([expect.objectContaining({ Category: "Transport", Amount: 50, Method: "Cash", Note: "boda, town\nand back", "Recorded by": "Amani" })]);
    expect(sheet(4).rows).toEqual([expect.objectContaining({ Supplier: "Kapa Wholesalers, Ltd", Items: 1, Total: 1000, "Paid at purchase": 500, Status: "Open" })]);

    const customers = sheet(5).rows;
    expect(customers.map((r) => r.Name)).toEqual(["=1+1", 'Mama "Pendo", Kisumu', "Otieno\nJuma"]);
    expect(customers.map((r) => r["Balance owed"])).toEqual([0, 220, 0]);
    expect(book.worksheets[5].getRow(2).getCell(1).type).toBe(ExcelJS.ValueType.String);

    const onHand = (id: string) => sum(db.stock_movements.filter((m) => live(m) && m.product_id === id).map((m) => m.qty));
    const stock = sheet(6).rows;
    for (const p of db.products) expect(stock.find((r) => r.Product === p.name)).toMatchObject({ "On hand": onHand(p.id), "Value at buying price": onHand(p.id) * p.cost_price });
    expect(sheet(7).rows).toEqual([expect.objectContaining({ Customer: 'Mama "Pendo", Kisumu', Items: '1 pc Salt "Kensalt", fine', Total: 40, Note: "torn, wet" })]);
    expect(shop.pageErrors).toEqual([]);
  });

  it("saves CSV files that read back whole, a formula-like name as text", async () => {
    const page = await shop.open(390, 844);
    await openExport(page);
    await page.getByRole("radio", { name: "CSV" }).click();
    await wholePageShot(page, "export-390.png");
    const customers = await download(page, "Save CSV file", '.export-csv[data-part="customers"]');
    expect(customers.name).toMatch(/^duka-la-amani-customers-and-what-they-owe-\d{4}-\d\d-01-to-\d{4}-\d\d-\d\d\.csv$/);
    const text = customers.bytes.toString("utf8");
    expect(text.startsWith("\uFEFFName,Phone,Email,Balance owed,As of,Currency\r\n")).toBe(true);
    const rows = parseCsv(text.slice(1));
    expect(rows.slice(1).map((r) => [r[0], r[3]])).toEqual([
      ["'=1+1", "0"],
      ['Mama "Pendo", Kisumu', "220"],
      ["Otieno\nJuma", "0"],
    ]);
    const lines = parseCsv((await download(page, "Save CSV file", '.export-csv[data-part="sale_lines"]')).bytes.toString("utf8").slice(1));
    expect(lines[0]).toEqual(["Date", "Number", "Product", "Unit", "Quantity", "Price", "Discount", "Line total", "Currency"]);
    expect(lines.filter((r) => r[2] === 'Salt "Kensalt", fine').map((r) => r[7]).sort()).toEqual(["120", "40"]);
    expect(shop.pageErrors).toEqual([]);
  });
});
