// Reading the plain rows under a CSV's header into items, from their characters' codes, as the
// row rules would read them. Nearly every row of a large list is plain: a name that cleaning
// leaves as it is, a price of digits, a category that repeats down its column.
import { codesNameHash, HASH_PRIME, HASH_START, hashEnd, nameHash } from "./distinct";
import { cleanListText, hasLetter, listHeading, priceCell, trimListName, type ListItem, type ListTableReader } from "./price-list";
import { grown, type Codes, type CsvLines } from "./csv-lines";

// Characters that may start a bullet, which cleaning takes off the front of a cell.
function bulletStart(c: number): boolean {
  return c === 45 || c === 62 || c === 0x2022 || c === 0xb7 || c === 0x2013 || c === 0x2014 || c === 0x25aa || c === 0x25a0 || c === 0x25a1 || c === 0x25cf || c === 0x25cb || c === 0x2713 || c === 0x2714;
}

const isDigit = (c: number) => c >= 48 && c <= 57;

/**
 * The price of the trimmed cell codes[s, e) when it is only digits with at most two decimals
 * after a point or a comma, as the price rules read it; undefined for any other cell (a
 * thousands group among them).
 */
function plainPrice(codes: Codes, s: number, e: number): number | null | undefined {
  // Digits are told by their codes here rather than by isDigit: a price is read on every row.
  let c = codes[s];
  if (c < 48 || c > 57) return undefined;
  let value = 0;
  let i = s;
  for (; i < e; i++) {
    c = codes[i];
    if (c >= 48 && c <= 57) value = value * 10 + (c - 48);
    else break;
  }
  let scale = 1;
  if (i < e) {
    const decimals = e - i - 1;
    if ((codes[i] !== 46 && codes[i] !== 44) || decimals < 1 || decimals > 2) return undefined;
    for (i++; i < e; i++) {
      c = codes[i];
      if (c < 48 || c > 57) return undefined;
      value = value * 10 + (c - 48);
      scale *= 10;
    }
  }
  // Whole numbers below 2^53 are exact, so one division rounds as reading the decimal text does.
  const price = scale === 1 ? value : value / scale;
  return Number.isFinite(price) && price > 0 && price <= 10_000_000 ? price : null;
}

/**
 * What cleaning does to the trimmed cell codes[s, e): "changed" for marks, a bullet in front or a
 * double space; else "lettered" when it holds an ASCII letter, "clean" when not. The line holds
 * no space other than the plain one and no control character.
 */
function cellCleaning(codes: Codes, s: number, e: number): "changed" | "clean" | "lettered" {
  if (bulletStart(codes[s]) || numbered(codes, s, e)) return "changed";
  let space = false;
  let letter = false;
  for (let i = s; i < e; i++) {
    const c = codes[i];
    if (c === 32) {
      if (space) return "changed";
      space = true;
      continue;
    }
    space = false;
    if (c === 42 || c === 95 || c === 126 || c === 96 || c === 0x201c || c === 0x201d) return "changed"; // * _ ~ ` “ ”
    letter ||= (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
  }
  return letter ? "lettered" : "clean";
}

// What trimming may take off a name's end (beside spaces): . - : = @ | ; , ( and beyond ASCII.
const mayTrim = (c: number) => c === 46 || c === 45 || c === 58 || c === 61 || c === 64 || c === 124 || c === 59 || c === 44 || c === 40 || c >= 128;

/** Headings of a category column, by the cell's text, which repeats down the column. */
export class HeadingCache {
  /** Each heading met, by its number. */
  readonly headings: string[] = [];
  // A column holds a few names over and over, so the first few are looked for one by one.
  private readonly raws: string[] = [];
  private readonly many = new Map<string, number>();

  /** The heading of text[s, e), whose codes are codes[s, e). */
  get(text: string, codes: Codes, s: number, e: number): string {
    return this.headings[this.number(text, codes, s, e)];
  }

  /** The number of the heading of text[s, e), whose codes are codes[s, e). */
  number(text: string, codes: Codes, s: number, e: number): number {
    const raws = this.raws;
    const length = e - s;
    for (let j = 0; j < raws.length; j++) {
      const raw = raws[j];
      if (raw.length !== length) continue;
      let m = 0;
      while (m < length && raw.charCodeAt(m) === codes[s + m]) m++;
      if (m === length) return j;
    }
    return this.learn(text.slice(s, e));
  }

  private learn(raw: string): number {
    let number = this.many.get(raw);
    if (number === undefined) {
      number = this.headings.length;
      this.headings.push(listHeading(cleanListText(raw)));
      if (this.raws.length < 16) this.raws.push(raw);
      else this.many.set(raw, number);
    }
    return number;
  }
}


/** Each item's name hash, kept as the items come (web/lib/import/distinct.ts). */
export class ItemHashes {
  hashes = new Int32Array(1024);
  length = 0;

  /** The hash of the item pushed last. */
  push(hash: number): void {
    if (this.length === this.hashes.length) this.hashes = grown(this.hashes, this.length + 1);
    this.hashes[this.length++] = hash;
  }

  /** Hashes the names of items that the rules added since. */
  catchUp(items: ListItem[]): void {
    while (this.length < items.length) this.push(nameHash(items[this.length].name));
  }
}

export type Columns = NonNullable<ReturnType<ListTableReader["headerColumns"]>>;

/** Reads a plain line under a header, as the reader would; cells the rules change go to the reader. */
export function readUnderHeader(text: string, src: Codes, line: CsvLines, columns: Columns, headings: HeadingCache, reader: ListTableReader, hashes: ItemHashes): void {
  const { starts, ends, count } = line;
  const { name: nameAt, price: priceAt, category: categoryAt } = columns;
  if (nameAt >= count || starts[nameAt] === ends[nameAt]) return;
  const s = starts[nameAt];
  const e = ends[nameAt];
  const cleaning = cellCleaning(src, s, e);
  if (cleaning === "changed") {
    reader.add(line.cells(text));
    return;
  }
  let name = text.slice(s, e);
  if (cleaning === "clean" || mayTrim(src[e - 1])) {
    name = trimListName(name);
    if (!hasLetter(name)) return;
  }
  let price: number | null = null;
  if (priceAt < count && starts[priceAt] < ends[priceAt]) {
    const plain = plainPrice(src, starts[priceAt], ends[priceAt]);
    price = plain !== undefined ? plain : priceCell(cleanListText(text.slice(starts[priceAt], ends[priceAt])));
  }
  let category = "";
  if (categoryAt != null) category = categoryAt < count ? headings.get(text, src, starts[categoryAt], ends[categoryAt]) : headings.get("", src, 0, 0);
  reader.items.push({ name, price, category });
  hashes.push(name.length === e - s ? codesNameHash(src, s, e, name) : nameHash(name));
}


// Kinds of character in a plain row, by code; anything else ends the plain reading of a row.
const LETTER = 1;
const MARK = 2;
const SPACE = 4;
/** The delimiter or a line break. */
const END = 8;
/** A quote, a control character or a character beyond ASCII. */
const ODD = 16;

function characterKinds(delimiter: number): Uint8Array {
  const kinds = new Uint8Array(256).fill(ODD, 0, 32).fill(ODD, 127);
  for (let c = 65; c <= 90; c++) kinds[c] = kinds[c + 32] = LETTER;
  for (const c of [42, 95, 126, 96]) kinds[c] = MARK; // * _ ~ `
  kinds[32] = SPACE;
  kinds[34] = ODD;
  kinds[10] = kinds[13] = kinds[delimiter] = END;
  return kinds;
}

/** Whether the name codes[s, e) starts the way a numbered line does: "12. " or "3) ". */
function numbered(codes: Codes, s: number, e: number): boolean {
  let j = s;
  while (j < e && isDigit(codes[j])) j++;
  const after = j < e ? codes[j] : -1;
  return j > s && j - s <= 3 && (after === 46 || after === 41) && j + 1 < e && codes[j + 1] === 32;
}

/** Counts of the lines written so far, which the text's shape is decided by. */
export interface LineTally {
  /** Cells of the widest line. */
  width: number;
  lines: number;
  /** Lines with something in them, and those with something in two cells or more. */
  filled: number;
  spread: number;
}

/**
 * The plain rows under a header, read straight into the output and the items: a row whose
 * characters are printable ASCII without quotes, no wider than the lines before it, whose name
 * has a letter, no marks, no bullet or number in front, no double space and no end that trimming
 * takes off, and whose price is empty or digits. The row rules would read such a row to the same
 * item; any other row is left to them. A row is read by one call, so that the compiled reading
 * has seen every step of it.
 */
export class PlainRows {
  private readonly kinds: Uint8Array;
  private readonly nameAt: number;
  private readonly priceAt: number;
  private readonly categoryAt: number;

  constructor(
    private readonly text: string,
    private readonly src: Codes,
    private readonly delimiter: number,
    columns: Columns,
    private readonly headings: HeadingCache,
    private readonly items: ListItem[],
    private readonly hashes: ItemHashes,
  ) {
    this.kinds = characterKinds(delimiter);
    this.nameAt = columns.name;
    this.priceAt = columns.price;
    this.categoryAt = columns.category ?? -1;
  }

  /**
   * Reads the row at `i` into `out`, the items and `tally` when it is plain; answers where the
   * next row starts (past the end of the text after the last), or -1 for a row left to the caller.
   */
  row(out: CsvLines, i: number, tally: LineTally): number {
    const { src, delimiter, kinds, nameAt, priceAt, categoryAt } = this;
    const n = src.length;
    const width = tally.width;
    if (i >= n) return -1;
    out.room(n - i + width + 2);
    const codes = out.codes;
    let o = out.length;
    if (tally.lines > 0) codes[o++] = 10;
    let k = 0;
    let used = 0;
    let hash = HASH_START;
    let nameStart = 0;
    let nameEnd = 0;
    let priceStart = 0;
    let priceEnd = 0;
    let categoryStart = 0;
    let categoryEnd = 0;
    let c = 0;
    let kind = END;
    for (;;) {
      while (i < n && src[i] === 32) i++;
      const s = i;
      let e: number;
      if (k === nameAt) {
        // The name is hashed as it is copied (as nameHash does, written out here: a call per
        // character costs more than the character until the reading is compiled); one space at
        // a time is held back, so that spaces at its end are neither copied nor hashed.
        let seen = 0;
        let space = false;
        for (; i < n; i++) {
          c = src[i];
          kind = c < 256 ? kinds[c] : ODD;
          if (kind & (SPACE | END | ODD)) {
            if (kind !== SPACE || space) break;
            space = true;
            continue;
          }
          if (space) {
            codes[o++] = 32;
            hash = Math.imul(hash ^ 32, HASH_PRIME);
            space = false;
          }
          codes[o++] = c;
          hash = Math.imul(hash ^ (c >= 65 && c <= 90 ? c + 32 : c), HASH_PRIME);
          seen |= kind;
        }
        if (kind === SPACE && i < n) return -1; // a double space
        e = space ? i - 1 : i;
        if (e > s) {
          const first = src[s];
          if ((seen & (LETTER | MARK)) !== LETTER || first === 45 || first === 62 || mayTrim(src[e - 1]) || (first >= 48 && first <= 57 && numbered(src, s, e))) return -1;
        }
        nameStart = s;
        nameEnd = e;
      } else {
        const cellOut = o;
        for (; i < n; i++) {
          c = src[i];
          kind = c < 256 ? kinds[c] : ODD;
          if (kind & (END | ODD)) break;
          codes[o++] = c;
        }
        // Spaces at the cell's end are left out, in the output as in its bounds.
        e = i;
        while (o > cellOut && codes[o - 1] === 32) {
          o--;
          e--;
        }
        if (k === priceAt) {
          priceStart = s;
          priceEnd = e;
        } else if (k === categoryAt) {
          categoryStart = s;
          categoryEnd = e;
        }
      }
      if (i < n && kind === ODD) return -1;
      if (e > s) used++;
      k++;
      if (i === n || c !== delimiter) break;
      codes[o++] = 9;
      i++;
    }
    // k cells; a blank line, a row wider than the lines before and a price of any other form go
    // to the caller.
    if (k > width || (k === 1 && used === 0)) return -1;
    let price: number | null = null;
    if (priceStart < priceEnd) {
      const plain = plainPrice(src, priceStart, priceEnd);
      if (plain === undefined) return -1;
      price = plain;
    }
    if (nameStart < nameEnd) {
      const headings = this.headings;
      const category = categoryAt < 0 ? "" : categoryAt < k ? headings.get(this.text, src, categoryStart, categoryEnd) : headings.get("", src, 0, 0);
      this.items.push({ name: this.text.slice(nameStart, nameEnd), price, category });
      this.hashes.push(hashEnd(hash));
    }
    for (; k < width; k++) codes[o++] = 9;
    out.length = o;
    tally.lines++;
    if (used > 0) tally.filled++;
    if (used > 1) tally.spread++;
    return i + (i + 1 < n && src[i] === 13 && src[i + 1] === 10 ? 2 : 1);
  }
}
