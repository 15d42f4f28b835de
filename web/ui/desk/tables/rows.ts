// What the three desk tables list: rows built from the live records, their filters and the
// sums of their footers. Plain functions, so that the figures are checked without a screen.
import { hasBarcode, isLowStock, isRealSale, roundMoney, type Balances } from "../../../lib/money";
import type { Product } from "../../../lib/products/types";
import type { Sale } from "../../../lib/selling/types";

const lower = (v: unknown) => String(v ?? "").toLowerCase();
const digitsOf = (v: unknown) => String(v ?? "").replace(/\D+/g, "");

// ---- sales ----------------------------------------------------------------------------------

export type SalesKind = "sale" | "quote";
export type PaidFilter = "all" | "owing" | "paid";
export type DateFilter = "all" | "today" | "last7" | "last30";

export interface SaleRow {
  sale: Sale;
  outstanding: number;
}

const DAYS_BACK: Record<Exclude<DateFilter, "all">, number> = { today: 0, last7: 6, last30: 29 };

/** Local midnight of the day 0, 6 or 29 days before `now`; null for all time. */
export function dateFloor(filter: DateFilter, now: number): number | null {
  if (filter === "all") return null;
  const d = new Date(now);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() - DAYS_BACK[filter]).getTime();
}

export function matchesSale(sale: Sale, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (!q) return true;
  return lower(sale.number).includes(q) || lower(sale.customer_name).includes(q) || (sale.items ?? []).some((line) => lower(line.name).includes(q));
}

/** The records of one kind (opening balances are in neither), with what each still owes. */
export function saleRows(sales: Sale[], kind: SalesKind, outstanding: (sale: Sale) => number): SaleRow[] {
  return sales.filter((s) => s.kind === kind).map((sale) => ({ sale, outstanding: outstanding(sale) }));
}

export function filterSales(rows: SaleRow[], opts: { query: string; paid: PaidFilter; date: DateFilter; now: number }): SaleRow[] {
  const floor = dateFloor(opts.date, opts.now);
  return rows.filter((r) => {
    if (floor !== null && !(r.sale.sold_at >= floor)) return false;
    // Not paid: open sales that still owe; Paid: every other sale, cancelled ones too.
    const owing = r.sale.status === "open" && r.outstanding > 0;
    if (opts.paid === "owing" && !owing) return false;
    if (opts.paid === "paid" && owing) return false;
    return matchesSale(r.sale, opts.query);
  });
}

export function salesFooter(rows: SaleRow[]): { count: number; total: number; owing: number } {
  let total = 0;
  let owing = 0;
  for (const r of rows) {
    if (isRealSale(r.sale)) total += r.sale.total;
    if (r.sale.status === "open" && r.outstanding > 0) owing += r.outstanding;
  }
  return { count: rows.length, total: roundMoney(total), owing: roundMoney(owing) };
}

// ---- customers ------------------------------------------------------------------------------

export interface CustomerRecord {
  id: string;
  name: string;
  phone?: string;
  credit_limit?: number | null;
  deleted_at?: number | null;
}

export interface CustomerRow {
  customer: CustomerRecord;
  balance: number;
  billed: number;
  /** When the newest real sale was sold; 0 for none. */
  lastSale: number;
}

export function customerRows(customers: CustomerRecord[], balances: Pick<Balances, "customers">, sales: Sale[]): CustomerRow[] {
  const last = new Map<string, number>();
  for (const sale of sales) {
    if (!sale.customer_id || !isRealSale(sale)) continue;
    if (sale.sold_at > (last.get(sale.customer_id) ?? 0)) last.set(sale.customer_id, sale.sold_at);
  }
  return customers.map((customer) => {
    const entry = balances.customers.get(customer.id);
    return { customer, balance: entry?.balance ?? 0, billed: entry?.billed ?? 0, lastSale: last.get(customer.id) ?? 0 };
  });
}

export function matchesCustomer(customer: CustomerRecord, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (!q) return true;
  const digits = digitsOf(q);
  return lower(customer.name).includes(q) || (digits !== "" && digitsOf(customer.phone).includes(digits));
}

export function filterCustomers(rows: CustomerRow[], opts: { query: string; owing: boolean }): CustomerRow[] {
  return rows.filter((r) => (!opts.owing || r.balance > 0) && matchesCustomer(r.customer, opts.query));
}

export function customersFooter(rows: CustomerRow[]): { count: number; owed: number } {
  let owed = 0;
  for (const r of rows) if (r.balance > 0) owed += r.balance;
  return { count: rows.length, owed: roundMoney(owed) };
}

// ---- stock ----------------------------------------------------------------------------------

export type StockStatus = "all" | "low" | "out";

export interface StockRow {
  product: Product;
  onHand: number;
  low: boolean;
}

export function stockRows(products: Product[], levels: ReadonlyMap<string, number>): StockRow[] {
  return products.map((product) => {
    const onHand = levels.get(product.id) ?? 0;
    return { product, onHand, low: isLowStock(product, onHand) };
  });
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

/** Every category a product carries, once each, sorted. */
export function categoriesOf(products: Pick<Product, "category">[]): string[] {
  const seen = new Set<string>();
  for (const p of products) {
    const c = String(p.category ?? "").trim();
    if (c) seen.add(c);
  }
  return [...seen].sort(collator.compare);
}

export function matchesStock(product: Product, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (!q) return true;
  return lower(product.name).includes(q) || hasBarcode(product, query);
}

export function filterStock(rows: StockRow[], opts: { query: string; category: string; status: StockStatus }): StockRow[] {
  return rows.filter((r) => {
    if (opts.category && String(r.product.category ?? "").trim() !== opts.category) return false;
    if (opts.status === "low" && !r.low) return false;
    if (opts.status === "out" && !(r.product.track_stock && r.onHand <= 0)) return false;
    return matchesStock(r.product, opts.query);
  });
}

/** What the counted stock of the rows cost to buy; stock below 0 counts as none. */
export function stockWorth(rows: StockRow[]): number {
  let sum = 0;
  for (const r of rows) if (r.product.track_stock) sum += Math.max(r.onHand, 0) * (Number(r.product.cost_price) || 0);
  return roundMoney(sum);
}
