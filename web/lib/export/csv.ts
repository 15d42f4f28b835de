// CSV text for spreadsheets and accounting programs. A text that begins like a formula is kept
// from being run as one by an apostrophe in front; numbers are written as they are.
import type { ExportSheet } from "./sheets";
import { nextTask } from "./yield";

export const CSV_MIME = "text/csv;charset=utf-8";

const QUOTE = /"/g;

// Character codes of "=", "+", "-", "@", a tab and a carriage return: a text beginning with one
// could be taken for a formula.
const EQUALS = 61;
const PLUS = 43;
const MINUS = 45;
const AT = 64;
const TAB = 9;
const CR = 13;

export function csvCell(value: unknown): string {
  if (typeof value === "number") return Number.isFinite(value) ? String(value) : "";
  if (value == null) return "";
  let text = typeof value === "string" ? value : String(value);
  const first = text.charCodeAt(0);
  if (first === EQUALS || first === PLUS || first === MINUS || first === AT || first === TAB || first === CR) text = `'${text}`;
  // Plain searches: a few times quicker than a pattern on the short texts of a sheet.
  if (text.indexOf('"') < 0 && text.indexOf(",") < 0 && text.indexOf("\n") < 0 && text.indexOf("\r") < 0) return text;
  return `"${text.replace(QUOTE, '""')}"`;
}

function csvRow(row: readonly unknown[]): string {
  const cells = new Array<string>(row.length);
  for (let i = 0; i < row.length; i++) cells[i] = csvCell(row[i]);
  return cells.join(",");
}

function csvLines(rows: readonly (readonly unknown[])[], from: number, to: number): string {
  const lines = new Array<string>(to - from + 1);
  for (let i = from; i < to; i++) lines[i - from] = csvRow(rows[i]);
  lines[to - from] = "";
  return lines.join("\r\n");
}

export function csvFile(sheet: Pick<ExportSheet, "header" | "rows">): string {
  return `\uFEFF${csvRow(sheet.header)}\r\n${csvLines(sheet.rows, 0, sheet.rows.length)}`;
}

/** Rows written between two looks at the clock. */
const ROWS_PER_STEP = 500;
/** Time spent writing before the page gets its turn. */
const SLICE_MS = 12;

/**
 * The same text as `csvFile`, made in pieces that give the page its turn in between. Each piece
 * is turned into UTF-8 as it is made: a Blob of texts would encode them all at once, in one task.
 */
export async function csvBlob(sheet: Pick<ExportSheet, "header" | "rows">, progress?: (done: number) => void): Promise<Blob> {
  const utf8 = new TextEncoder();
  const parts: Uint8Array[] = [utf8.encode(`\uFEFF${csvRow(sheet.header)}\r\n`)];
  const { rows } = sheet;
  let slice = performance.now();
  for (let at = 0; at < rows.length; at += ROWS_PER_STEP) {
    const end = Math.min(rows.length, at + ROWS_PER_STEP);
    parts.push(utf8.encode(csvLines(rows, at, end)));
    if (end < rows.length && performance.now() - slice >= SLICE_MS) {
      progress?.(end);
      await nextTask();
      slice = performance.now();
    }
  }
  progress?.(rows.length);
  return new Blob(parts as Uint8Array<ArrayBuffer>[], { type: CSV_MIME });
}
