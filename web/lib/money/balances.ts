import { roundMoney } from "./amounts";
import { IdNumbers } from "./id-numbers";
import { isGiftCardSale, isOwingSale, isRealSale } from "./kinds";
import { returnedBySale } from "./returns";
import { timeOrder } from "./time-order";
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
const HAS_PAYMENTS = 4; // 1 once a payment or a layaway deposit counts
const PERSON_WIDTH = 5;
let person = new Float64Array(0);

// A named sale's figures: its layaway deposits and the payments naming the sale alone.
const SALE_LAYAWAY = 0;
const DIRECT = 1;
let named = new Float64Array(0);
let namedHas = new Uint8Array(0);
const HAS_SALE_LAYAWAY = 1;
const HAS_DIRECT = 2;

function grown<T extends Float64Array | Int32Array | Uint8Array>(array: T, size: number): T {
  if (array.length >= size) return array;
  const next = new (array.constructor as new (n: number) => T)(Math.max(size, array.length * 2, 1024));
  next.set(array);
  return next;
}

/** The offset of the customer's figures, which are 0 when the customer is new to this call. */
function personOf(id: string): number {
  const size = people.size;
  const o = people.add(id) * PERSON_WIDTH;
  if (o === size * PERSON_WIDTH) newPerson(o);
  return o;
}

function newPerson(o: number): void {
  person = grown(person, o + PERSON_WIDTH);
  person[o + POOL] = 0;
  person[o + PERSON_LAYAWAY] = 0;
  person[o + BILLED] = 0;
  person[o + HAS_PAYMENTS] = 0;
}

/** The number of the named sale, whose figures are 0 when it is new to this call. */
function namedOf(id: string): number {
  const size = namedSales.size;
  const s = namedSales.add(id);
  if (s === size) newNamed(s);
  return s;
}

function newNamed(s: number): void {
  named = grown(named, (s + 1) * 2);
  namedHas = grown(namedHas, s + 1);
  named[2 * s + SALE_LAYAWAY] = 0;
  named[2 * s + DIRECT] = 0;
  namedHas[s] = 0;
}

// Customers' owing sales in the order given: person offset, total and what is settled before the
// pool is spent (layaway deposits, a card sale's own payments) side by side.
const OWING_WIDTH = 3;
let owingCount = 0;
let owingId: string[] = [];
let owing = new Float64Array(0);
let owingSoldAt = new Float64Array(0);

// Customers' sales of gift cards, which are few: by number, the place among the owing sales, the
// customer and what the payments naming the sale add up to. A card is goods the customer takes
// away paid: the money taken with it pays for it, and only the rest joins the pool, so that an
// older debt stays owed (and overdue) when the customer buys a card for cash.
const cardSales = new IdNumbers();
let cardAt = new Int32Array(0);
let cardOwn = new Float64Array(0);
let cardCustomer: (string | null | undefined)[] = [];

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
        person[p + HAS_PAYMENTS] = 1;
      }
    } else if (customerId) {
      const p = personOf(customerId);
      person[p + POOL] = roundMoney(person[p + POOL] + signed);
      person[p + HAS_PAYMENTS] = 1;
    } else if (saleId) {
      const s = namedOf(saleId);
      named[2 * s + DIRECT] = roundMoney(named[2 * s + DIRECT] + signed);
      namedHas[s] |= HAS_DIRECT;
    }
  }
}

// Records are taken a few hundred at a time (see takeSales): what a chunk's owing sales need,
// side by side by their place in the chunk.
const CHUNK = 256;
const chunkId = new Array<string>(CHUNK);
const chunkTotal = new Float64Array(CHUNK);
const chunkSoldAt = new Float64Array(CHUNK);
const chunkCustomer = new Array<string | null | undefined>(CHUNK);
const chunkCard = new Uint8Array(CHUNK);
// Ids to look up in one go (id-numbers.ts findMany): by their place in the chunk.
const askedAt = new Int32Array(CHUNK);
const askedId = new Array<string>(CHUNK);
const askedHash = new Int32Array(CHUNK);
const askedNumber = new Int32Array(CHUNK);
// What payments naming a chunk's sales add up to, by place in the chunk.
const chunkFlags = new Uint8Array(CHUNK);
const chunkLayaway = new Float64Array(CHUNK);
const chunkDirect = new Float64Array(CHUNK);

/** The offsets of the figures of the customers in askedId, into askedNumber; new ones in the order met. */
function peopleAsked(count: number): void {
  for (let a = 0; a < count; a++) askedHash[a] = people.hash(askedId[a]);
  people.findMany(askedId, askedHash, count, askedNumber);
  for (let a = 0; a < count; a++) askedNumber[a] = askedNumber[a] < 0 ? personOf(askedId[a]) : askedNumber[a] * PERSON_WIDTH;
}

/**
 * The sales in the order they lie in memory, a few hundred at a time: first what each needs is
 * read from it, then the ids are looked up together (so that the waits on memory all over the
 * heap overlap), then each sale is taken. A walk-in sale is settled there and then, since only
 * its own payments count. Money paid naming only a customer's sale (a later payment on the
 * sale's page, or one written before such payments named the customer) joins that customer's
 * pool; customers' sales are kept for the time-ordered pass. Answers what walk-in sales still
 * owe.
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
  for (let from = 0; from < n; from += CHUNK) {
    const to = Math.min(from + CHUNK, n);
    let count = 0;
    for (let i = from; i < to; i++) {
      const sale = sales[i];
      if (!isOwingSale(sale)) continue;
      chunkId[count] = sale.id;
      chunkTotal[count] = sale.total;
      chunkSoldAt[count] = sale.sold_at;
      const customerId = sale.customer_id;
      chunkCustomer[count] = customerId;
      chunkCard[count++] = customerId && soldACard(sale) ? 1 : 0;
    }
    // The sales that payments may name, and what those payments add up to.
    let asked = 0;
    if (bySale) {
      for (let j = 0; j < count; j++) {
        const h = namedSales.hash(chunkId[j]);
        if (!namedSales.mayHold(h)) continue;
        askedAt[asked] = j;
        askedId[asked] = chunkId[j];
        askedHash[asked++] = h;
      }
      namedSales.findMany(askedId, askedHash, asked, askedNumber);
    }
    chunkFlags.fill(0, 0, count);
    for (let a = 0; a < asked; a++) {
      const s = askedNumber[a];
      if (s < 0) continue;
      const j = askedAt[a];
      chunkFlags[j] = namedHas[s];
      chunkLayaway[j] = named[2 * s + SALE_LAYAWAY];
      chunkDirect[j] = named[2 * s + DIRECT];
    }
    // The customers.
    asked = 0;
    for (let j = 0; j < count; j++) {
      const customerId = chunkCustomer[j];
      if (!customerId) continue;
      askedAt[asked] = j;
      askedId[asked++] = customerId;
    }
    peopleAsked(asked);
    let next = 0;
    for (let j = 0; j < count; j++) {
      const id = chunkId[j];
      const back = returned ? (returned.get(id) ?? 0) : 0;
      const total = back > 0 ? roundMoney(Math.max(chunkTotal[j] - back, 0)) : chunkTotal[j];
      const f = chunkFlags[j];
      const layaway = f & HAS_SALE_LAYAWAY ? chunkLayaway[j] : 0;
      if (next === asked || askedAt[next] !== j) {
        const owed = roundMoney(total - layaway - (f & HAS_DIRECT ? chunkDirect[j] : 0));
        if (owed > 0) {
          outstanding.set(id, owed);
          walkInOwed += owed;
        }
        continue;
      }
      const p = askedNumber[next++];
      if (f & HAS_DIRECT) {
        person[p + POOL] = roundMoney(person[p + POOL] + chunkDirect[j]);
        person[p + HAS_PAYMENTS] = 1;
      }
      const k = owingCount++;
      owingId[k] = id;
      owingSoldAt[k] = chunkSoldAt[j];
      const o = k * OWING_WIDTH;
      owing[o] = p;
      owing[o + 1] = total;
      owing[o + 2] = layaway;
      if (chunkCard[j]) takeCard(id, k, chunkCustomer[j], f & HAS_DIRECT ? chunkDirect[j] : 0);
    }
  }
  chunkId.fill(undefined as never);
  chunkCustomer.fill(undefined);
  askedId.fill(undefined as never);
  return walkInOwed;
}

// What each customer's sale still owes, by its place in the order given: the map is made in
// that order after the settling, since the ids then lie in memory in the order they are read
// (in time order they would be found all over it).
let owedAt = new Float64Array(0);

/** A sale of one gift-card line: the line's own fields are read only for a line without a product. */
function soldACard(sale: SaleLike): boolean {
  const items = sale.items;
  return items != null && items.length === 1 && items[0].product_id == null && isGiftCardSale(sale);
}

function takeCard(id: string, k: number, customerId: string | null | undefined, direct: number): void {
  const size = cardSales.size;
  const c = cardSales.add(id);
  // A sale listed twice counts once, as in the pass over the sales.
  if (c < size) return;
  cardAt = grown(cardAt, c + 1);
  cardOwn = grown(cardOwn, c + 1);
  cardAt[c] = k;
  // Payments naming only the sale were added to the pool already; they are the sale's own.
  cardOwn[c] = direct;
  cardCustomer[c] = customerId;
}

/** What the customer's payments naming each card sale add up to (those naming only the sale are in already). */
function sumCardPayments(payments: PaymentLike[]): void {
  for (let i = 0; i < payments.length; i++) {
    const payment = payments[i];
    const saleId = payment.sale_id;
    if (!saleId || payment.deleted_at != null || payment.layaway_id) continue;
    const customerId = payment.customer_id;
    if (!customerId) continue;
    const c = cardSales.find(saleId);
    // Money of another customer naming the sale is in that customer's pool, not this one's.
    if (c < 0 || cardCustomer[c] !== customerId) continue;
    const inward = payment.direction === "in";
    if (!inward && payment.supplier_id) continue;
    cardOwn[c] = roundMoney(cardOwn[c] + (inward ? payment.amount : -payment.amount));
  }
}

/**
 * Each card sale takes its own payments from its customer's pool before the pool is spent
 * oldest first, as far as the pool holds them (what went back out to the customer since has
 * lowered it); card sales are settled so oldest first among themselves.
 */
function settleCardSales(): void {
  const order = Array.from({ length: cardSales.size }, (_, c) => c);
  order.sort((a, b) => owingSoldAt[cardAt[a]] - owingSoldAt[cardAt[b]] || cardAt[a] - cardAt[b]);
  for (const c of order) {
    const own = cardOwn[c];
    if (!(own > 0)) continue;
    const o = cardAt[c] * OWING_WIDTH;
    const p = owing[o];
    const poolLeft = person[p + POOL_LEFT];
    if (!(poolLeft > 0)) continue;
    const take = Math.min(own, poolLeft, roundMoney(Math.max(owing[o + 1] - owing[o + 2], 0)));
    if (!(take > 0)) continue;
    person[p + POOL_LEFT] = roundMoney(poolLeft - take);
    owing[o + 2] = roundMoney(owing[o + 2] + take);
  }
}

/**
 * Each customer's pool is spent on that customer's sales oldest first, once each card sale has
 * taken its own payments.
 */
function settleInTimeOrder(outstanding: Map<string, number>): void {
  for (let p = 0; p < people.size * PERSON_WIDTH; p += PERSON_WIDTH) person[p + POOL_LEFT] = person[p + POOL];
  if (cardSales.size > 0) settleCardSales();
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
 * customer's sales; only a gift card sold is paid first by the money taken with it. Layaway
 * deposits stay with the sale the layaway became; a walk-in sale is settled only by its own
 * payments.
 */
export function customerBalances(sales: SaleLike[], payments: PaymentLike[], returns: ReturnLike[] = []): Balances {
  people.reset(Math.min(sales.length + payments.length, 1024));
  namedSales.reset(payments.length >> 2);
  cardSales.reset(16);
  const outstanding = new Map<string, number>();
  sumPayments(payments);
  const walkInOwed = takeSales(sales, returns, outstanding);
  if (cardSales.size > 0) sumCardPayments(payments);
  settleInTimeOrder(outstanding);

  const customers = new Map<string, CustomerBalance>();
  let totalOwed = walkInOwed;
  for (let j = 0; j < people.size; j++) {
    const p = j * PERSON_WIDTH;
    const paid = person[p + HAS_PAYMENTS] ? roundMoney(person[p + POOL] + person[p + PERSON_LAYAWAY]) : 0;
    const balance = roundMoney(person[p + BILLED] - paid);
    customers.set(people.id(j), { billed: person[p + BILLED], paid, balance });
    if (balance > 0) totalOwed += balance;
  }
  // Let go of the records' ids until the next call.
  owingId.fill(undefined as never, 0, owingCount);
  cardCustomer.fill(undefined, 0, cardSales.size);
  people.release();
  namedSales.release();
  cardSales.release();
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

// Days as the shop lives them (web/data/basics/days.ts).
export { startOfDay } from "../../data/basics/days";
