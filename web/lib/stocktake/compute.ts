// How counts become differences: pure functions over the records, shared by the screens and the
// approval so that what the owner reviews is what gets written.
import { parseQuantity, roundMoney } from "../money";
import type { Product } from "../products/types";
import type { Purchase } from "../purchasing/types";
import type { StockMovement } from "../stock/movements";
import type { ResultLine, StocktakeCount, StocktakeScope, Uncounted } from "./types";

const collator = new Intl.Collator(undefined, { sensitivity: "base" });
const byName = (a: Product, b: Product) => collator.compare(a.name, b.name);
const lower = (s: unknown) => String(s ?? "").trim().toLocaleLowerCase();

const counted = (p: Product) => p.deleted_at == null && !!p.track_stock;

export function stocktakeProducts(products: Product[], purchases: Purchase[], scope: StocktakeScope): Product[] {
  let rows = products.filter(counted);
  if (scope.kind === "category") {
    const want = lower(scope.value);
    rows = rows.filter((p) => lower(p.category) === want);
  } else if (scope.kind === "supplier") {
    const bought = new Set<string>();
    for (const purchase of purchases) {
      if (purchase.deleted_at != null || purchase.status === "void" || purchase.supplier_id !== scope.value) continue;
      for (const line of purchase.items ?? []) if (line.product_id) bought.add(line.product_id);
    }
    rows = rows.filter((p) => bought.has(p.id));
  }
  return rows.sort(byName);
}

export function stocktakeCategories(products: Product[]): string[] {
  const seen = new Map<string, string>();
  for (const p of products) {
    if (!counted(p)) continue;
    const name = String(p.category ?? "").trim();
    if (name && !seen.has(name.toLocaleLowerCase())) seen.set(name.toLocaleLowerCase(), name);
  }
  return [...seen.values()].sort((a, b) => collator.compare(a, b));
}

export interface PersonCount {
  person: string;
  qty: number;
  at: number;
}

export interface LatestCount {
  qty: number;
  at: number;
  /**
   * The newest count's stamp (its `updated_at`). What moved before a count is told by stamps,
   * not by the tills' clocks: a movement the counting till had seen is stamped before its count
   * whatever the clocks say, and one made on a till that had seen the count is stamped after.
   */
  stamp: number;
  /** Newest first. */
  people: PersonCount[];
  disagree: boolean;
}

export function latestCounts(rows: StocktakeCount[]): Map<string, LatestCount> {
  const perPerson = new Map<string, Map<string, PersonCount>>();
  // The stamp of each person's newest count of a product.
  const newestStamp = new Map<string, number>();
  for (const row of rows) {
    if (row.deleted_at != null) continue;
    let people = perPerson.get(row.product_id);
    if (!people) perPerson.set(row.product_id, (people = new Map()));
    const person = String(row.created_by ?? "");
    const old = people.get(person);
    if (!old || row.counted_at >= old.at) {
      people.set(person, { person, qty: Number(row.qty), at: row.counted_at });
      newestStamp.set(`${row.product_id}\u001f${person}`, stampOf(row, row.counted_at));
    }
  }
  const out = new Map<string, LatestCount>();
  for (const [productId, people] of perPerson) {
    const list = [...people.values()].sort((a, b) => b.at - a.at);
    const newest = list[0];
    const stamp = newestStamp.get(`${productId}\u001f${newest.person}`) ?? newest.at;
    out.set(productId, { qty: newest.qty, at: newest.at, stamp, people: list, disagree: list.length > 1 && list.some((p) => p.qty !== newest.qty) });
  }
  return out;
}

function stampOf(row: { updated_at?: unknown }, fallback: number): number {
  const t = Number(row.updated_at);
  return Number.isFinite(t) && t > 0 ? t : fallback;
}

/** Stock the books had when each product was counted; uncounted products at their stock now. */
export function expectedAtCount(movements: StockMovement[], counts: Map<string, LatestCount>): Map<string, number> {
  const out = new Map<string, number>();
  for (const m of movements) {
    if (m.deleted_at != null) continue;
    const count = counts.get(m.product_id);
    if (count && stampOf(m as { updated_at?: unknown }, m.moved_at) > count.stamp) continue;
    out.set(m.product_id, roundMoney((out.get(m.product_id) ?? 0) + Number(m.qty)));
  }
  return out;
}

export interface DiffLine extends ResultLine {
  difference: number;
  value: number;
  zeroed: boolean;
}

export interface Differences {
  lines: DiffLine[];
  uncounted: Product[];
  short: number;
  over: number;
  net: number;
}

export function stocktakeLines(
  products: Product[],
  counts: Map<string, LatestCount>,
  expected: Map<string, number>,
  uncounted: Uncounted,
): Differences {
  const lines: DiffLine[] = [];
  const missing: Product[] = [];
  let short = 0;
  let over = 0;
  for (const p of products) {
    const count = counts.get(p.id);
    if (!count) {
      missing.push(p);
      if (uncounted === "leave") continue;
    }
    const exp = roundMoney(expected.get(p.id) ?? 0);
    const qty = count ? count.qty : 0;
    const difference = roundMoney(qty - exp);
    const cost = Number(p.cost_price) || 0;
    const value = roundMoney(difference * cost);
    if (value < 0) short = roundMoney(short - value);
    else over = roundMoney(over + value);
    lines.push({ product_id: p.id, name: p.name, expected: exp, counted: qty, cost, difference, value, zeroed: !count });
  }
  return { lines, uncounted: missing, short, over, net: roundMoney(over - short) };
}

/** Short, over and net of a frozen result, with the costs it was approved at. */
export function resultTotals(result: ResultLine[]): { short: number; over: number; net: number; changed: ResultLine[] } {
  let short = 0;
  let over = 0;
  for (const line of result) {
    const value = roundMoney((line.counted - line.expected) * line.cost);
    if (value < 0) short = roundMoney(short - value);
    else over = roundMoney(over + value);
  }
  return { short, over, net: roundMoney(over - short), changed: result.filter((l) => l.counted !== l.expected) };
}

/**
 * The total in base units of the count fields (text and factor), read in the numbers of the
 * interface's `language`. A field with text that is not a number refuses the whole count:
 * taking a typo such as "1O" as 0 would write a false shortage.
 */
export function countTotal(fields: { text: string; factor: number }[], language: string | null | undefined): { total: number } | { error: "bad_count" } {
  let total = 0;
  for (const field of fields) {
    if (String(field.text ?? "").trim() === "") continue;
    const value = parseQuantity(field.text, language);
    if (!Number.isFinite(value) || value < 0) return { error: "bad_count" };
    total += value * field.factor;
  }
  return { total: roundMoney(total) };
}
