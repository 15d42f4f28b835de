import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import ExcelJS from "exceljs";
import { currentDb, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import type { Product } from "../products";
import { decodeText, ListFileError, readListFile } from "./files";
import { listProduct } from "./list-products";
import { parsePriceList } from "./price-list";
import { addListProducts, importProducts, type ImportRow } from "./write";

async function openShop() {
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await currentDb().businesses.put({ id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES", settings: {} } as never);
}

const products = async () => (await currentDb().products.toArray()) as unknown as Product[];
const shape = (p: Product) => ({ name: p.name, price: p.sell_price, unit: p.base_unit, category: p.category, track_stock: p.track_stock });
const rules = { unit: "pc", counted: true, expiryOnNewItems: false };

const sheet: (string | number)[][] = [
  ["Product", "Price", "Category"],
  ["Sugar 1kg", 180, "FOOD"],
  ["Bread", "65/=", "Food"],
  ['Nails "2 inch"', 1200.5, "Hardware"],
  ["Soda", 50, "drinks"],
];
const csv = sheet.map((r) => r.map((c) => (/[",]/.test(String(c)) ? `"${String(c).replace(/"/g, '""')}"` : String(c))).join(",")).join("\r\n");

async function xlsx(rows: (string | number)[][]): Promise<Uint8Array> {
  const book = new ExcelJS.Workbook();
  const ws = book.addWorksheet("Prices");
  rows.forEach((r) => ws.addRow(r));
  return new Uint8Array(await book.xlsx.writeBuffer());
}

async function importFile(name: string, bytes: Uint8Array) {
  const items = parsePriceList(await readListFile(name, bytes), 50_000);
  await addListProducts(items.map((i) => listProduct({ ...i, price: i.price ?? 0 }, rules)));
  return (await products()).map(shape).sort((a, b) => a.name.localeCompare(b.name));
}

beforeEach(openShop);

describe("list files", () => {
  it("imports the same products from a CSV and from a spreadsheet", async () => {
    const fromCsv = await importFile("prices.csv", new TextEncoder().encode(csv));
    await openShop();
    const fromXlsx = await importFile("prices.xlsx", await xlsx(sheet));
    expect(fromCsv).toEqual([
      { name: "Bread", price: 65, unit: "pc", category: "Food", track_stock: true },
      { name: "Nails 2 inch", price: 1200.5, unit: "pc", category: "Hardware", track_stock: true },
      { name: "Soda", price: 50, unit: "pc", category: "drinks", track_stock: true },
      { name: "Sugar 1kg", price: 180, unit: "pc", category: "Food", track_stock: true },
    ]);
    expect(fromXlsx).toEqual(fromCsv);
  });

  it.each([
    ["UTF-16 LE with its mark (Unicode text)", [0xff, 0xfe, ...Buffer.from("Chai\t20\nMaandazi\t10", "utf16le")]],
    ["UTF-16 LE without a mark", [...Buffer.from("Chai\t20\nMaandazi\t10", "utf16le")]],
    ["UTF-16 BE with its mark", [0xfe, 0xff, ...Buffer.from("Chai\t20\nMaandazi\t10", "utf16le").swap16()]],
    ["UTF-8 with its mark", [0xef, 0xbb, 0xbf, ...Buffer.from("Chai\t20\nMaandazi\t10")]],
  ])("decodes %s", (_label, bytes) => {
    expect(parsePriceList(decodeText(new Uint8Array(bytes)))).toEqual([
      { name: "Chai", price: 20, category: "" },
      { name: "Maandazi", price: 10, category: "" },
    ]);
  });

  it("reads a CSV saved with semicolons and decimal commas under French headings", async () => {
    const file = "Produit;Prix;Catégorie\r\nSucre 1kg;1250,50;Épicerie\r\nHuile 5L;3.250,00;Épicerie\r\nRiz 1kg;1.250;Épicerie\r\nSel;80;Épicerie";
    expect(parsePriceList(await readListFile("prix.csv", new TextEncoder().encode(file)))).toEqual([
      { name: "Sucre 1kg", price: 1250.5, category: "Épicerie" },
      { name: "Huile 5L", price: 3250, category: "Épicerie" },
      { name: "Riz 1kg", price: null, category: "Épicerie" },
      { name: "Sel", price: 80, category: "Épicerie" },
    ]);
  });

  it("reads French amounts with blanks between thousands, from a CSV and from a spreadsheet", async () => {
    const rows = [["Produit", "Prix"], ["Riz 25kg", "12\u00A0500,00"], ["Huile 20L", "8 750,00"], ["Savon", "1\u202F250,50"]];
    const want = [
      { name: "Riz 25kg", price: 12500, category: "" },
      { name: "Huile 20L", price: 8750, category: "" },
      { name: "Savon", price: 1250.5, category: "" },
    ];
    const file = rows.map((r) => r.join(";")).join("\r\n");
    expect(parsePriceList(await readListFile("prix.csv", new TextEncoder().encode(file)))).toEqual(want);
    expect(parsePriceList(await readListFile("prix.xlsx", await xlsx(rows)))).toEqual(want);
  });

  it("shows a spreadsheet's error, date and worked-out cells as the spreadsheet does", async () => {
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet("Prix");
    ws.addRow(["Produit", "Prix", "Arrivé le"]);
    ws.addRow(["Téléviseur", { formula: "B5/0", result: { error: "#DIV/0!" } }, new Date(Date.UTC(2025, 2, 5))]);
    ws.addRow(["Radio", { formula: "B5*4/3", result: 115.99999999999999 }, { error: "#N/A" }]);
    ws.addRow(["Piles", 3.3000000000000003, { formula: "TODAY()", result: new Date(Date.UTC(2025, 11, 24, 14, 30)) }]);
    ws.addRow(["Lampe", { formula: "B4*2", result: 80.125 }, { richText: [{ text: "Neuf" }, { text: " 2025" }] }]);
    ws.getCell("C2").numFmt = "dd/mm/yyyy";
    const bytes = new Uint8Array(await book.xlsx.writeBuffer());
    const text = await readListFile("prix.xlsx", bytes, "fr");
    expect(text.split("\n")).toEqual([
      "Produit\tPrix\tArrivé le",
      "Téléviseur\t#DIV/0!\t5 mars 2025",
      "Radio\t116\t#N/A",
      "Piles\t3.3\t24 déc. 2025, 14:30",
      "Lampe\t80.13\tNeuf 2025",
    ]);
    expect((await readListFile("prix.xlsx", bytes, "en")).split("\n")[1]).toBe("Téléviseur\t#DIV/0!\t5 Mar 2025");
    expect(parsePriceList(text, undefined, "fr").map((i) => [i.name, i.price])).toEqual([
      ["Téléviseur", null],
      ["Radio", 116],
      ["Piles", 3.3],
      ["Lampe", 80.13],
    ]);
  });

  it("reads a CSV file by its commas even where pasted text would see a thousands group", async () => {
    const text = await readListFile("list.csv", new TextEncoder().encode("Soda 500,100\nMilk 250;x,60\n"));
    expect(parsePriceList(text)).toEqual([
      { name: "Soda 500", price: 100, category: "" },
      { name: "Milk 250;x", price: 60, category: "" },
    ]);
    expect(parsePriceList("Soda 500,100\nMilk 250,60")[0]).toEqual({ name: "Soda", price: 500100, category: "" });
  });

  it.each([
    ["a header and a category", 'Product,Price,Category\nSugar 1kg,180,FOOD\n"Nails ""2"" box",120,\n,,\nSoda,50,drinks'],
    ["rows without a header, headings and priceless rows", "DRINKS,\nSoda,50\nJuice,\n,Tea 20\nSNACKS\nCrisps,30"],
    ["no-break spaces and quoted delimiters", "Name;Price\nChai\u00A0\u00A0moto;20\n\"A; B\";5\n\u00A0Mandazi\u00A0;10"],
    ["one column", 'Sugar 180\n"Rice, white 1,000"\nSalt 30'],
    ["mostly single cells", "Soda,\nJuice,\n,Tea\nMilk,60"],
  ])("reads a CSV file's text, unchanged, as it reads the same text afresh: %s", async (_label, csvFile) => {
    const text = await readListFile("list.csv", new TextEncoder().encode(csvFile));
    // A text that differs only by a trailing line end is read from its lines.
    expect(parsePriceList(text)).toEqual(parsePriceList(`${text}\n`));
  });

  it("reads Windows-1252 text that is not UTF-8", () => {
    expect(decodeText(new Uint8Array([0x43, 0x61, 0x66, 0xe9, 0x20, 0x35, 0x30]))).toBe("Café 50");
  });

  it.each([
    ["a spreadsheet named .csv", "list.csv", "workbook", "mismatch"],
    ["a picture named .xlsx", "list.xlsx", "picture", "mismatch"],
    ["a PDF named .txt", "list.txt", "pdf", "mismatch"],
    ["an old Excel file", "list.xls", "old-workbook", "unreadable"],
    ["a blank text file", "list.txt", "blank", "unreadable"],
    ["a broken spreadsheet", "list.xlsx", "broken", "unreadable"],
  ])("refuses %s and writes nothing", async (_label, name, content, code) => {
    const bytes = {
      workbook: await xlsx(sheet),
      picture: new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      pdf: new TextEncoder().encode("%PDF-1.4 Soda 50"),
      "old-workbook": new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]),
      blank: new TextEncoder().encode(" \r\n "),
      broken: new Uint8Array([0x50, 0x4b, 0x03, 0x04, 1, 2, 3]),
    }[content]!;
    const error = await readListFile(name, bytes).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ListFileError);
    expect((error as ListFileError).code).toBe(code);
    expect(await currentDb().outbox.count()).toBe(0);
  });
});

describe("addListProducts", () => {
  it("adds the whole checked list, or nothing of it when a product cannot be stored", async () => {
    const list = Array.from({ length: 500 }, (_, i) => listProduct({ name: `Item ${i}`, price: i + 1, category: "" }, rules));
    // A value the database cannot store, as the 400th product.
    const broken = [...list];
    broken[399] = { ...broken[399], category: (() => "Food") as unknown as string };
    await expect(addListProducts(broken)).rejects.toThrow();
    expect(await currentDb().products.count()).toBe(0);
    expect(await currentDb().outbox.count()).toBe(0);
    const seen: number[] = [];
    expect(await addListProducts(list, (done) => seen.push(done))).toBe(500);
    expect(seen).toEqual([0, 250, 500]);
    expect(await currentDb().products.count()).toBe(500);
  });
});

describe("importProducts", () => {
  it("adds, updates and skips, with stock and price entries as a hand edit writes them", async () => {
    await addListProducts([listProduct({ name: "Rice", price: 100, category: "" }, rules), listProduct({ name: "Salt", price: 30, category: "" }, { ...rules, counted: false })]);
    const [rice, salt] = (await products()).sort((a, b) => a.name.localeCompare(b.name));
    const seen: number[] = [];
    const result = await importProducts(
      [
        { name: "Rice", unit: "", price: 120, qty: 8, update_id: rice.id },
        { name: "Salt", unit: "", price: 0, qty: 4, update_id: salt.id },
        { name: " Beans ", unit: "kg ", price: 150.004, qty: 3, update_id: null },
        { name: "Mystery", unit: "", price: 0, qty: 2, update_id: null },
        { name: "  ", unit: "", price: 10, qty: 0, update_id: null },
      ],
      (done) => seen.push(done),
    );
    expect(result).toEqual({ added: 1, updated: 2, skipped: 1 });
    expect(seen).toEqual([0, 5]);
    const after = new Map((await products()).map((p) => [p.name, p]));
    expect(after.get("Rice")).toMatchObject({ sell_price: 120, track_stock: true });
    expect(after.get("Salt")).toMatchObject({ sell_price: 30, track_stock: true });
    expect(after.get("Beans")).toMatchObject({ sell_price: 150, base_unit: "kg", track_stock: true, low_stock_level: 5 });
    const moves = await currentDb().stock_movements.toArray();
    expect(moves.map((m) => [after.get("Rice")!.id === m.product_id ? "Rice" : m.product_id === salt.id ? "Salt" : "Beans", m.reason, m.qty]).sort()).toEqual([
      ["Beans", "opening", 3],
      ["Rice", "adjust", 8],
      ["Salt", "opening", 4],
    ]);
    const log = await currentDb().activity_log.toArray();
    expect(log).toEqual([expect.objectContaining({ action: "price_change", target_id: rice.id, details: expect.objectContaining({ before: { sell_price: 100, cost_price: 0 }, after: { sell_price: 120, cost_price: 0 } }) })]);
    expect(log[0].summary).toContain("Rice");
  });

  it("writes nothing of an import that fails part-way", async () => {
    const rows: ImportRow[] = Array.from({ length: 500 }, (_, i) => ({ name: `Item ${i}`, unit: "", price: i + 1, qty: 1, update_id: null }));
    // An id that is no key at all fails the read of the 400th row.
    rows[399] = { ...rows[399], update_id: {} as unknown as string };
    await expect(importProducts(rows)).rejects.toThrow();
    expect(await currentDb().products.count()).toBe(0);
    expect(await currentDb().stock_movements.count()).toBe(0);
    expect(await currentDb().outbox.count()).toBe(0);
  });

  it("writes in steps and reports each", async () => {
    const rows = Array.from({ length: 600 }, (_, i) => ({ name: `Item ${i}`, unit: "", price: i + 1, qty: 0, update_id: null }));
    const seen: number[] = [];
    expect(await importProducts(rows, (done) => seen.push(done))).toEqual({ added: 600, updated: 0, skipped: 0 });
    expect(seen).toEqual([0, 250, 500, 600]);
    expect(await currentDb().products.count()).toBe(600);
  });
});
