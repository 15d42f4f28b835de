// Turning a chosen file into list text. A spreadsheet's sheet becomes tab-separated rows, so the
// owner sees and checks the same text whichever way the list arrived. What the bytes hold is
// decided from the bytes: a file renamed to .csv, or a picture saved as .xlsx, is named for what
// it is and nothing is read from it.
import { looksBinary } from "./price-list";
import { sheetCellText } from "./sheet-cells";
import { csvText, TabText } from "./tab-text";

/** What a file holds, judged from its first bytes. */
export type FileContent = "text" | "workbook" | "old-workbook" | "pdf" | "picture";

/** Thrown by `readListFile`: `unreadable` (empty, unknown or broken) or `mismatch` (the name says otherwise). */
export class ListFileError extends Error {
  constructor(
    readonly code: "unreadable" | "mismatch",
    readonly content: FileContent | null = null,
    readonly extension = "",
  ) {
    super(code);
  }
}

export const LIST_FILE_TYPES = ".csv,.txt,.tsv,.xlsx,text/csv,text/plain,text/tab-separated-values,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

const starts = (bytes: Uint8Array, ...sig: number[]) => sig.every((b, i) => bytes[i] === b);

export function sniffContent(bytes: Uint8Array): FileContent {
  if (starts(bytes, 0x50, 0x4b, 0x03, 0x04)) return "workbook";
  if (starts(bytes, 0xd0, 0xcf, 0x11, 0xe0)) return "old-workbook";
  if (starts(bytes, 0x25, 0x50, 0x44, 0x46)) return "pdf";
  if (starts(bytes, 0xff, 0xd8, 0xff) || starts(bytes, 0x89, 0x50, 0x4e, 0x47) || starts(bytes, 0x47, 0x49, 0x46, 0x38)) return "picture";
  return "text";
}

function nulShare(bytes: Uint8Array, parity: 0 | 1): number {
  const n = Math.min(bytes.length, 4096);
  let nul = 0;
  for (let i = parity; i < n; i += 2) if (bytes[i] === 0) nul++;
  return nul / Math.max(1, Math.floor(n / 2));
}

/**
 * Text from bytes: UTF-16 by its byte-order mark (a spreadsheet's "Unicode text" export) or,
 * without one, by the NUL in every other byte that plain Latin text gives in UTF-16; then UTF-8;
 * then Windows-1252, which Excel on Windows writes for "CSV".
 */
export function decodeText(bytes: Uint8Array): string {
  if (starts(bytes, 0xff, 0xfe)) return new TextDecoder("utf-16le").decode(bytes.subarray(2));
  if (starts(bytes, 0xfe, 0xff)) return new TextDecoder("utf-16be").decode(bytes.subarray(2));
  if (bytes.length >= 4 && nulShare(bytes, 1) > 0.4 && nulShare(bytes, 0) < 0.05) return new TextDecoder("utf-16le").decode(bytes);
  if (bytes.length >= 4 && nulShare(bytes, 0) > 0.4 && nulShare(bytes, 1) < 0.05) return new TextDecoder("utf-16be").decode(bytes);
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1252").decode(bytes);
  }
}

/**
 * The first sheet with anything on it, as tab-separated lines of equal width, each cell as the
 * spreadsheet shows it (dates in `language`).
 */
export async function workbookText(bytes: Uint8Array, language?: string | null): Promise<string> {
  const { default: ExcelJS } = await import("exceljs");
  const book = new ExcelJS.Workbook();
  await book.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
  const sheet = book.worksheets.find((s) => s.actualRowCount > 0);
  if (!sheet) return "";
  const width = sheet.columnCount;
  const out = new TabText(language);
  sheet.eachRow((row) => {
    const cells: string[] = [];
    for (let c = 1; c <= width; c++) cells.push(sheetCellText(row.getCell(c), language));
    out.add(cells);
  });
  return out.text();
}

function extensionOf(name: string): string {
  const m = /\.([A-Za-z0-9]+)$/.exec(name.trim());
  return m ? m[1].toLowerCase() : "";
}

const TEXT_EXTENSIONS = new Set(["csv", "txt", "tsv", ""]);

/** The list text of a chosen file, or a `ListFileError`; `language` is the list's (the shop's). */
export async function readListFile(name: string, bytes: Uint8Array, language?: string | null): Promise<string> {
  const extension = extensionOf(name);
  const content = sniffContent(bytes);
  const wanted: FileContent | null = TEXT_EXTENSIONS.has(extension) ? "text" : extension === "xlsx" ? "workbook" : null;
  if (wanted == null) throw new ListFileError("unreadable", content, extension);
  if (content !== wanted) throw new ListFileError("mismatch", content, extension);
  let text: string;
  try {
    text = content === "workbook" ? await workbookText(bytes, language) : decodeText(bytes);
    if (content === "text" && extension === "csv" && !looksBinary(text)) text = csvText(text, bytes, language);
  } catch {
    throw new ListFileError("unreadable", content, extension);
  }
  // A NUL or a binary start left after decoding means the bytes were never text.
  if (text.trim() === "" || (content === "text" && looksBinary(text))) throw new ListFileError("unreadable", content, extension);
  return text;
}
