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

function matcher(q: ListQuery): (sale: Sale) => boolean {
  const query = q.query.trim().toLowerCase();
  const filter = q.kind === "sale" ? q.filter : "all";
  return (sale) => {
    if (sale.kind !== q.kind) return false;
    if (filter !== "all" && isOwing(sale, q.outstanding(sale)) !== (filter === "owing")) return false;
    return !query || textOf(sale).includes(query);
  };
}

/** Every record of the kind that matches, in the order given; opening balances are in neither kind. */
export function listSales(sales: readonly Sale[], q: ListQuery): Sale[] {
  return sales.filter(matcher(q));
}

/** How many records of the kind there are, counting no further than `enough`. */
export function countKind(sales: readonly Sale[], kind: ListKind, enough = 6): number {
  let n = 0;
  for (let i = 0; i < sales.length && n < enough; i++) if (sales[i].kind === kind) n++;
  return n;
}

export interface DayGroup {
  /** Local midnight of the day. */
  day: number;
  rows: Sale[];
  /** The day's real sales among all the matching rows, not only those drawn yet. */
  total: number;
}

export interface SalesPage {
  groups: DayGroup[];
  /** Rows drawn. */
  shown: number;
  /** More rows match beyond those drawn. */
  more: boolean;
}

/**
 * The first `drawn` matching rows under their day headings. The list comes newest first, so the
 * walk stops once the last drawn day is over: a keystroke costs the rows it shows, not the
 * shop's history (only a search that matches little walks far). Day totals take every matching
 * row of their day, drawn or not.
 */
export function salesPage(sales: readonly Sale[], q: ListQuery, drawn: number): SalesPage {
  const matches = matcher(q);
  const groups: DayGroup[] = [];
  let current: DayGroup | undefined;
  let dayEnd = -Infinity;
  let shown = 0;
  let more = false;
  for (let i = 0; i < sales.length; i++) {
    const sale = sales[i];
    if (!matches(sale)) continue;
    const t = sale.sold_at;
    // A time no date holds (a row an older backend let in) is a day of its own: compared, it
    // would keep every later row in its group.
    if (!current || !(t >= current.day && t < dayEnd)) {
      if (shown >= drawn) {
        more = true;
        break;
      }
      const day = startOfDay(t);
      current = { day, rows: [], total: 0 };
      dayEnd = startOfDay(day + 36 * 3_600_000);
      groups.push(current);
    }
    if (shown < drawn) {
      current.rows.push(sale);
      shown++;
    } else more = true;
    if (isRealSale(sale)) current.total = roundMoney(current.total + sale.total);
  }
  return { groups, shown, more };
}
