// Rows of a chosen file as the tab-separated text the owner sees and checks, read into items on
// the way. A CSV of thousands of rows is nearly all plain cells, so it is read in one pass over
// its characters; a line holding anything the plain reading does not cover (quotes, tabs, other
// spaces, control characters) and a cell the rules would change go through the row rules.
import { cleanListText, hasLetter, ListTableReader, listHeading, priceCell, rememberTableItems, splitListRow, trimListName } from "./price-list";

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
  private readonly reader = new ListTableReader();
  private width = 0;
  private filled = 0;
  private spread = 0;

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
    if (splitAtTabs(this.filled, this.spread)) rememberTableItems(text, this.reader.items);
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

// Spaces that trimming or the cleaning rules would treat as spaces, beside the plain one.
function otherSpace(c: number): boolean {
  return c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029 || c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

// Characters that may start a bullet, which cleaning takes off the front of a cell.
function bulletStart(c: number): boolean {
  return c === 45 || c === 62 || c === 0x2022 || c === 0xb7 || c === 0x2013 || c === 0x2014 || c === 0x25aa || c === 0x25a0 || c === 0x25a1 || c === 0x25cf || c === 0x25cb || c === 0x2713 || c === 0x2714;
}

const isDigit = (c: number) => c >= 48 && c <= 57;

/**
 * Whether cleaning leaves the trimmed cell text[s, e) as it is: no marks, no bullet in front, no
 * double space. The line holds no space other than the plain one and no control character.
 */
function cleanAlready(text: string, s: number, e: number): boolean {
  const first = text.charCodeAt(s);
  if (bulletStart(first)) return false;
  if (isDigit(first)) {
    let j = s + 1;
    while (j < e && isDigit(text.charCodeAt(j))) j++;
    const after = j < e ? text.charCodeAt(j) : -1;
    if (j - s <= 3 && (after === 46 || after === 41) && j + 1 < e && text.charCodeAt(j + 1) === 32) return false;
  }
  let space = false;
  for (let i = s; i < e; i++) {
    const c = text.charCodeAt(i);
    if (c === 32) {
      if (space) return false;
      space = true;
      continue;
    }
    space = false;
    if (c === 42 || c === 95 || c === 126 || c === 96 || c === 0x201c || c === 0x201d) return false; // * _ ~ ` “ ”
  }
  return true;
}

/**
 * The price of the trimmed cell text[s, e) when it is only digits and commas with at most two
 * decimals, as the price rules read it; undefined for any other cell.
 */
function plainPrice(text: string, s: number, e: number): number | null | undefined {
  if (!isDigit(text.charCodeAt(s))) return undefined;
  let value = 0;
  let i = s;
  for (; i < e; i++) {
    const c = text.charCodeAt(i);
    if (isDigit(c)) value = value * 10 + (c - 48);
    else if (c !== 44) break;
  }
  let scale = 1;
  if (i < e) {
    const decimals = e - i - 1;
    if (text.charCodeAt(i) !== 46 || decimals < 1 || decimals > 2) return undefined;
    for (i++; i < e; i++) {
      const c = text.charCodeAt(i);
      if (!isDigit(c)) return undefined;
      value = value * 10 + (c - 48);
      scale *= 10;
    }
  }
  // Whole numbers below 2^53 are exact, so one division rounds as reading the decimal text does.
  const price = scale === 1 ? value : value / scale;
  return Number.isFinite(price) && price > 0 && price <= 10_000_000 ? price : null;
}

/** Headings of a category column, by the cell's text, which repeats down the column. */
class HeadingCache {
  // A column holds a few names over and over, so they are looked for one by one at first.
  private readonly few: { raw: string; heading: string }[] = [];
  private readonly many = new Map<string, string>();

  get(text: string, s: number, e: number): string {
    const few = this.few;
    for (let j = 0; j < few.length; j++) if (sameText(few[j].raw, text, s, e)) return few[j].heading;
    const raw = text.slice(s, e);
    let heading = this.many.get(raw);
    if (heading === undefined) {
      heading = listHeading(cleanListText(raw));
      if (few.length < 16) few.push({ raw, heading });
      else this.many.set(raw, heading);
    }
    return heading;
  }
}

function sameText(a: string, text: string, s: number, e: number): boolean {
  if (a.length !== e - s) return false;
  for (let i = 0; i < a.length; i++) if (a.charCodeAt(i) !== text.charCodeAt(s + i)) return false;
  return true;
}

type Codes = Uint8Array<ArrayBuffer> | Uint16Array<ArrayBuffer>;

const sameKind = (codes: Codes, size: number): Codes => (codes instanceof Uint8Array ? new Uint8Array(size) : new Uint16Array(size));

function grown<T extends Codes | Int32Array<ArrayBuffer>>(codes: T, least: number): T {
  let size = codes.length * 2;
  while (size < least) size *= 2;
  const next = (codes instanceof Int32Array ? new Int32Array(size) : sameKind(codes, size)) as T;
  next.set(codes);
  return next;
}

const asciiText = new TextDecoder();

/** Text from the first `length` character codes. */
function codesText(codes: Codes, length: number): string {
  // Decoding bytes is several times faster than building a string from character codes.
  if (codes instanceof Uint8Array) return asciiText.decode(codes.subarray(0, length));
  const parts: string[] = [];
  for (let at = 0; at < length; at += 8192) parts.push(String.fromCharCode.apply(null, codes.subarray(at, Math.min(at + 8192, length)) as unknown as number[]));
  return parts.join("");
}

/** Every line given `width` columns; `codes` holds lines separated by LF, columns by tabs. */
function padLines(codes: Codes, length: number, width: number): { codes: Codes; length: number } {
  let out = sameKind(codes, length + 1024);
  let o = 0;
  let columns = 1;
  for (let i = 0; i <= length; i++) {
    const c = i < length ? codes[i] : 10;
    if (c === 10) {
      if (o + width + 1 > out.length) out = grown(out, o + width + 1);
      for (; columns < width; columns++) out[o++] = 9;
      if (i === length) break;
      columns = 1;
    } else if (c === 9) columns++;
    if (o + 1 > out.length) out = grown(out, o + 1);
    out[o++] = c;
  }
  return { codes: out, length: o };
}

/**
 * The output of a CSV being read, and the cells of its current line: where each starts and ends
 * in the file with spaces around it left out.
 */
class CsvLines {
  codes: Codes;
  length = 0;
  /** Whether a character above ASCII was met; bytes cannot hold it. */
  wide = false;
  starts = new Int32Array(64);
  ends = new Int32Array(64);
  /** Of the line last read: its cells, those with something in them, and whether it is plain. */
  count = 0;
  used = 0;
  usual = true;
  lineEnd = 0;

  constructor(size: number, wide: boolean) {
    this.codes = wide ? new Uint16Array(size) : new Uint8Array(size);
  }

  /** Makes room for `more` codes. */
  room(more: number): void {
    if (this.length + more > this.codes.length) this.codes = grown(this.codes, this.length + more);
  }

  /**
   * Reads the line from `i`, writing its trimmed cells joined by tabs; answers where the next
   * line starts. A line is not plain when it holds a quote, a control character or a space
   * other than the plain one; the caller reads it again by the rules.
   */
  read(text: string, i: number, delimiter: number): number {
    const n = text.length;
    const codes = this.codes;
    let { starts, ends, length: o } = this;
    let usual = true;
    let wide = false;
    let k = 0;
    let used = 0;
    // The cell being read: its first and after-last characters other than spaces, and where its
    // text ends in the output, so that spaces after it are dropped.
    let first = -1;
    let last = i;
    let outLast = o;
    while (i < n) {
      let c = text.charCodeAt(i);
      // Most characters are printable ASCII inside a word.
      if (c > 34 && c < 127 && c !== delimiter) {
        if (first < 0) first = i;
        do {
          codes[o++] = c;
          i++;
        } while (i < n && (c = text.charCodeAt(i)) > 34 && c < 127 && c !== delimiter);
        last = i;
        outLast = o;
        continue;
      }
      if (c === 10 || c === 13) break;
      i++;
      if (c === delimiter) {
        if (k + 1 >= starts.length) {
          this.starts = starts = grown(starts, k + 2);
          this.ends = ends = grown(ends, k + 2);
        }
        starts[k] = first < 0 ? i - 1 : first;
        ends[k] = first < 0 ? i - 1 : last;
        if (first >= 0) used++;
        k++;
        o = outLast;
        codes[o++] = 9;
        outLast = o;
        first = -1;
        continue;
      }
      if (c === 32) {
        if (first >= 0) codes[o++] = 32;
        continue;
      }
      if (c < 32 || c === 34 || c === 127 || (c >= 0xa0 && otherSpace(c))) usual = false;
      if (c >= 128) wide = true;
      if (first < 0) first = i - 1;
      codes[o++] = c;
      last = i;
      outLast = o;
    }
    starts[k] = first < 0 ? i : first;
    ends[k] = first < 0 ? i : last;
    if (first >= 0) used++;
    this.length = outLast;
    this.wide ||= wide;
    this.count = k + 1;
    this.used = used;
    this.usual = usual;
    this.lineEnd = i;
    return i + (text.charCodeAt(i) === 13 && text.charCodeAt(i + 1) === 10 ? 2 : 1);
  }

  /** Writes a line made by the rules. */
  write(line: string): void {
    this.room(line.length);
    const codes = this.codes;
    let o = this.length;
    for (let j = 0; j < line.length; j++) {
      const c = line.charCodeAt(j);
      if (c >= 128) this.wide = true;
      codes[o++] = c;
    }
    this.length = o;
  }

  /** The cells of the line last read, as text. */
  cells(text: string): string[] {
    const cells = new Array<string>(this.count);
    for (let k = 0; k < this.count; k++) cells[k] = text.slice(this.starts[k], this.ends[k]);
    return cells;
  }
}

type Columns = NonNullable<ReturnType<ListTableReader["headerColumns"]>>;

/** Reads a plain line under a header, as the reader would; cells the rules change go to the reader. */
function readUnderHeader(text: string, line: CsvLines, columns: Columns, headings: HeadingCache, reader: ListTableReader): void {
  const { starts, ends, count } = line;
  const { name: nameAt, price: priceAt, category: categoryAt } = columns;
  if (nameAt >= count || starts[nameAt] === ends[nameAt]) return;
  if (!cleanAlready(text, starts[nameAt], ends[nameAt])) {
    reader.add(line.cells(text));
    return;
  }
  const name = trimListName(text.slice(starts[nameAt], ends[nameAt]));
  if (!hasLetter(name)) return;
  let price: number | null = null;
  if (priceAt < count && starts[priceAt] < ends[priceAt]) {
    const plain = plainPrice(text, starts[priceAt], ends[priceAt]);
    price = plain !== undefined ? plain : priceCell(cleanListText(text.slice(starts[priceAt], ends[priceAt])));
  }
  let category = "";
  if (categoryAt != null) category = categoryAt < count ? headings.get(text, starts[categoryAt], ends[categoryAt]) : headings.get("", 0, 0);
  reader.items.push({ name, price, category });
}

/**
 * A CSV file's rows as tab-separated lines. Its name says the commas are columns, so a price
 * of 100 after a name ending in a digit ("Soda 500,100") is not taken for a thousands group as
 * it would be in pasted text. Spreadsheets set to a comma for decimals write ";" instead.
 */
export function csvText(file: string): string {
  const text = file.charCodeAt(0) === 0xfeff ? file.slice(1) : file;
  const delimiter = csvDelimiter(text);
  return readCsv(text, delimiter, false) ?? readCsv(text, delimiter, true)!;
}

/** The text and items of a CSV; null when `wide` is off and the text needs more than bytes. */
function readCsv(text: string, delimiter: number, wide: boolean): string | null {
  const n = text.length;
  const reader = new ListTableReader();
  const headings = new HeadingCache();
  const out = new CsvLines(n + 64, wide);
  // The header's columns once the first row turned out to be one; until then rows go to the reader.
  let columns: Columns | null = null;
  let width = 0;
  let lines = 0;
  let filled = 0;
  let spread = 0;
  let widened = false;

  for (let i = 0; i <= n; ) {
    const lineStart = i;
    const lineOut = out.length;
    out.room(n - i + width + 2);
    if (lines > 0) out.codes[out.length++] = 10;
    i = out.read(text, i, delimiter);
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
      out.write(lines > 0 ? "\n" + row.line : row.line);
      if (out.wide && !wide) return null;
      count = cells.length;
      used = row.used;
      reader.add(cells);
    } else if (columns) {
      readUnderHeader(text, out, columns, headings, reader);
    } else {
      reader.add(out.cells(text));
    }
    columns ??= reader.headerColumns();
    if (count > width) {
      widened ||= lines > 0;
      width = count;
    }
    out.room(width);
    for (let m = count; m < width; m++) out.codes[out.length++] = 9;
    lines++;
    if (used > 0) filled++;
    if (used > 1) spread++;
  }

  let { codes, length } = out;
  if (widened) ({ codes, length } = padLines(codes, length, width));
  const result = codesText(codes, length);
  if (splitAtTabs(filled, spread)) rememberTableItems(result, reader.items);
  return result;
}
