// Rows of a chosen file as the tab-separated text the owner sees and checks, read into items on
// the way. A CSV is read in one pass over its characters' codes (the file's own bytes while they
// are ASCII): the plain rows under a header, nearly all of a large list, straight into the text
// and the items (plain-rows.ts); other lines by the general line reader (csv-lines.ts); a line
// holding anything that does not cover (quotes, tabs, other spaces, control characters) and a
// cell the rules would change, by the row rules.
import { asciiCodes, codesText, CsvLines, padLines, wideCodes, type Codes } from "./csv-lines";
import { HeadingCache, ItemHashes, PlainRows, readUnderHeader, type Columns, type LineTally } from "./plain-rows";
import { ListTableReader, rememberTableItems, splitListRow } from "./price-list";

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

/** The row's tab-separated line; its cells are replaced by their one-line form. */
function tabLine(cells: string[]): { line: string; used: number } {
  let used = 0;
  let plain = true;
  for (let i = 0; i < cells.length; i++) {
    const flat = flatCell(cells[i] ?? "");
    cells[i] = flat;
    if (flat !== "") used++;
    if (plain && flat.includes('"')) plain = false;
  }
  return { line: plain ? cells.join("\t") : cells.map(quoted).join("\t"), used };
}

// The reader is handed the items for the text only when it would split that text at tabs too.
const splitAtTabs = (filled: number, spread: number) => filled > 0 && spread / filled >= 0.6;

/**
 * Rows as tab-separated lines of equal width. Each row is read into items on the way, as reading
 * its line again would give them, and the list reader is handed the result for this text, so a
 * list of thousands is not split a second time when it is checked unchanged.
 */
export class TabText {
  private readonly lines: string[] = [];
  private readonly counts: number[] = [];
  private readonly reader: ListTableReader;
  private width = 0;
  private filled = 0;
  private spread = 0;

  /** `language` is the list's, as the list reader will be given it. */
  constructor(private readonly language?: string | null) {
    this.reader = new ListTableReader(language);
  }

  /** Adds a row; its cells are replaced by their one-line form. */
  add(cells: string[]): void {
    const { line, used } = tabLine(cells);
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
    if (splitAtTabs(this.filled, this.spread)) rememberTableItems(text, this.reader.items, undefined, this.language);
    return text;
  }
}

/** The delimiter of a CSV: ";" when the first line with anything on it has more of them than commas. */
function csvDelimiter(text: string): number {
  for (let start = 0; start < text.length; ) {
    let end = start;
    let semicolons = 0;
    let commas = 0;
    for (; end < text.length; end++) {
      const c = text.charCodeAt(end);
      if (c === 10 || c === 13) break;
      if (c === 59) semicolons++;
      else if (c === 44) commas++;
    }
    if (text.slice(start, end).trim() !== "") return semicolons > commas ? 59 : 44;
    start = end + 1;
  }
  return 44;
}

/**
 * A CSV file's rows as tab-separated lines. Its name says the commas are columns, so a price
 * of 100 after a name ending in a digit ("Soda 500,100") is not taken for a thousands group as
 * it would be in pasted text. Spreadsheets set to a comma for decimals write ";" instead.
 * `bytes`, when given, are the file's bytes that `file` was decoded from; `language` is the
 * list's, as the list reader will be given it.
 */
export function csvText(file: string, bytes?: Uint8Array, language?: string | null): string {
  const text = file.charCodeAt(0) === 0xfeff ? file.slice(1) : file;
  const delimiter = csvDelimiter(text);
  // Bytes as many as the characters decoded one to one, and ASCII bytes decode to themselves in
  // every decoding here that does that; the narrow reading stops at the first byte beyond ASCII.
  const narrow = bytes?.length === text.length ? (bytes as Uint8Array<ArrayBuffer>) : asciiCodes(text);
  return (narrow && readCsv(text, narrow, delimiter, language)) ?? readCsv(text, wideCodes(text), delimiter, language)!;
}

/**
 * The text and items of a CSV, read from `src`, its characters' codes; null when `src` is bytes
 * and the text needs more than bytes.
 */
function readCsv(text: string, src: Codes, delimiter: number, language: string | null | undefined): string | null {
  const n = text.length;
  const wide = src instanceof Uint16Array;
  const reader = new ListTableReader(language);
  const headings = new HeadingCache();
  const hashes = new ItemHashes();
  const out = new CsvLines(n + 64, wide);
  // The header's columns once the first row turned out to be one; until then rows go to the reader.
  let columns: Columns | null = null;
  let plain: PlainRows | null = null;
  const tally: LineTally = { width: 0, lines: 0, filled: 0, spread: 0 };
  let widened = false;

  for (let i = 0; i <= n; ) {
    const next = plain ? plain.row(out, i, tally) : -1;
    if (next >= 0) {
      i = next;
      continue;
    }
    const lineStart = i;
    const lineOut = out.length;
    out.room(n - i + tally.width + 2);
    if (tally.lines > 0) out.codes[out.length++] = 10;
    i = out.read(src, i, delimiter);
    if (out.wide && !wide) return null;
    let { count, used } = out;
    if (out.usual && used === 0 && count === 1) {
      out.length = lineOut; // a blank line
      continue;
    }
    if (!out.usual) {
      out.length = lineOut;
      const line = text.slice(lineStart, out.lineEnd);
      if (line.trim() === "") continue;
      const cells = splitListRow(line, String.fromCharCode(delimiter));
      const row = tabLine(cells);
      out.write(tally.lines > 0 ? "\n" + row.line : row.line);
      if (out.wide && !wide) return null;
      count = cells.length;
      used = row.used;
      reader.add(cells);
    } else if (columns) {
      readUnderHeader(text, src, out, columns, headings, reader, hashes);
    } else {
      reader.add(out.cells(text));
    }
    hashes.catchUp(reader.items);
    if (!columns && (columns = reader.headerColumns())) plain = new PlainRows(text, src, delimiter, columns, headings, reader.items, hashes);
    if (count > tally.width) {
      widened ||= tally.lines > 0;
      tally.width = count;
    }
    out.room(tally.width);
    for (let m = count; m < tally.width; m++) out.codes[out.length++] = 9;
    tally.lines++;
    if (used > 0) tally.filled++;
    if (used > 1) tally.spread++;
  }

  let { codes, length } = out;
  if (widened) ({ codes, length } = padLines(codes, length, tally.width));
  const result = codesText(codes, length);
  if (splitAtTabs(tally.filled, tally.spread)) rememberTableItems(result, reader.items, hashes.hashes, language);
  return result;
}
