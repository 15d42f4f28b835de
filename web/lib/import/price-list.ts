// Reading a shop's own price list: a list typed on a phone, a menu, a sheet saved as CSV. The
// rules lean towards keeping a line as a priceless item rather than losing it: the check screen
// lets the owner type a missing price, but never shows a line the reader threw away.

export interface ListItem {
  name: string;
  price: number | null;
  category: string;
}

/** How many items one pasted or typed list gives at most. */
export const LIST_LIMIT = 500;

const LETTER = /\p{L}/u;
const CUR = String.raw`(?:kshs|ksh|kes|shs|sh|tsh|ush)\.?`;
const NUM = String.raw`\d[\d,]*(?:\.\d{1,2})?`;

// Price at the end: the name is the shortest start for which the rest fits.
const PRICE_LAST = new RegExp(
  String.raw`^(.+?)[\s.\-–—:=@|;,]*\(?\s*(?:${CUR}\s*)?(${NUM})\s*(?:\/=|\/-|=|bob|${CUR})?\s*(?:each|(?:per|kila)\s+\S+)?\s*\)?\.?$`,
  "iu",
);
// Price first: "Ksh 120 - Rice" or "120/= Rice".
const PRICE_FIRST = new RegExp(String.raw`^(?:${CUR}\s*(${NUM})|(${NUM})\s*(?:\/=|\/-))[\s.\-–—:=|]+(.+)$`, "iu");
const PRICE_CELL = new RegExp(String.raw`^(?:${CUR}\s*)?(${NUM})\s*(?:\/=|\/-)?$`, "iu");
const BULLET = /^\s*(?:[-•·–—>▪■□●○✓✔]+|\d{1,3}[.)])\s+/u;

const MARKS = /[*_~`"“”]/;
const MARKS_ALL = /[*_~`"“”]/g;
const MAY_BULLET = /^[\s\-•·–—>▪■□●○✓✔\d]/u;
const LOOSE_SPACE = /[^\S ]| {2}/;

// Each test before its replace: a sheet of thousands of cells mostly needs none of them.
export function cleanListText(text: string): string {
  let s = MARKS.test(text) ? text.replace(MARKS_ALL, "") : text;
  if (MAY_BULLET.test(s)) s = s.replace(BULLET, "");
  if (LOOSE_SPACE.test(s)) s = s.replace(/\s+/g, " ");
  return s.trim();
}

export function trimListName(text: string): string {
  return text.replace(/[\s.\-–—:=@|;,(]+$/u, "").trim();
}

export function parseListPrice(text: string): number | null {
  const n = Number(text.replace(/,/g, ""));
  return Number.isFinite(n) && n > 0 && n <= 10_000_000 ? n : null;
}

function hasLetter(text: string): boolean {
  return LETTER.test(text);
}

function allCapitals(text: string): boolean {
  return hasLetter(text) && text === text.toUpperCase() && text !== text.toLowerCase();
}

/** One free-text line as a name with its price, or null when the line holds no letter. */
export function parseListLine(line: string): { name: string; price: number | null } | null {
  const text = cleanListText(line);
  if (!hasLetter(text)) return null;
  const last = PRICE_LAST.exec(text);
  if (last) {
    const name = trimListName(last[1]);
    const price = parseListPrice(last[2]);
    if (hasLetter(name) && price != null) return { name, price };
  }
  const first = PRICE_FIRST.exec(text);
  if (first) {
    const name = trimListName(first[3]);
    const price = parseListPrice(first[1] ?? first[2]);
    if (hasLetter(name) && price != null) return { name, price };
  }
  return { name: trimListName(text), price: null };
}

/** A heading line as a category: DRINKS: becomes Drinks. */
export function listHeading(text: string): string {
  const t = text.replace(/[:\-–—\s]+$/u, "").trim();
  return allCapitals(t) && t.length > 3 ? t[0] + t.slice(1).toLowerCase() : t;
}

export type ListDelimiter = "\t" | ";" | "," | null;

export function detectListDelimiter(lines: string[]): ListDelimiter {
  const filled = lines.map((l) => l.trim()).filter((l) => l !== "");
  if (!filled.length) return null;
  const share = (ch: string) => filled.filter((l) => l.includes(ch)).length / filled.length;
  if (share("\t") >= 0.6) return "\t";
  if (share(";") >= 0.6) return ";";
  // A thousands group (1,000) means the commas belong to prices, not to columns.
  if (share(",") >= 0.6 && !filled.some((l) => /\d,\d{3}(?!\d)/.test(l))) return ",";
  return null;
}

/** Splits one row at the delimiter outside double quotes; "" inside quotes is one quote. */
export function splitListRow(line: string, delimiter: string): string[] {
  if (!line.includes('"')) return line.split(delimiter).map((c) => c.trim());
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

/** The cell's price when the whole cell is one, else null. */
export function priceCell(cell: string): number | null {
  const m = PRICE_CELL.exec(cell.trim());
  return m ? parseListPrice(m[1]) : null;
}

const HEADER_WORDS: [kind: "name" | "price" | "category", words: string[]][] = [
  ["name", ["name", "item", "items", "product", "service", "description", "jina", "bidhaa", "huduma"]],
  ["price", ["price", "selling", "sell", "amount", "cost", "bei", "kes", "ksh"]],
  ["category", ["category", "group", "type", "section", "aina", "kundi"]],
];

function headerKind(cell: string): "name" | "price" | "category" | null {
  const lower = cell.toLowerCase();
  for (const [kind, words] of HEADER_WORDS) {
    if (words.some((w) => lower.startsWith(w) && !/[\p{L}\p{N}_]/u.test(lower.charAt(w.length)))) return kind;
  }
  return null;
}

/** Rows of cells (a split CSV, or a spreadsheet's sheet) as items, before repeats are dropped. */
export function readListRows(rows: string[][]): ListItem[] {
  const table = rows.map((r) => r.map((c) => cleanListText(c ?? ""))).filter((r) => r.some((c) => c !== ""));
  if (!table.length) return [];
  const columns: Partial<Record<"name" | "price" | "category", number>> = {};
  if (!table[0].some((c) => priceCell(c) != null)) {
    table[0].forEach((cell, i) => {
      const kind = headerKind(cell);
      if (kind && columns[kind] == null) columns[kind] = i;
    });
  }
  const items: ListItem[] = [];
  if (columns.name != null && columns.price != null) {
    const { name: nameCol, price: priceCol, category: catCol } = columns;
    for (const row of table.slice(1)) {
      const name = trimListName(row[nameCol] ?? "");
      if (!hasLetter(name)) continue;
      items.push({
        name,
        price: priceCell(row[priceCol] ?? ""),
        category: catCol != null ? listHeading(row[catCol] ?? "") : "",
      });
    }
    return items;
  }
  let heading = "";
  for (const row of table) {
    const prices = row.map(priceCell);
    const nameCell = row.find((c, i) => prices[i] == null && hasLetter(c));
    if (nameCell == null) continue;
    const price = prices.find((p) => p != null) ?? null;
    if (price == null && row.filter((c) => c !== "").length === 1) {
      const line = parseListLine(nameCell);
      if (!line) continue;
      if (line.price == null) heading = listHeading(line.name);
      else items.push({ ...line, category: heading });
      continue;
    }
    items.push({ name: trimListName(nameCell), price, category: heading });
  }
  return items;
}

function readFreeText(lines: string[]): ListItem[] {
  const parsed = lines.map((l) => (l.trim() === "" ? null : parseListLine(l)));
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

/** Drops nameless items and repeats (the first wins, compared without case), then cuts to `limit`. */
export function distinctItems(items: ListItem[], limit: number): ListItem[] {
  const seen = new Set<string>();
  const out: ListItem[] = [];
  for (const item of items) {
    const key = item.name.toLowerCase();
    if (!item.name || seen.has(key)) continue;
    seen.add(key);
    out.push(item);
    if (out.length >= limit) break;
  }
  return out;
}

/** Splits text into lines the way every list reader here does. */
export function listLines(text: string): string[] {
  const plain = text.replace(/^\uFEFF/, "");
  return (plain.includes("\u00A0") ? plain.replace(/\u00A0/g, " ") : plain).split(/\r\n|\r|\n/);
}

export function parsePriceList(text: string, limit = LIST_LIMIT): ListItem[] {
  const lines = listLines(text);
  const delimiter = detectListDelimiter(lines);
  const items = delimiter
    ? readListRows(lines.filter((l) => l.trim() !== "").map((l) => splitListRow(l, delimiter)))
    : readFreeText(lines);
  return distinctItems(items, limit);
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
