// The workbook itself: one sheet per part, its header row in bold and frozen, amounts in a
// number format with two decimals, every other cell as it is. Runs in the workbook's worker, or
// on the page where there is none.
import type { ExportSheet } from "./sheets";
import { sheetNames } from "./names";

export const XLSX_MIME = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const MONEY_FORMAT = "#,##0.00";
/** Rows added between two progress reports. */
const ROWS_PER_STEP = 5_000;

export type SheetShape = Omit<ExportSheet, "rows">;

export async function workbookBytes(sheets: readonly ExportSheet[], progress?: (rows: number) => void | Promise<void>): Promise<ArrayBuffer> {
  const { default: ExcelJS } = await import("exceljs");
  const book = new ExcelJS.Workbook();
  const names = sheetNames(sheets.map((s) => s.name));
  let done = 0;
  for (const [i, sheet] of sheets.entries()) {
    const ws = book.addWorksheet(names[i], { views: [{ state: "frozen", ySplit: 1 }] });
    const money = new Set(sheet.money);
    ws.columns = sheet.header.map((header, c) => ({
      header,
      width: Math.max(10, header.length + 4),
      ...(money.has(c) ? { style: { numFmt: MONEY_FORMAT } } : {}),
    }));
    ws.getRow(1).font = { bold: true };
    for (let at = 0; at < sheet.rows.length; at += ROWS_PER_STEP) {
      ws.addRows(sheet.rows.slice(at, at + ROWS_PER_STEP));
      done += Math.min(ROWS_PER_STEP, sheet.rows.length - at);
      await progress?.(done);
    }
  }
  const bytes = await book.xlsx.writeBuffer();
  return bytes instanceof ArrayBuffer ? bytes : (new Uint8Array(bytes as ArrayLike<number>).buffer as ArrayBuffer);
}
