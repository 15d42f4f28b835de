// Reading a shop's own price list: a list typed on a phone, a menu, a sheet saved as CSV. The
// rules lean towards keeping a line as a priceless item rather than losing it: the check screen
// lets the owner type a missing price, but never shows a line the reader threw away.
import { blankGroupsThousands, parseAmount } from "../money/amounts";
import { distinctItems } from "./distinct";

export interface ListItem {
  name: string;
  price: number | null;
  category: string;
}

/** How many items one pasted or typed list gives at most. */
export const LIST_LIMIT = 500;

const LETTER = /\p{L}/u;
const CUR = String.raw`(?:kshs|ksh|kes|shs|sh|tsh|ush)\.?`;
// Digits with the points and commas of either way of writing amounts; which reading they have,
// if any, is the amount reader's to say.
const NUM = String.raw`\d[\d,.]*`;

// Where a language writes thousands apart with a blank, "Téléviseur 12 500" costs 12500: one to
// three digits standing alone, then groups of exactly three, each after a blank (plain, no-break
// or narrow no-break). A number glued to a word ("A12 500", "2112 500") starts no such amount.
const BLANK_GROUPED = String.raw`(?<![\p{L}\p{N}])\d{1,3}(?:[ \u00A0\u202F]\d{3})+(?!\d)(?:[.,]\d{1,2})?`;

// Price at the end: the name is the shortest start for which the rest fits.
const priceLast = (num: string) =>
  new RegExp(String.raw`^(.+?)[\s.\-–—:=@|;,]*\(?\s*(?:${CUR}\s*)?(${num})\s*(?:\/=|\/-|=|bob|${CUR})?\s*(?:each|(?:per|kila)\s+\S+)?\s*\)?\.?$`, "iu");
// Price first: "Ksh 120 - Rice" or "120/= Rice".
const priceFirst = (num: string) => new RegExp(String.raw`^(?:${CUR}\s*(${num})|(${num})\s*(?:\/=|\/-))[\s.\-–—:=|]+(.+)$`, "iu");
const PRICE_LAST = priceLast(NUM);
const PRICE_FIRST = priceFirst(NUM);
const BLANK_PRICE_LAST = priceLast(`${BLANK_GROUPED}|${NUM}`);
const BLANK_PRICE_FIRST = priceFirst(`${BLANK_GROUPED}|${NUM}`);
// A cell holds one amount only, so there blanks may group thousands too, as French sheets
// write them (12 500,00, with a no-break space that cleaning made plain).
const PRICE_CELL = new RegExp(String.raw`^(?:${CUR}\s*)?(\d{1,3}(?: \d{3})+(?:[.,]\d+)?|${NUM})\s*(?:\/=|\/-)?$`, "iu");
const BULLET = /^\s*(?:[-•·–—>▪■□●○✓✔]+|\d{1,3}[.)])\s+/u;

const MARKS = /[*_~`"“”]/;
const MARKS_ALL = /[*_~`"“”]/g;
const MAY_BULLET = /^(?:\s|[-•·–—>▪■□●○✓✔]|\d{1,3}[.)])/u;
const LOOSE_SPACE = /[^\S ]| {2}/;

const isDigit = (c: number) => c >= 48 && c <= 57;

// A sheet of thousands of cells is mostly plain words and numbers: ASCII with single spaces, no
// marks and no bullet. Those need only trimming, and telling them apart is cheaper than the
// patterns that clean the rest.
function plainText(text: string): boolean {
  const n = text.length;
  let i = 0;
  while (i < n && text.charCodeAt(i) === 32) i++;
  if (i < n) {
    const c = text.charCodeAt(i);
    if (c === 45 || c === 62) return false; // "-" or ">" may start a bullet
    if (isDigit(c)) {
      let j = i + 1;
      while (j < n && isDigit(text.charCodeAt(j))) j++;
      const after = text.charCodeAt(j);
      if (j - i <= 3 && (after === 46 || after === 41) && text.charCodeAt(j + 1) === 32) return false;
    }
  }
  let space = false;
  for (; i < n; i++) {
    const c = text.charCodeAt(i);
    if (c >= 127 || c < 32) return false;
    if (c === 32) {
      if (space) return false;
      space = true;
      continue;
    }
    space = false;
    if (c === 42 || c === 95 || c === 126 || c === 96 || c === 34) return false; // * _ ~ ` "
  }
  return true;
}

export function cleanListText(text: string): string {
  if (plainText(text)) return text.trim();
  let s = MARKS.test(text) ? text.replace(MARKS_ALL, "") : text;
  if (MAY_BULLET.test(s)) s = s.replace(BULLET, "");
  if (LOOSE_SPACE.test(s)) s = s.replace(/\s+/g, " ");
  return s.trim();
}

// ASCII characters that a name never ends with: whitespace, . - : = @ | ; , (
const NAME_TAIL = new Set([9, 10, 11, 12, 13, 32, 46, 45, 58, 61, 64, 124, 59, 44, 40]);

export function trimListName(text: string): string {
  const last = text.charCodeAt(text.length - 1);
  if (last < 128 && !NAME_TAIL.has(last)) return text.trim();
  return text.replace(/[\s.\-–—:=@|;,(]+$/u, "").trim();
}

/**
 * A price as a typed amount is read (web/lib/money/amounts.ts): 1,250 and 1.250,50 group
 * thousands, 1250,50 has a decimal comma, and 1.250, which a list saved in English reads one
 * way and one saved in French or Portuguese another, is no price at all rather than a guess.
 */
export function parseListPrice(text: string): number | null {
  return inRange(parseAmount(text));
}

const inRange = (n: number) => (Number.isFinite(n) && n > 0 && n <= 10_000_000 ? n : null);

export function hasLetter(text: string): boolean {
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c >= 128) return LETTER.test(text);
    if ((c >= 65 && c <= 90) || (c >= 97 && c <= 122)) return true;
  }
  return false;
}

function allCapitals(text: string): boolean {
  let upper = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c >= 128) return hasLetter(text) && text === text.toUpperCase() && text !== text.toLowerCase();
    if (c >= 97 && c <= 122) return false;
    if (c >= 65 && c <= 90) upper = true;
  }
  return upper;
}

/**
 * One free-text line as a name with its price, or null when the line holds no letter. The
 * `language` of the list says whether a blank may group an amount's thousands.
 */
export function parseListLine(line: string, language?: string | null): { name: string; price: number | null } | null {
  const text = cleanListText(line);
  if (!hasLetter(text)) return null;
  const blanks = blankGroupsThousands(language);
  const last = (blanks ? BLANK_PRICE_LAST : PRICE_LAST).exec(text);
  if (last) {
    const name = trimListName(last[1]);
    const price = parseListPrice(last[2]);
    if (hasLetter(name) && price != null) return { name, price };
  }
  const first = (blanks ? BLANK_PRICE_FIRST : PRICE_FIRST).exec(text);
  if (first) {
    const name = trimListName(first[3]);
    const price = parseListPrice(first[1] ?? first[2]);
    if (hasLetter(name) && price != null) return { name, price };
  }
  return { name: trimListName(text), price: null };
}

/** A heading line as a category: DRINKS: becomes Drinks. */
export function listHeading(text: string): string {
  const last = text.charCodeAt(text.length - 1);
  const bare = last < 128 && last !== 58 && last !== 45 && last !== 32 && !(last >= 9 && last <= 13);
  const t = (bare ? text : text.replace(/[:\-–—\s]+$/u, "")).trim();
  return allCapitals(t) && t.length > 3 ? t[0] + t.slice(1).toLowerCase() : t;
}

export type ListDelimiter = "\t" | ";" | "," | null;

/** The line's one comma is the decimal comma of the price it ends with: "Sucre 1kg 125,50". */
function commaOfPrice(line: string): boolean {
  const at = line.indexOf(",");
  if (line.indexOf(",", at + 1) >= 0) return false;
  const last = PRICE_LAST.exec(cleanListText(line));
  return last != null && last[2].includes(",") && parseListPrice(last[2]) != null;
}

export function detectListDelimiter(lines: string[]): ListDelimiter {
  let filled = 0;
  let tabs = 0;
  for (const l of lines) {
    const t = l.trim();
    if (t === "") continue;
    filled++;
    if (t.includes("\t")) tabs++;
  }
  if (!filled) return null;
  if (tabs / filled >= 0.6) return "\t";
  // Trimming takes only whitespace, so these are counted on the lines as they stand.
  let semicolons = 0;
  let commas = 0;
  let thousands = false;
  for (const l of lines) {
    if (l.includes(";")) semicolons++;
    if (l.includes(",")) {
      // A thousands group (1,000) means the commas belong to prices, not to columns; so does
      // a line whose one comma is its price's decimal comma.
      thousands ||= /\d,\d{3}(?!\d)/.test(l);
      if (!commaOfPrice(l)) commas++;
    }
  }
  if (semicolons / filled >= 0.6) return ";";
  if (commas / filled >= 0.6 && !thousands) return ",";
  return null;
}

/** Splits one row at the delimiter outside double quotes; "" inside quotes is one quote. */
export function splitListRow(line: string, delimiter: string): string[] {
  if (!line.includes('"')) {
    const cells = line.split(delimiter);
    for (let i = 0; i < cells.length; i++) cells[i] = cells[i].trim();
    return cells;
  }
  const cells: string[] = [];
  let cell = "";
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const ch = line[i];
    if (ch === '"') {
      if (quoted && line[i + 1] === '"') {
        cell += '"';
        i++;
      } else quoted = !quoted;
    } else if (ch === delimiter && !quoted) {
      cells.push(cell.trim());
      cell = "";
    } else cell += ch;
  }
  cells.push(cell.trim());
  return cells;
}

function allDigits(text: string): boolean {
  for (let i = 0; i < text.length; i++) if (!isDigit(text.charCodeAt(i))) return false;
  return true;
}

/** The cell's price when the whole cell is one, else null. */
export function priceCell(cell: string): number | null {
  if (cell !== "" && allDigits(cell)) return inRange(Number(cell));
  const m = PRICE_CELL.exec(cell.trim());
  return m ? parseListPrice(m[1]) : null;
}

type Column = "name" | "price" | "category";

// In English, Kiswahili, French and Portuguese, as the lists of the shops that use them head them.
const HEADER_WORDS: [kind: Column, words: string[]][] = [
  [
    "name",
    ["name", "item", "items", "product", "service", "description", "jina", "bidhaa", "huduma",
      "nom", "produit", "produits", "article", "articles", "désignation", "designation", "libellé", "libelle",
      "nome", "produto", "produtos", "artigo", "artigos", "descrição", "descricao", "serviço", "servico"],
  ],
  ["price", ["price", "selling", "sell", "amount", "cost", "bei", "kes", "ksh", "prix", "tarif", "montant", "coût", "cout", "preço", "preco", "valor", "custo", "pvp"]],
  [
    "category",
    ["category", "group", "type", "section", "aina", "kundi",
      "catégorie", "categorie", "famille", "groupe", "rayon", "categoria", "família", "familia", "grupo", "tipo", "secção", "seção", "secao"],
  ],
];

function headerKind(cell: string): Column | null {
  const lower = cell.toLowerCase();
  for (const [kind, words] of HEADER_WORDS) {
    if (words.some((w) => lower.startsWith(w) && !/[\p{L}\p{N}_]/u.test(lower.charAt(w.length)))) return kind;
  }
  return null;
}

/** The row's cells cleaned, or null when every one is empty. */
function cleanRow(row: readonly string[]): string[] | null {
  const cells = new Array<string>(row.length);
  let filled = false;
  for (let i = 0; i < row.length; i++) {
    cells[i] = cleanListText(row[i] ?? "");
    filled ||= cells[i] !== "";
  }
  return filled ? cells : null;
}

/**
 * Reads a table's rows one at a time into items, before repeats are dropped. The first row
 * with anything in it decides: a header naming a name and a price column, or rows read loose.
 */
export class ListTableReader {
  readonly items: ListItem[] = [];
  /** The list's language, which a row of one cell is read in as a typed line. */
  constructor(readonly language?: string | null) {}
  private started = false;
  private columns: Partial<Record<Column, number>> = {};
  private underHeader = false;
  private heading = "";
  // A category column holds a few names over and over.
  private readonly headings = new Map<string, string>();

  /** The header's columns, once the first row turned out to be a header; else null. */
  headerColumns(): { readonly name: number; readonly price: number; readonly category: number | undefined } | null {
    return this.underHeader ? (this.columns as { name: number; price: number; category: number | undefined }) : null;
  }

  add(row: readonly string[]): void {
    if (this.underHeader) {
      this.addUnderHeader(row);
      return;
    }
    const cells = cleanRow(row);
    if (!cells) return;
    if (!this.started) {
      this.started = true;
      if (this.readHeader(cells)) return;
    }
    this.addLoose(cells);
  }

  private readHeader(cells: string[]): boolean {
    if (cells.some((c) => priceCell(c) != null)) return false;
    cells.forEach((cell, i) => {
      const kind = headerKind(cell);
      if (kind && this.columns[kind] == null) this.columns[kind] = i;
    });
    this.underHeader = this.columns.name != null && this.columns.price != null;
    return this.underHeader;
  }

  // Under a header only its columns are read, so only those are cleaned.
  private addUnderHeader(row: readonly string[]): void {
    const { name: nameCol, price: priceCol, category: catCol } = this.columns as Record<Column, number | undefined>;
    const name = trimListName(cleanListText(row[nameCol!] ?? ""));
    if (!hasLetter(name)) return;
    this.items.push({
      name,
      price: priceCell(cleanListText(row[priceCol!] ?? "")),
      category: catCol != null ? this.categoryOf(row[catCol] ?? "") : "",
    });
  }

  private categoryOf(cell: string): string {
    let h = this.headings.get(cell);
    if (h === undefined) this.headings.set(cell, (h = listHeading(cleanListText(cell))));
    return h;
  }

  private addLoose(row: string[]): void {
    // The name is the first cell with a letter that is not a price; the price the first price.
    let nameCell: string | undefined;
    let price: number | null = null;
    let filled = 0;
    for (const cell of row) {
      const p = priceCell(cell);
      if (p != null) price ??= p;
      else if (nameCell === undefined && hasLetter(cell)) nameCell = cell;
      if (cell !== "") filled++;
    }
    if (nameCell == null) return;
    if (price == null && filled === 1) {
      const line = parseListLine(nameCell, this.language);
      if (!line) return;
      if (line.price == null) this.heading = listHeading(line.name);
      else this.items.push({ ...line, category: this.heading });
      return;
    }
    this.items.push({ name: trimListName(nameCell), price, category: this.heading });
  }
}

/** Rows of cells (a split CSV, or a spreadsheet's sheet) as items, before repeats are dropped. */
export function readListRows(rows: readonly (readonly string[])[], language?: string | null): ListItem[] {
  const reader = new ListTableReader(language);
  for (const row of rows) reader.add(row);
  return reader.items;
}

function readFreeText(lines: string[], language: string | null | undefined): ListItem[] {
  const parsed = lines.map((l) => (l.trim() === "" ? null : parseListLine(l, language)));
  const heading = new Array<boolean>(lines.length).fill(false);
  let next = -1; // the nearest parsed line below
  for (let i = lines.length - 1; i >= 0; i--) {
    const line = parsed[i];
    if (!line) continue;
    if (line.price == null && next >= 0) {
      const raw = lines[i].trim();
      const looks = /:\*?$/.test(raw) || allCapitals(raw);
      const apart = i === 0 || lines[i - 1].trim() === "";
      heading[i] = parsed[next]!.price != null ? looks || apart : looks && heading[next];
    }
    next = i;
  }
  const items: ListItem[] = [];
  let category = "";
  parsed.forEach((line, i) => {
    if (!line) return;
    if (heading[i]) category = listHeading(line.name);
    else items.push({ ...line, category });
  });
  return items;
}

/** Splits text into lines the way every list reader here does. */
export function listLines(text: string): string[] {
  const plain = text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
  return (plain.includes("\u00A0") ? plain.replace(/\u00A0/g, " ") : plain).split(/\r\n|\r|\n/);
}

// The items of the last table a file was turned into (web/lib/import/files.ts), read as that
// text would be read: the owner checks a chosen file's text as it stands far more often than
// after changing it.
let lastTable: { text: string; items: ListItem[]; hashes: Int32Array | undefined; language: string | null } | null = null;

/**
 * Hands over the items `text`, split at tabs, gives in `language`; the next reading of that very
 * text in that language takes them. `hashes`, when given, holds each item's name hash
 * (web/lib/import/distinct.ts).
 */
export function rememberTableItems(text: string, items: ListItem[], hashes?: Int32Array, language?: string | null): void {
  lastTable = { text, items, hashes, language: language ?? null };
}

/** The items of a list written in `language` (the shop's, which says how its amounts are written). */
export function parsePriceList(text: string, limit = LIST_LIMIT, language?: string | null): ListItem[] {
  if (lastTable) {
    if (lastTable.text === text && lastTable.language === (language ?? null)) return distinctItems(lastTable.items, limit, lastTable.hashes);
    lastTable = null;
  }
  const lines = listLines(text);
  const delimiter = detectListDelimiter(lines);
  if (!delimiter) return distinctItems(readFreeText(lines, language), limit);
  const reader = new ListTableReader(language);
  for (const l of lines) if (l.trim() !== "") reader.add(splitListRow(l, delimiter));
  return distinctItems(reader.items, limit);
}

/** Text that is really a PDF, a ZIP-based spreadsheet or a picture read as characters. */
export function looksBinary(text: string): boolean {
  return text.includes("\u0000") || /^(?:%PDF|PK|ÿØ|PNG)/.test(text);
}

export function normalizeName(text: string): string {
  return text.trim().replace(/\s+/g, " ").toLowerCase();
}

export function findProductByName<T extends { name: string; deleted_at: number | null }>(products: T[], name: string): T | undefined {
  const key = normalizeName(name);
  return products.find((p) => p.deleted_at == null && normalizeName(p.name) === key);
}
