// What the sales list shows: one kind of record, a search over customer name and number, the
// payment filter, and day headings with each day's takings. Plain functions over the live list,
// which comes newest first, so that every keystroke costs one pass and no sort.
import { isRealSale, roundMoney, startOfDay } from "../money";
import type { Sale } from "../selling/types";

export type ListKind = "sale" | "quote";
export type PayFilter = "all" | "owing" | "paid";

// The lower-cased text a sale is searched by, made once per record: a record that did not change
// keeps its object, so a changed list costs lookups, not lower-casing.
const searchText = new WeakMap<Sale, string>();
function textOf(sale: Sale): string {
  let text = searchText.get(sale);
  if (text === undefined) {
    text = `${String(sale.customer_name ?? "").toLowerCase()}\n${String(sale.number ?? "").toLowerCase()}`;
    searchText.set(sale, text);
  }
  return text;
}

/** Not paid: an open sale with something outstanding; every other sale, void ones too, is paid. */
export function isOwing(sale: Pick<Sale, "status">, outstanding: number): boolean {
  return sale.status === "open" && outstanding > 0;
}

export interface ListQuery {
  kind: ListKind;
  query: string;
  filter: PayFilter;
  /** What is still owed on a sale (0 when nothing). */
  outstanding: (sale: Sale) => number;
}

/** The records of the kind that match, in the order given; opening balances are in neither kind. */
export function listSales(sales: readonly Sale[], q: ListQuery): Sale[] {
  const query = q.query.trim().toLowerCase();
  const filter = q.kind === "sale" ? q.filter : "all";
  const out: Sale[] = [];
  for (let i = 0; i < sales.length; i++) {
    const sale = sales[i];
    if (sale.kind !== q.kind) continue;
    if (filter !== "all" && isOwing(sale, q.outstanding(sale)) !== (filter === "owing")) continue;
    if (query && !textOf(sale).includes(query)) continue;
    out.push(sale);
  }
  return out;
}

/** How many records of the kind there are; search and filter show only above 5. */
export function countKind(sales: readonly Sale[], kind: ListKind, enough = 6): number {
  let n = 0;
  for (let i = 0; i < sales.length && n < enough; i++) if (sales[i].kind === kind) n++;
  return n;
}

export interface DayGroup {
  /** Local midnight of the day. */
  day: number;
  rows: Sale[];
  /** The day's real sales among all the rows listed, not only those drawn yet. */
  total: number;
}

/**
 * The drawn rows under their day headings. Totals take every listed row of those days, which
 * (newest first) are the rows just past the drawn ones up to the end of the last drawn day.
 */
export function groupByDay(listed: readonly Sale[], drawn: number): DayGroup[] {
  const groups: DayGroup[] = [];
  let current: DayGroup | undefined;
  let dayEnd = -Infinity;
  for (let i = 0; i < listed.length; i++) {
    const sale = listed[i];
    const t = sale.sold_at;
    if (!current || t < current.day || t >= dayEnd) {
      if (i >= drawn) break;
      const day = startOfDay(t);
      current = { day, rows: [], total: 0 };
      dayEnd = startOfDay(day + 36 * 3_600_000);
      groups.push(current);
    }
    if (i < drawn) current.rows.push(sale);
    if (isRealSale(sale)) current.total = roundMoney(current.total + sale.total);
  }
  return groups;
}
