import { roundMoney } from "./amounts";
import { IdNumbers } from "./id-numbers";
import { isOwingSale, isRealSale } from "./kinds";
import { returnedBySale } from "./returns";
import type { CustomerLike, PaymentLike, PurchaseLike, ReturnLike, SaleLike } from "./types";

export interface CustomerBalance {
  billed: number;
  paid: number;
  balance: number;
}

export interface Balances {
  customers: Map<string, CustomerBalance>;
  /** Sale id → amount still owed on it; only sales owing more than 0 appear, in no set order. */
  outstanding: Map<string, number>;
  totalOwed: number;
}

// Working space kept between calls. A full computation over a large shop must not allocate
// anything large afresh: a new array past about 128 kB lands on fresh memory pages, and
// touching those costs more than all the adding up done in them. Each call numbers the
// customers and the sales that payments name (id-numbers.ts), and what it adds up per number
// lives in typed arrays that only grow; nothing of one call's records is kept for the next.
const people = new IdNumbers(true);
const namedSales = new IdNumbers();

// A customer's figures side by side, by number.
const POOL = 0; // payments
const POOL_LEFT = 1; // … not yet spent on a sale
const PERSON_LAYAWAY = 2; // layaway deposits that became sales
const BILLED = 3;
const PERSON_WIDTH = 4;
let person = new Float64Array(0);
let personHasPayments = new Uint8Array(0);

// A named sale's figures: its layaway deposits and the payments naming the sale alone.
const SALE_LAYAWAY = 0;
const DIRECT = 1;
let named = new Float64Array(0);
let namedHas = new Uint8Array(0);
const HAS_SALE_LAYAWAY = 1;
const HAS_DIRECT = 2;

function grown<T extends Float64Array | Uint32Array | Uint8Array>(array: T, size: number): T {
  if (array.length >= size) return array;
  const next = new (array.constructor as new (n: number) => T)(Math.max(size, array.length * 2, 1024));
  next.set(array);
  return next;
}

/** The number of the customer, with figures of 0 when new to this call. */
function personOf(id: string): number {
  const size = people.size;
  const p = people.add(id);
  if (p === size) {
    person = grown(person, (p + 1) * PERSON_WIDTH);
    personHasPayments = grown(personHasPayments, p + 1);
    const o = p * PERSON_WIDTH;
    person[o + POOL] = 0;
    person[o + PERSON_LAYAWAY] = 0;
    person[o + BILLED] = 0;
    personHasPayments[p] = 0;
  }
  return p * PERSON_WIDTH;
}

/** The offset of the named sale's figures, 0 when new to this call. */
function namedOf(id: string): number {
  const size = namedSales.size;
  const s = namedSales.add(id);
  if (s === size) {
    named = grown(named, (s + 1) * 2);
    namedHas = grown(namedHas, s + 1);
    named[2 * s + SALE_LAYAWAY] = 0;
    named[2 * s + DIRECT] = 0;
    namedHas[s] = 0;
  }
  return s;
}

// Customers' owing sales in the order given: person offset, total and layaway sum side by side.
const OWING_WIDTH = 3;
let owingCount = 0;
let owingId: string[] = [];
let owing = new Float64Array(0);
let owingSoldAt = new Float64Array(0);

const TWO_32 = 2 ** 32;
// Digits of at most 11 bits (2,048 counters, which stay in the nearest cache), read from the
// two 32-bit halves of a time's offset from the oldest: [half (0 low, 1 high), shift, bits].
const DIGITS = [
  [0, 0, 11],
  [0, 11, 11],
  [0, 22, 10],
  [1, 0, 11],
  [1, 11, 10],
] as const;
let radixLow = new Uint32Array(0);
let radixHigh = new Uint32Array(0);
let radixOrder = new Uint32Array(0);
let radixNext = new Uint32Array(0);
let radixCounts: Uint32Array | undefined;

/**
 * Positions 0…n−1 of `times` oldest first, equal times in position order; nothing when they are
 * in that order already (live queries over the sold_at index hand sales over like that). Times
 * are whole milliseconds, so a radix sort (stable, linear) does it; anything else falls back to
 * the library's stable sort. The answer is working space: read it before the next call.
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
  radixLow = grown(radixLow, n);
  radixHigh = grown(radixHigh, n);
  radixOrder = grown(radixOrder, n);
  radixNext = grown(radixNext, n);
  radixCounts ??= new Uint32Array(1 << 11);
  const low = radixLow;
  const high = radixHigh;
  const counts = radixCounts;
  // Offsets from the oldest time fit in 53 bits: two 32-bit halves.
  for (let i = 0; i < n; i++) {
    const key = times[i] - min;
    const h = Math.floor(key / TWO_32);
    high[i] = h;
    low[i] = key - h * TWO_32;
  }
  const range = max - min;
  let order = radixOrder;
  let next = radixNext;
  for (let i = 0; i < n; i++) order[i] = i;
  for (const [which, shift, bits] of DIGITS) {
    if (2 ** (which * 32 + shift) > range) break;
    const half = which === 0 ? low : high;
    const mask = (1 << bits) - 1;
    counts.fill(0, 0, mask + 1);
    for (let i = 0; i < n; i++) counts[(half[i] >>> shift) & mask]++;
    let at = 0;
    for (let d = 0; d <= mask; d++) {
      const c = counts[d];
      counts[d] = at;
      at += c;
    }
    for (let i = 0; i < n; i++) {
      const j = order[i];
      next[counts[(half[j] >>> shift) & mask]++] = j;
    }
    const swap = order;
    order = next;
    next = swap;
  }
  return order;
}

/** The sales oldest first, equal times in the order given. */
export function inTimeOrder<S extends Pick<SaleLike, "sold_at">>(sales: S[]): S[] {
  const times = new Float64Array(sales.length);
  for (let i = 0; i < sales.length; i++) times[i] = sales[i].sold_at;
  const order = timeOrder(times);
  if (!order) return sales;
  const list = new Array<S>(sales.length);
  for (let i = 0; i < sales.length; i++) list[i] = sales[order[i]];
  return list;
}

/** What the payments add up to, before any sale is settled, by customer and by named sale. */
function sumPayments(payments: PaymentLike[]): void {
  for (let i = 0; i < payments.length; i++) {
    const payment = payments[i];
    if (payment.deleted_at != null) continue;
    const inward = payment.direction === "in";
    if (!inward && payment.direction === "out" && payment.supplier_id) continue;
    const saleId = payment.sale_id;
    const layawayId = payment.layaway_id;
    // A deposit on a layaway that has not become a sale yet changes no balance.
    if (layawayId && !saleId) continue;
    // Refunds to customers go out without a supplier and so reduce what was paid.
    const signed = inward ? payment.amount : -payment.amount;
    const customerId = payment.customer_id;
    if (layawayId && saleId) {
      const s = namedOf(saleId);
      named[2 * s + SALE_LAYAWAY] = roundMoney(named[2 * s + SALE_LAYAWAY] + signed);
      namedHas[s] |= HAS_SALE_LAYAWAY;
      if (customerId) {
        const p = personOf(customerId);
        person[p + PERSON_LAYAWAY] = roundMoney(person[p + PERSON_LAYAWAY] + signed);
        personHasPayments[p / PERSON_WIDTH] = 1;
      }
    } else if (customerId) {
      const p = personOf(customerId);
      person[p + POOL] = roundMoney(person[p + POOL] + signed);
      personHasPayments[p / PERSON_WIDTH] = 1;
    } else if (saleId) {
      const s = namedOf(saleId);
      named[2 * s + DIRECT] = roundMoney(named[2 * s + DIRECT] + signed);
      namedHas[s] |= HAS_DIRECT;
    }
  }
}

/**
 * One pass over the sales in the order they lie in memory, doing every lookup a sale needs. A
 * walk-in sale is settled there and then, since only its own payments count. Money paid naming
 * only a customer's sale (a later payment on the sale's page, or one written before such
 * payments named the customer) joins that customer's pool; customers' sales are kept for the
 * time-ordered pass. Answers what walk-in sales still owe.
 */
function takeSales(sales: SaleLike[], returns: ReturnLike[], outstanding: Map<string, number>): number {
  const returned = returns.length ? returnedBySale(returns) : undefined;
  const bySale = namedSales.size > 0;
  owingCount = 0;
  const n = sales.length;
  owing = grown(owing, n * OWING_WIDTH);
  owingSoldAt = grown(owingSoldAt, n);
  if (owingId.length < n) owingId.length = n;
  let walkInOwed = 0;
  for (let i = 0; i < n; i++) {
    const sale = sales[i];
    if (!isOwingSale(sale)) continue;
    const id = sale.id;
    const back = returned ? (returned.get(id) ?? 0) : 0;
    const total = back > 0 ? roundMoney(Math.max(sale.total - back, 0)) : sale.total;
    const s = bySale ? namedSales.find(id) : -1;
    const f = s < 0 ? 0 : namedHas[s];
    const layaway = f & HAS_SALE_LAYAWAY ? named[2 * s + SALE_LAYAWAY] : 0;
    const customerId = sale.customer_id;
    if (!customerId) {
      const owed = roundMoney(total - layaway - (f & HAS_DIRECT ? named[2 * s + DIRECT] : 0));
      if (owed > 0) {
        outstanding.set(id, owed);
        walkInOwed += owed;
      }
      continue;
    }
    const p = personOf(customerId);
    if (f & HAS_DIRECT) {
      person[p + POOL] = roundMoney(person[p + POOL] + named[2 * s + DIRECT]);
      personHasPayments[p / PERSON_WIDTH] = 1;
    }
    const k = owingCount++;
    owingId[k] = id;
    owingSoldAt[k] = sale.sold_at;
    const o = k * OWING_WIDTH;
    owing[o] = p;
    owing[o + 1] = total;
    owing[o + 2] = layaway;
  }
  return walkInOwed;
}

// What each customer's sale still owes, by its place in the order given: the map is made
// after the settling and in that order, since the ids then lie in memory in the order they
// are read (in time order they would be found all over it).
let owedAt = new Float64Array(0);

/** Each customer's pool is spent on that customer's sales oldest first. */
function settleInTimeOrder(outstanding: Map<string, number>): void {
  for (let p = 0; p < people.size * PERSON_WIDTH; p += PERSON_WIDTH) person[p + POOL_LEFT] = person[p + POOL];
  const order = timeOrder(owingSoldAt, owingCount);
  owedAt = grown(owedAt, owingCount);
  for (let n = 0; n < owingCount; n++) {
    const k = order ? order[n] : n;
    const o = k * OWING_WIDTH;
    const p = owing[o];
    const total = owing[o + 1];
    person[p + BILLED] = roundMoney(person[p + BILLED] + total);
    const left = roundMoney(Math.max(total - owing[o + 2], 0));
    const poolLeft = person[p + POOL_LEFT];
    // Once a customer's pool is spent, the rest of their sales are owed as they stand (a
    // rounded amount rounds to itself).
    if (poolLeft === 0) owedAt[k] = left;
    else {
      const take = Math.min(poolLeft, left);
      person[p + POOL_LEFT] = roundMoney(poolLeft - take);
      owedAt[k] = roundMoney(left - take);
    }
  }
  for (let k = 0; k < owingCount; k++) if (owedAt[k] > 0) outstanding.set(owingId[k], owedAt[k]);
}

/**
 * A customer's payments settle that customer's sales oldest first (first in, first out),
 * whatever sale they were taken with, and so are payments that name only one of that
 * customer's sales; layaway deposits stay with the sale the layaway became; a walk-in sale is
 * settled only by its own payments.
 */
export function customerBalances(sales: SaleLike[], payments: PaymentLike[], returns: ReturnLike[] = []): Balances {
  people.reset(Math.min(sales.length + payments.length, 1024));
  namedSales.reset(payments.length >> 2);
  const outstanding = new Map<string, number>();
  sumPayments(payments);
  const walkInOwed = takeSales(sales, returns, outstanding);
  settleInTimeOrder(outstanding);

  const customers = new Map<string, CustomerBalance>();
  let totalOwed = walkInOwed;
  for (let j = 0; j < people.size; j++) {
    const p = j * PERSON_WIDTH;
    const paid = personHasPayments[j] ? roundMoney(person[p + POOL] + person[p + PERSON_LAYAWAY]) : 0;
    const balance = roundMoney(person[p + BILLED] - paid);
    customers.set(people.id(j), { billed: person[p + BILLED], paid, balance });
    if (balance > 0) totalOwed += balance;
  }
  // Let go of the records' ids until the next call.
  owingId.fill(undefined as never, 0, owingCount);
  people.release();
  namedSales.release();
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
