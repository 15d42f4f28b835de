// CSV text for spreadsheets and accounting programs. A text that begins like a formula is kept
// from being run as one by an apostrophe in front; numbers are written as they are.
import type { ExportSheet } from "./sheets";
import { nextTask } from "./yield";

export const CSV_MIME = "text/csv;charset=utf-8";

const FORMULA_START = /^[=+\-@\t\r]/;
const NEEDS_QUOTES = /[",\r\n]/;
const QUOTE = /"/g;

export function csvCell(value: unknown): string {
  if (value == null) return "";
  if (typeof value === "number") return Number.isFinite(value) ? String(value) : "";
  let text = String(value);
  if (FORMULA_START.test(text)) text = `'${text}`;
  return NEEDS_QUOTES.test(text) ? `"${text.replace(QUOTE, '""')}"` : text;
}

function csvRow(row: readonly unknown[]): string {
  let line = "";
  for (let i = 0; i < row.length; i++) line += i === 0 ? csvCell(row[i]) : `,${csvCell(row[i])}`;
  return line;
}

export function csvFile(sheet: Pick<ExportSheet, "header" | "rows">): string {
  let out = `\uFEFF${csvRow(sheet.header)}\r\n`;
  for (const row of sheet.rows) out += `${csvRow(row)}\r\n`;
  return out;
}

/** Rows written between two pauses, so that a large sheet never holds the page for long. */
const ROWS_PER_PIECE = 5_000;

/** The same text as `csvFile`, made in pieces that give the page its turn in between. */
export async function csvBlob(sheet: Pick<ExportSheet, "header" | "rows">, progress?: (done: number) => void): Promise<Blob> {
  const parts: string[] = [`\uFEFF${csvRow(sheet.header)}\r\n`];
  const { rows } = sheet;
  for (let at = 0; at < rows.length; at += ROWS_PER_PIECE) {
    let piece = "";
    const end = Math.min(rows.length, at + ROWS_PER_PIECE);
    for (let i = at; i < end; i++) piece += `${csvRow(rows[i])}\r\n`;
    parts.push(piece);
    progress?.(end);
    if (end < rows.length) await nextTask();
  }
  return new Blob(parts, { type: CSV_MIME });
}
