import { roundMoney } from "./amounts";
import { isOwingSale, isRealSale, isUnattachedLayawayPayment } from "./kinds";
import { returnedBySale } from "./returns";
import type { CustomerLike, PaymentLike, PurchaseLike, ReturnLike, SaleLike } from "./types";

export interface CustomerBalance {
  billed: number;
  paid: number;
  balance: number;
}

export interface Balances {
  customers: Map<string, CustomerBalance>;
  /** Sale id → amount still owed on it; only sales owing more than 0 appear. */
  outstanding: Map<string, number>;
  totalOwed: number;
}

interface Running {
  billed: number;
  pool: number;
  poolLeft: number;
  layaway: number;
  hasPayments: boolean;
}

function add(map: Map<string, number>, id: string, amount: number): void {
  map.set(id, roundMoney((map.get(id) ?? 0) + amount));
}

function running(map: Map<string, Running>, id: string): Running {
  let entry = map.get(id);
  if (!entry) {
    entry = { billed: 0, pool: 0, poolLeft: 0, layaway: 0, hasPayments: false };
    map.set(id, entry);
  }
  return entry;
}

const RADIX_BITS = 16;
const RADIX = 1 << RADIX_BITS;
const TWO_32 = 2 ** 32;

/**
 * Positions 0…n−1 of `times` oldest first, equal times in position order; nothing when they are
 * in that order already (live queries over the sold_at index hand sales over like that). Times
 * are whole milliseconds, so a radix sort (stable, linear) does it; anything else falls back to
 * the library's stable sort.
 */
function timeOrder(times: ArrayLike<number>, n = times.length): Uint32Array | undefined {
  let min = Infinity;
  let max = -Infinity;
  let sorted = true;
  for (let i = 0; i < n; i++) {
    const t = times[i];
    if (!Number.isSafeInteger(t)) {
      const order = Array.from({ length: n }, (_, k) => k).sort((a, b) => times[a] - times[b]);
      return Uint32Array.from(order);
    }
    if (t < max) sorted = false;
    if (t < min) min = t;
    if (t > max) max = t;
  }
  if (sorted) return undefined;
  // Offsets from the oldest time fit in 53 bits: two 32-bit halves, sorted 16 bits at a time.
  const low = new Uint32Array(n);
  const high = new Uint32Array(n);
  for (let i = 0; i < n; i++) {
    const key = times[i] - min;
    const h = Math.floor(key / TWO_32);
    high[i] = h;
    low[i] = key - h * TWO_32;
  }
  const range = max - min;
  let order = new Uint32Array(n);
  let next = new Uint32Array(n);
  for (let i = 0; i < n; i++) order[i] = i;
  const counts = new Uint32Array(RADIX);
  for (let pass = 0; pass < 4 && 2 ** (pass * RADIX_BITS) <= range; pass++) {
    const half = pass < 2 ? low : high;
    const shift = (pass % 2) * RADIX_BITS;
    counts.fill(0);
    for (let i = 0; i < n; i++) counts[(half[i] >>> shift) & (RADIX - 1)]++;
    let at = 0;
    for (let d = 0; d < RADIX; d++) {
      const c = counts[d];
      counts[d] = at;
      at += c;
    }
    for (let i = 0; i < n; i++) {
      const j = order[i];
      next[counts[(half[j] >>> shift) & (RADIX - 1)]++] = j;
    }
    const swap = order;
    order = next;
    next = swap;
  }
  return order;
}

/** The sales oldest first, equal times in the order given. */
export function inTimeOrder<S extends Pick<SaleLike, "sold_at">>(sales: S[]): S[] {
  const order = timeOrder(sales.map((sale) => sale.sold_at));
  if (!order) return sales;
  return Array.from(order, (i) => sales[i]);
}

/** What the payments add up to, before any sale is settled. */
interface PaymentSums {
  people: Map<string, Running>;
  /** Sale id → deposits of the layaway that became that sale. */
  saleLayaway: Map<string, number>;
  /** Sale id → what was paid naming the sale alone (a walk-in sale's payments, mostly). */
  direct: Map<string, number>;
}

function sumPayments(payments: PaymentLike[]): PaymentSums {
  const people = new Map<string, Running>();
  const saleLayaway = new Map<string, number>();
  const direct = new Map<string, number>();
  for (let i = 0; i < payments.length; i++) {
    const payment = payments[i];
    if (payment.deleted_at != null) continue;
    const inward = payment.direction === "in";
    if (!inward && payment.direction === "out" && payment.supplier_id) continue;
    if (isUnattachedLayawayPayment(payment)) continue;
    // Refunds to customers go out without a supplier and so reduce what was paid.
    const signed = inward ? payment.amount : -payment.amount;
    if (payment.layaway_id && payment.sale_id) {
      add(saleLayaway, payment.sale_id, signed);
      if (payment.customer_id) {
        const person = running(people, payment.customer_id);
        person.layaway = roundMoney(person.layaway + signed);
        person.hasPayments = true;
      }
    } else if (payment.customer_id) {
      const person = running(people, payment.customer_id);
      person.pool = roundMoney(person.pool + signed);
      person.hasPayments = true;
    } else if (payment.sale_id) {
      add(direct, payment.sale_id, signed);
    }
  }
  return { people, saleLayaway, direct };
}

/** Customers' owing sales as flat columns, in the order given: no object per sale. */
interface CustomerSales {
  count: number;
  id: string[];
  person: Running[];
  total: Float64Array;
  layaway: Float64Array;
  soldAt: Float64Array;
}

/**
 * One pass over the sales in the order they lie in memory, doing every lookup a sale needs. A
 * walk-in sale is settled there and then, since only its own payments count; customers' sales
 * are kept for the time-ordered pass.
 */
function takeSales(sales: SaleLike[], sums: PaymentSums, returns: ReturnLike[], outstanding: Map<string, number>) {
  const { people, saleLayaway, direct } = sums;
  const returned = returns.length ? returnedBySale(returns) : undefined;
  const anyLayaway = saleLayaway.size > 0;
  const anyDirect = direct.size > 0;
  const owing: CustomerSales = {
    count: 0,
    id: [],
    person: [],
    total: new Float64Array(sales.length),
    layaway: new Float64Array(sales.length),
    soldAt: new Float64Array(sales.length),
  };
  let walkInOwed = 0;
  // How many of the sale-only sums are walk-in sales'; any others may be a customer's.
  let walkInPaid = 0;
  for (let i = 0; i < sales.length; i++) {
    const sale = sales[i];
    if (!isOwingSale(sale)) {
      if (anyDirect && !sale.customer_id && direct.has(sale.id)) walkInPaid++;
      continue;
    }
    const back = returned ? (returned.get(sale.id) ?? 0) : 0;
    const total = back > 0 ? roundMoney(Math.max(sale.total - back, 0)) : sale.total;
    const layaway = anyLayaway ? (saleLayaway.get(sale.id) ?? 0) : 0;
    if (!sale.customer_id) {
      const paid = anyDirect ? direct.get(sale.id) : undefined;
      if (paid !== undefined) walkInPaid++;
      const owed = roundMoney(total - layaway - (paid ?? 0));
      if (owed > 0) {
        outstanding.set(sale.id, owed);
        walkInOwed += owed;
      }
      continue;
    }
    const k = owing.count++;
    owing.id.push(sale.id);
    owing.person.push(running(people, sale.customer_id));
    owing.total[k] = total;
    owing.layaway[k] = layaway;
    owing.soldAt[k] = sale.sold_at;
  }
  return { owing, walkInOwed, unclaimed: direct.size - walkInPaid };
}

/**
 * Money paid naming only a customer's sale (a later payment on the sale's page, or one written
 * before such payments named the customer) is still that customer's, spent oldest first like
 * the rest. Looked for only when some sale-only sums are left over after the walk-in sales.
 */
function poolSalePayments(owing: CustomerSales, direct: Map<string, number>, unclaimed: number): void {
  let found = 0;
  for (let k = 0; k < owing.count && found < unclaimed; k++) {
    const paid = direct.get(owing.id[k]);
    if (paid === undefined) continue;
    found++;
    const person = owing.person[k];
    person.pool = roundMoney(person.pool + paid);
    person.hasPayments = true;
  }
}

/** Each customer's pool is spent on that customer's sales oldest first. */
function settleInTimeOrder(owing: CustomerSales, people: Map<string, Running>, outstanding: Map<string, number>): void {
  for (const person of people.values()) person.poolLeft = person.pool;
  const order = timeOrder(owing.soldAt, owing.count);
  for (let n = 0; n < owing.count; n++) {
    const k = order ? order[n] : n;
    const person = owing.person[k];
    const total = owing.total[k];
    person.billed = roundMoney(person.billed + total);
    const left = roundMoney(Math.max(total - owing.layaway[k], 0));
    const take = Math.min(person.poolLeft, left);
    person.poolLeft = roundMoney(person.poolLeft - take);
    const owed = roundMoney(left - take);
    if (owed > 0) outstanding.set(owing.id[k], owed);
  }
}

/**
 * A customer's payments settle that customer's sales oldest first (first in, first out),
 * whatever sale they were taken with, and so are payments that name only one of that
 * customer's sales; layaway deposits stay with the sale the layaway became; a walk-in sale is
 * settled only by its own payments.
 */
export function customerBalances(sales: SaleLike[], payments: PaymentLike[], returns: ReturnLike[] = []): Balances {
  const sums = sumPayments(payments);
  const outstanding = new Map<string, number>();
  const { owing, walkInOwed, unclaimed } = takeSales(sales, sums, returns, outstanding);
  if (unclaimed > 0) poolSalePayments(owing, sums.direct, unclaimed);
  settleInTimeOrder(owing, sums.people, outstanding);

  const customers = new Map<string, CustomerBalance>();
  let totalOwed = walkInOwed;
  for (const [id, person] of sums.people) {
    const paid = person.hasPayments ? roundMoney(person.pool + person.layaway) : 0;
    const balance = roundMoney(person.billed - paid);
    customers.set(id, { billed: person.billed, paid, balance });
    if (balance > 0) totalOwed += balance;
  }
  return { customers, outstanding, totalOwed: roundMoney(totalOwed) };
}

const WEEK_MS = 604_800_000;

export function dueBuckets(
  sales: Pick<SaleLike, "id" | "due_date">[],
  outstanding: Map<string, number>,
  now: number,
): { overdue: number; dueThisWeek: number } {
  let overdue = 0;
  let dueThisWeek = 0;
  for (const sale of sales) {
    const owed = outstanding.get(sale.id);
    if (!owed || sale.due_date == null) continue;
    if (sale.due_date < now) overdue = roundMoney(overdue + owed);
    else if (sale.due_date <= now + WEEK_MS) dueThisWeek = roundMoney(dueThisWeek + owed);
  }
  return { overdue, dueThisWeek };
}

export interface SupplierBalance {
  billed: number;
  paid: number;
  balance: number;
}

/** Money received from suppliers is not counted. */
export function supplierBalances(purchases: PurchaseLike[], payments: PaymentLike[]): Map<string, SupplierBalance> {
  const result = new Map<string, SupplierBalance>();
  const entry = (id: string): SupplierBalance => {
    let found = result.get(id);
    if (!found) {
      found = { billed: 0, paid: 0, balance: 0 };
      result.set(id, found);
    }
    return found;
  };
  for (const purchase of purchases) {
    if (purchase.deleted_at != null || purchase.status !== "open" || !purchase.supplier_id) continue;
    const supplier = entry(purchase.supplier_id);
    supplier.billed = roundMoney(supplier.billed + purchase.total);
  }
  for (const payment of payments) {
    if (payment.deleted_at != null || payment.direction !== "out" || !payment.supplier_id) continue;
    const supplier = entry(payment.supplier_id);
    supplier.paid = roundMoney(supplier.paid + payment.amount);
  }
  for (const supplier of result.values()) supplier.balance = roundMoney(supplier.billed - supplier.paid);
  return result;
}

export interface SalePaymentState {
  paid: number;
  outstanding: number;
}

let lastPair: { balances: Balances; returns: ReturnLike[]; returned: Map<string, number> } | undefined;

/**
 * Built for one (balances, returns) pair and then asked for many sales; the last pair is kept,
 * so a list asking row by row does not add up the returns again for every row.
 */
export function salePaymentState(
  balances: Balances,
  returns: ReturnLike[],
): (sale: Pick<SaleLike, "id" | "kind" | "status" | "total">) => SalePaymentState {
  if (!lastPair || lastPair.balances !== balances || lastPair.returns !== returns) {
    lastPair = { balances, returns, returned: returnedBySale(returns) };
  }
  const { returned } = lastPair;
  return (sale) => {
    if (sale.kind === "quote" || sale.status !== "open") return { paid: 0, outstanding: 0 };
    const outstanding = balances.outstanding.get(sale.id) ?? 0;
    const net = Math.max(sale.total - (returned.get(sale.id) ?? 0), 0);
    return { paid: roundMoney(net - outstanding), outstanding };
  };
}

export type BadgeTone = "good" | "warning" | "neutral";

export interface SaleBadge {
  key: "statusVoid" | "statusConverted" | "owes" | "statusPaid";
  tone: BadgeTone;
  /** The outstanding amount, for the "Owes {amount}" text. */
  amount?: number;
}

/** The status badge of a sale in the lists and on its page; nothing for an open quote. */
export function saleBadge(sale: Pick<SaleLike, "kind" | "status">, state: SalePaymentState): SaleBadge | undefined {
  if (sale.status === "void") return { key: "statusVoid", tone: "neutral" };
  if (sale.kind === "quote") return sale.status === "converted" ? { key: "statusConverted", tone: "neutral" } : undefined;
  if (state.outstanding > 0) return { key: "owes", tone: "warning", amount: state.outstanding };
  return { key: "statusPaid", tone: "good" };
}

export function salesSince(sales: SaleLike[], since: number, returns: ReturnLike[] = []): number {
  let sum = 0;
  for (const sale of sales) {
    if (sale.sold_at >= since && isRealSale(sale)) sum += sale.total;
  }
  for (const ret of returns) {
    if (ret.deleted_at == null && (ret.returned_at ?? 0) >= since) sum -= ret.total;
  }
  return roundMoney(sum);
}

/** How far a new debt would take the customer past their credit limit; 0 without a limit. */
export function creditOverLimit(customer: CustomerLike, balance: number, newDebt: number): number {
  if (customer.credit_limit == null || newDebt <= 0) return 0;
  return roundMoney(Math.max(balance + newDebt - customer.credit_limit, 0));
}

/** Local midnight of the day of `t`. */
export function startOfDay(t: number): number {
  const day = new Date(t);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}
