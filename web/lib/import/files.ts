// Turning a chosen file into list text. A spreadsheet's sheet becomes tab-separated rows, so the
// owner sees and checks the same text whichever way the list arrived. What the bytes hold is
// decided from the bytes: a file renamed to .csv, or a picture saved as .xlsx, is named for what
// it is and nothing is read from it.
import { ListTableReader, looksBinary, rememberTableItems, splitListRow } from "./price-list";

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

// A cell with no tab, line break or quote, as nearly all are, is only trimmed.
function needsCare(value: string): boolean {
  for (let i = 0; i < value.length; i++) {
    const c = value.charCodeAt(i);
    if (c === 9 || c === 10 || c === 13 || c === 34) return true;
  }
  return false;
}

/** A cell on one line and trimmed: what reading its tab-separated line gives back. */
function flatCell(value: string): string {
  return needsCare(value) ? value.replace(/[\t\r\n]+/g, " ").trim() : value.trim();
}

const quoted = (flat: string) => (flat.includes('"') ? `"${flat.replace(/"/g, '""')}"` : flat);

/**
 * Rows as tab-separated lines of equal width: the text the owner sees and checks. Each row is
 * read into items on the way, as reading its line again would give them, and the list reader
 * is handed the result for this text, so a list of thousands is not split a second time when
 * it is checked unchanged. That holds only when the reader would split the text at tabs.
 */
class TabText {
  private readonly lines: string[] = [];
  private readonly counts: number[] = [];
  private readonly reader = new ListTableReader();
  private width = 0;
  private filled = 0;
  private spread = 0;

  /** Adds a row; its cells are replaced by their one-line form. */
  add(cells: string[]): void {
    let used = 0;
    let plain = true;
    for (let i = 0; i < cells.length; i++) {
      const flat = flatCell(cells[i] ?? "");
      cells[i] = flat;
      if (flat !== "") used++;
      if (plain && flat.includes('"')) plain = false;
    }
    const line = plain ? cells.join("\t") : cells.map(quoted).join("\t");
    this.lines.push(line);
    this.counts.push(cells.length);
    this.width = Math.max(this.width, cells.length);
    if (used > 0) this.filled++;
    // Trimmed, the line keeps a tab only between two cells with something in them.
    if (used > 1) this.spread++;
    // No-break spaces, which the reader turns into spaces before it splits, go in cleaning anyway.
    this.reader.add(cells);
  }

  text(): string {
    const { lines, counts, width } = this;
    for (let n = 0; n < lines.length; n++) {
      const missing = width - Math.max(counts[n], 1);
      if (missing > 0) lines[n] += "\t".repeat(missing);
    }
    const text = lines.join("\n");
    if (this.filled > 0 && this.spread / this.filled >= 0.6) rememberTableItems(text, this.reader.items);
    return text;
  }
}

/** The first sheet with anything on it, as tab-separated lines of equal width. */
export async function workbookText(bytes: Uint8Array): Promise<string> {
  const { default: ExcelJS } = await import("exceljs");
  const book = new ExcelJS.Workbook();
  await book.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
  const sheet = book.worksheets.find((s) => s.actualRowCount > 0);
  if (!sheet) return "";
  const width = sheet.columnCount;
  const out = new TabText();
  sheet.eachRow((row) => {
    const cells: string[] = [];
    for (let c = 1; c <= width; c++) cells.push(row.getCell(c).text ?? "");
    out.add(cells);
  });
  return out.text();
}

/**
 * A CSV file's rows as tab-separated lines. Its name says the commas are columns, so a price
 * of 100 after a name ending in a digit ("Soda 500,100") is not taken for a thousands group as
 * it would be in pasted text. Spreadsheets set to a comma for decimals write ";" instead.
 */
export function csvText(text: string): string {
  const lines = (text.charCodeAt(0) === 0xfeff ? text.slice(1) : text).split(/\r\n|\r|\n/);
  const out = new TabText();
  let delimiter = "";
  for (const l of lines) {
    if (l.trim() === "") continue;
    delimiter ||= (l.match(/;/g)?.length ?? 0) > (l.match(/,/g)?.length ?? 0) ? ";" : ",";
    out.add(splitListRow(l, delimiter));
  }
  return out.text();
}

function extensionOf(name: string): string {
  const m = /\.([A-Za-z0-9]+)$/.exec(name.trim());
  return m ? m[1].toLowerCase() : "";
}

const TEXT_EXTENSIONS = new Set(["csv", "txt", "tsv", ""]);

/** The list text of a chosen file, or a `ListFileError`. */
export async function readListFile(name: string, bytes: Uint8Array): Promise<string> {
  const extension = extensionOf(name);
  const content = sniffContent(bytes);
  const wanted: FileContent | null = TEXT_EXTENSIONS.has(extension) ? "text" : extension === "xlsx" ? "workbook" : null;
  if (wanted == null) throw new ListFileError("unreadable", content, extension);
  if (content !== wanted) throw new ListFileError("mismatch", content, extension);
  let text: string;
  try {
    text = content === "workbook" ? await workbookText(bytes) : decodeText(bytes);
    if (content === "text" && extension === "csv" && !looksBinary(text)) text = csvText(text);
  } catch {
    throw new ListFileError("unreadable", content, extension);
  }
  // A NUL or a binary start left after decoding means the bytes were never text.
  if (text.trim() === "" || (content === "text" && looksBinary(text))) throw new ListFileError("unreadable", content, extension);
  return text;
}
