// The desk's search over customers, products and sales: plain lists in, the first few matches of
// each out. Each list's lower-cased texts are worked out once per list and kept while the list
// lives, so a keystroke costs one pass of substring checks that stops at the fifth match.
import type { SyncRecord } from "../../data/db";

export const RESULTS_PER_GROUP = 5;

interface Prepared {
  texts: string[];
  /** A second text per row (phone digits, barcodes) or null. */
  extra: (string | null)[];
}

const prepared = new WeakMap<readonly SyncRecord[], Prepared>();

function lower(v: unknown): string {
  return typeof v === "string" ? v.toLowerCase() : "";
}

export function digitsOf(v: unknown): string {
  return typeof v === "string" ? v.replace(/\D+/g, "") : "";
}

function prepare(list: readonly SyncRecord[], text: (r: SyncRecord) => string, extra: (r: SyncRecord) => string | null): Prepared {
  let p = prepared.get(list);
  if (!p) {
    p = { texts: list.map(text), extra: list.map(extra) };
    prepared.set(list, p);
  }
  return p;
}

function firstMatches(list: readonly SyncRecord[], p: Prepared, test: (text: string, extra: string | null, r: SyncRecord) => boolean, limit: number): SyncRecord[] {
  const out: SyncRecord[] = [];
  for (let i = 0; i < list.length && out.length < limit; i++) if (test(p.texts[i], p.extra[i], list[i])) out.push(list[i]);
  return out;
}

function barcodesOf(r: SyncRecord): string | null {
  const codes: string[] = [];
  if (typeof r.barcode === "string" && r.barcode) codes.push(r.barcode);
  if (Array.isArray(r.units)) for (const u of r.units) if (u && typeof u.barcode === "string" && u.barcode) codes.push(u.barcode);
  return codes.length ? `\n${codes.join("\n")}\n` : null;
}

// Sales are told apart from their customer's name with a line break no query can hold.
const saleText = (r: SyncRecord) => `${lower(r.number)}\n${lower(r.customer_name)}`;

export interface SearchLists {
  customers: readonly SyncRecord[];
  products: readonly SyncRecord[];
  sales: readonly SyncRecord[];
}

export interface SearchResults {
  customers: SyncRecord[];
  products: SyncRecord[];
  sales: SyncRecord[];
}

/** Customers by name or phone digits, products by name or exact barcode, sales (not opening balances) by number or customer name. */
export function searchRecords(query: string, lists: SearchLists, limit = RESULTS_PER_GROUP): SearchResults {
  const trimmed = query.trim();
  const q = trimmed.toLowerCase();
  if (!q) return { customers: [], products: [], sales: [] };
  const digits = digitsOf(trimmed);
  const code = `\n${trimmed}\n`;
  const customers = firstMatches(
    lists.customers,
    prepare(lists.customers, (r) => lower(r.name), (r) => digitsOf(r.phone) || null),
    (name, phone) => name.includes(q) || (digits !== "" && phone !== null && phone.includes(digits)),
    limit,
  );
  const products = firstMatches(
    lists.products,
    prepare(lists.products, (r) => lower(r.name), barcodesOf),
    (name, codes) => name.includes(q) || (codes !== null && codes.includes(code)),
    limit,
  );
  const sales = firstMatches(
    lists.sales,
    prepare(lists.sales, saleText, () => null),
    (text, _extra, r) => r.kind !== "opening" && text.includes(q),
    limit,
  );
  return { customers, products, sales };
}
