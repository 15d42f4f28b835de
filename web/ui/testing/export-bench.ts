// The export benchmark's page, served beside the built interface: a sale-lines sheet of many rows
// made from sale records, then written as CSV beside a plain join of the same texts, and as a
// workbook beside the CSV; the page's longest task is watched while each file is made.
import { csvBlob, exportSheets, methodLabeller, workbookBlob, type ExportSheet, type ExportTables } from "../../lib/export";
import { translate } from "../../lib/i18n";

declare global {
  interface Window {
    exportBench?: (lines: number, runs: number) => Promise<Record<string, number>>;
  }
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function saleLines(lines: number, from: number): ExportSheet {
  const names = ["Sugar 2kg", 'Salt "Kensalt", fine', "Unga wa ngano 2kg", "Soda 500ml", "Sabuni, bar", "Mafuta 1L"];
  const sales = [];
  for (let i = 0; i < lines / 2; i++) {
    const at = from + i * 20_000;
    const items = [0, 1].map((k) => {
      const qty = 1 + ((i + k) % 4);
      const price = 40 + ((i * 7 + k) % 300);
      return { product_id: `p${(i + k) % 500}`, name: names[(i + k) % names.length], unit: "pc", factor: 1, qty, price, line_total: qty * price };
    });
    const total = items.reduce((s, l) => s + l.line_total, 0);
    sales.push({ id: `s${i}`, kind: "sale", status: "open", number: `INV-AA${String(i).padStart(6, "0")}`, items, total, sold_at: at, deleted_at: null });
  }
  const empty: never[] = [];
  const tables = { sales, payments: empty, expenses: empty, purchases: empty, customers: empty, suppliers: empty, products: empty, movements: empty, returns: empty } as unknown as ExportTables;
  const ctx = { from, to: from + 10 * 365 * 86_400_000, currency: "KES", t: (k: string) => translate("en", k), method: methodLabeller("M-Pesa") };
  return exportSheets(tables, ["sale_lines"], ctx)[0];
}

/** The page's longest task (of those over 50 ms) while `work` runs. */
async function watched<T>(work: () => Promise<T>): Promise<{ ms: number; longest: number; value: T }> {
  const tasks: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) tasks.push(entry.duration);
  });
  // The caller's own task (the plain join just before) ends first, so that it is not counted.
  await new Promise((r) => setTimeout(r, 0));
  observer.observe({ type: "longtask" });
  const t0 = performance.now();
  const value = await work();
  const ms = performance.now() - t0;
  await new Promise((r) => setTimeout(r, 50));
  for (const entry of observer.takeRecords()) tasks.push(entry.duration);
  observer.disconnect();
  return { ms, longest: Math.max(0, ...tasks), value };
}

window.exportBench = async (lines, runs) => {
  const from = new Date(2025, 0, 1).getTime();
  let t0 = performance.now();
  const sheet = saleLines(lines, from);
  const sheetMs = performance.now() - t0;
  if (sheet.rows.length !== lines) throw new Error(`${sheet.rows.length} rows`);
  const join: number[] = [];
  const csv: number[] = [];
  const xlsx: number[] = [];
  let csvLongest = 0;
  let xlsxLongest = 0;
  let bytes = 0;
  for (let r = 0; r < runs; r++) {
    t0 = performance.now();
    const plain = new Blob([[sheet.header, ...sheet.rows].map((row) => row.join(",")).join("\r\n")]);
    join.push(performance.now() - t0);
    if (plain.size === 0) throw new Error("empty join");
    const c = await watched(() => csvBlob(sheet));
    csv.push(c.ms);
    csvLongest = Math.max(csvLongest, c.longest);
    const x = await watched(() => workbookBlob([sheet]));
    xlsx.push(x.ms);
    xlsxLongest = Math.max(xlsxLongest, x.longest);
    bytes = x.value.size;
  }
  return { sheetMs, joinMs: median(join), csvMs: median(csv), xlsxMs: median(xlsx), csvLongest, xlsxLongest, xlsxBytes: bytes };
};
