// customerBalances over a large shop (5,000 customers, 100,000 sales, 150,000 payments at full
// size) beside the floor: one pass that only sums the same arrays. Printed at 10 %, 50 % and
// 100 % of the size, so that the growth shows whether the cost stays linear.
import { performance } from "node:perf_hooks";
import { customerBalances, type PaymentLike, type SaleLike } from "../web/lib/money";
import type { SyncRecord } from "../web/data/db";
import { BalancesValue } from "../web/lib/figures/balances";
import { View, type Diffs, type LiveStore } from "../web/data/live-tables";

const FULL = { customers: 5_000, sales: 100_000, payments: 150_000 };
const RUNS = Number(process.env.RUNS ?? 15);
const TARGET = 5;

// A fixed pseudo-random sequence, so every run measures the same shop.
let seed = 42;
function random(): number {
  seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648;
  return seed / 2_147_483_648;
}
const pick = (n: number) => Math.floor(random() * n);
const uuid = (prefix: string, i: number) => `${prefix}${i.toString(16).padStart(8, "0")}-4a1b-9c2d-${(i * 7919).toString(16).padStart(12, "0")}`;

function makeShop(scale: number, inTimeOrder: boolean) {
  const customers = Math.round(FULL.customers * scale);
  const saleCount = Math.round(FULL.sales * scale);
  const paymentCount = Math.round(FULL.payments * scale);
  const start = Date.UTC(2023, 0, 1);
  const sales: SaleLike[] = [];
  for (let i = 0; i < saleCount; i++) {
    const r = random();
    const lines = 1 + pick(3);
    const items = [];
    for (let k = 0; k < lines; k++) {
      const qty = 1 + pick(5);
      const price = Math.round(random() * 100_000) / 100;
      items.push({ product_id: uuid("x", pick(2_000)), name: "Sugar 2kg", unit: "pc", factor: 1, qty, price, line_total: Math.round(qty * price * 100) / 100 });
    }
    const customerId = random() < 0.7 ? uuid("c", pick(customers)) : null;
    const soldAt = start + Math.floor((i / saleCount) * 3 * 365 * 86_400_000) + pick(1000);
    // Every field a stored sale has, so that the records weigh what real ones weigh.
    sales.push({
      id: uuid("s", i),
      business_id: "b0e4c2a1-4a1b-9c2d-000000000001",
      created_at: soldAt,
      updated_at: soldAt,
      deleted_at: random() < 0.01 ? start : null,
      kind: r < 0.03 ? "quote" : r < 0.05 ? "opening" : "sale",
      number: `INV-AB${String(i).padStart(4, "0")}`,
      customer_id: customerId,
      customer_name: customerId ? "Achieng Otieno" : "",
      items,
      subtotal: 0,
      vat_rate: 0,
      vat_amount: 0,
      total: items.reduce((sum, line) => sum + line.line_total, 0),
      due_date: null,
      notes: "",
      status: random() < 0.03 ? "void" : "open",
      converted_sale_id: null,
      sold_at: soldAt,
      created_by: "Wanjiru",
      receipt_token: "abcdefghijkmnopqrstu",
      served_by: "",
    } as SaleLike);
  }
  const payments: PaymentLike[] = [];
  const payment = (over: Partial<PaymentLike> & Pick<PaymentLike, "direction" | "amount">, at: number) => {
    payments.push({
      id: uuid("p", payments.length), business_id: "b0e4c2a1-4a1b-9c2d-000000000001", created_at: at, updated_at: at,
      deleted_at: random() < 0.02 ? start : null, customer_id: null, supplier_id: null, sale_id: null, purchase_id: null,
      method: "mpesa", reference: "QAB12CD34E", note: "", paid_at: at, created_by: "Wanjiru", layaway_id: null, gift_card_id: null,
      ...over,
    } as PaymentLike);
  };
  // Paid at the till: nearly every walk-in sale, most customers' sales; the rest on credit.
  for (const sale of sales) {
    if (payments.length >= paymentCount) break;
    if (sale.kind !== "sale") continue;
    const share = sale.customer_id ? (random() < 0.6 ? 1 : 0) : random() < 0.95 ? 1 : 0.5;
    if (share) payment({ direction: "in", customer_id: sale.customer_id, sale_id: sale.id, amount: Math.round(sale.total * share * 100) / 100 }, sale.sold_at);
  }
  // Then what a shop's book also holds: payments on account, layaway deposits, suppliers, refunds.
  while (payments.length < paymentCount) {
    const r = random();
    const at = start + pick(3 * 365 * 86_400_000);
    const amount = Math.round(random() * 300_000) / 100;
    const customerId = uuid("c", pick(customers));
    if (r < 0.6) payment({ direction: "in", customer_id: customerId, amount }, at);
    else if (r < 0.7) payment({ direction: "in", customer_id: customerId, sale_id: sales[pick(saleCount)].id, layaway_id: uuid("l", pick(5_000)), amount }, at);
    else if (r < 0.8) payment({ direction: "in", customer_id: customerId, layaway_id: uuid("l", pick(5_000)), amount }, at);
    else if (r < 0.95) payment({ direction: "out", supplier_id: uuid("u", pick(200)), amount }, at);
    else payment({ direction: "out", customer_id: customerId, amount: amount / 10 }, at);
  }
  if (!inTimeOrder) {
    // Stored order: by id, which says nothing about time (what a plain table read gives).
    for (let i = sales.length - 1; i > 0; i--) {
      const j = pick(i + 1);
      [sales[i], sales[j]] = [sales[j], sales[i]];
    }
  }
  // Read back the way IndexedDB hands records over: structured clones with flat strings.
  return { sales: structuredClone(sales), payments: structuredClone(payments) };
}

/** The floor: touch every record once and add up its amount. */
function floorPass(sales: SaleLike[], payments: PaymentLike[]): number {
  let sum = 0;
  for (let i = 0; i < sales.length; i++) sum += sales[i].total;
  for (let i = 0; i < payments.length; i++) sum += payments[i].amount;
  return sum;
}

/**
 * What any computation keyed by id must do at the least: read the fields the rules read and
 * look up the customer of every record that names one. A yardstick, not a result.
 */
function customerLookups(sales: SaleLike[], payments: PaymentLike[]): number {
  const people = new Map<string, number>();
  let sum = 0;
  for (let i = 0; i < payments.length; i++) {
    const p = payments[i];
    if (p.deleted_at != null || (p.direction === "out" && p.supplier_id)) continue;
    if (p.customer_id) {
      const seen = people.get(p.customer_id);
      if (seen === undefined) people.set(p.customer_id, people.size);
      sum += p.amount;
    } else if (p.sale_id) sum -= p.amount;
  }
  for (let i = 0; i < sales.length; i++) {
    const s = sales[i];
    if (!((s.kind === "sale" || s.kind === "opening") && s.status === "open" && s.deleted_at == null)) continue;
    if (s.customer_id && people.get(s.customer_id) === undefined) people.set(s.customer_id, people.size);
    sum += s.total + s.sold_at + s.id.length;
  }
  return sum + people.size;
}

const gc = (globalThis as { gc?: () => void }).gc ?? (() => {});

/** Median times of `fns`, run in turns so that a busy machine slows all of them alike. */
function medians(fns: (() => unknown)[]): number[] {
  for (let i = 0; i < 3; i++) for (const fn of fns) fn();
  const times = fns.map(() => [] as number[]);
  for (let i = 0; i < RUNS; i++) {
    fns.forEach((fn, k) => {
      gc();
      const t0 = performance.now();
      fn();
      times[k].push(performance.now() - t0);
    });
  }
  return times.map((list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)]);
}

let sink = 0;
console.log(`customerBalances against a summing pass (median of ${RUNS} runs, target at most ${TARGET}x the floor)`);
console.log("map of sales = a Map with one entry per sale id and nothing else, a yardstick for work keyed by id");
console.log("lookups = the fields the rules read and one Map lookup per record naming a customer, the least a keyed pass does");
for (const order of ["time order (sold_at index)", "stored order (by id)"]) {
  console.log(`sales in ${order}`);
  console.log("  size  customers    sales  payments  owing sales   balances ms   floor ms   ratio   map of sales ms   lookups ms   balances ns/record");
  for (const scale of [0.1, 0.5, 1]) {
    seed = 42;
    const { sales, payments } = makeShop(scale, order.startsWith("time"));
    const [balances, floor, mapOnly, lookups] = medians([
      () => (sink += customerBalances(sales, payments).totalOwed),
      () => (sink += floorPass(sales, payments)),
      () => {
        const m = new Map<string, number>();
        for (const sale of sales) m.set(sale.id, sale.total);
        sink += m.size;
      },
      () => (sink += customerLookups(sales, payments)),
    ]);
    const owing = customerBalances(sales, payments).outstanding.size;
    const ratio = balances / floor;
    const perRecord = (balances * 1e6) / (sales.length + payments.length);
    console.log(
      `  ${String(scale * 100).padStart(3)} % ${String(Math.round(FULL.customers * scale)).padStart(9)} ${String(sales.length).padStart(8)} ${String(payments.length).padStart(9)} ${String(owing).padStart(12)}` +
        `   ${balances.toFixed(2).padStart(11)}   ${floor.toFixed(2).padStart(8)}   ${ratio.toFixed(1).padStart(5)}x   ${mapOnly.toFixed(2).padStart(15)}   ${lookups.toFixed(2).padStart(10)}   ${perRecord.toFixed(0).padStart(18)}` +
        (ratio <= TARGET ? "" : "   above target"),
    );
  }
}

// A start-up works the figures out over records just read, whose ids the engine has never
// hashed nor met as keys; the rows above call again and again with the same records. So once
// more over fresh copies of the full shop in stored order, each taken once, the floor over
// copies of their own.
{
  seed = 42;
  const { sales, payments } = makeShop(1, false);
  const fresh = () => structuredClone({ sales, payments });
  const runs = Math.max(3, Math.ceil(RUNS / 2));
  const balances: number[] = [];
  const floor: number[] = [];
  for (let i = 0; i < runs + 1; i++) {
    const a = fresh();
    const b = fresh();
    gc();
    let t0 = performance.now();
    sink += floorPass(a.sales, a.payments);
    const f = performance.now() - t0;
    gc();
    t0 = performance.now();
    sink += customerBalances(b.sales, b.payments).totalOwed;
    const c = performance.now() - t0;
    // The first run is left out, as the rows above leave out their first calls.
    if (i > 0) {
      floor.push(f);
      balances.push(c);
    }
  }
  const med = (xs: number[]) => [...xs].sort((x, y) => x - y)[Math.floor(xs.length / 2)];
  const ratio = med(balances) / med(floor);
  console.log(`records fresh from the database, stored order, full size (median of ${runs}; as a start-up works them out)`);
  console.log(`  balances ${med(balances).toFixed(2)} ms   floor ${med(floor).toFixed(2)} ms   ratio ${ratio.toFixed(1)}x${ratio <= TARGET ? "" : "   above target"}`);
}

// The live balances after one more sale: the till's sale with its payment, brought up to date
// for what it reaches (web/lib/figures/balances.ts), beside the target of 1 ms. The store is a
// stand-in whose tables are all loaded; the views hold the shop's live rows in their order.
{
  seed = 42;
  const { sales, payments } = makeShop(1, false);
  const tables = new Map<string, { ready: boolean; failed: boolean; rows: Map<string, SyncRecord> }>();
  const table = (name: string) => {
    if (!tables.has(name)) tables.set(name, { ready: true, failed: false, rows: new Map() });
    return tables.get(name)!;
  };
  for (const r of sales) table("sales").rows.set(r.id, r as never);
  for (const r of payments) table("payments").rows.set(r.id, r as never);
  const stub = { table } as unknown as LiveStore;
  const newest = (f: string) => (a: SyncRecord, b: SyncRecord) => (b[f] ?? 0) - (a[f] ?? 0);
  const isLive = (r: SyncRecord) => r.deleted_at == null;
  const view = (table: "sales" | "payments" | "returns", rows: SyncRecord[], field: string) => {
    const v = new View(stub, table, isLive, newest(field));
    v.state = { value: rows.filter(isLive).sort(v.order), failed: false, error: undefined };
    return v;
  };
  const saleView = view("sales", sales as never, "sold_at");
  const paymentView = view("payments", payments as never, "paid_at");
  const live = new BalancesValue(stub, saleView, paymentView, view("returns", [], "returned_at"));
  const t0 = performance.now();
  live.refresh(null);
  const buildMs = performance.now() - t0;
  const times: number[] = [];
  const walkIn: number[] = [];
  const added: SyncRecord[][] = [[], []];
  const last = sales.reduce((m, x) => Math.max(m, x.sold_at), 0);
  for (let i = 0; i < 400; i++) {
    const customer = i % 2 ? uuid("c", pick(FULL.customers)) : null;
    const at = last + 1000 * (i + 1);
    const total = Math.round(random() * 500_000) / 100;
    const sale = { ...sales[0], id: uuid("n", i), customer_id: customer, total, sold_at: at, created_at: at, updated_at: at, deleted_at: null, kind: "sale", status: "open" } as SyncRecord;
    const pay = { ...payments[0], id: uuid("q", i), customer_id: customer, sale_id: sale.id, supplier_id: null, layaway_id: null, direction: "in", amount: Math.round(total * 50) / 100, paid_at: at, deleted_at: null } as SyncRecord;
    added[0].push(sale);
    added[1].push(pay);
    const diffs: Diffs = new Map([
      ["sales", [{ id: sale.id, before: undefined, after: sale }]],
      ["payments", [{ id: pay.id, before: undefined, after: pay }]],
    ]);
    gc();
    const t = performance.now();
    // As a flush does: the table's rows first, then the figures.
    table("sales").rows.set(sale.id, sale);
    table("payments").rows.set(pay.id, pay);
    live.refresh(diffs);
    (customer ? times : walkIn).push(performance.now() - t);
  }
  const med = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  // In the hooks' order (useSales, usePayments), which decides between sales of equal times.
  const ordered = (v: View, more: SyncRecord[]) => [...v.state.value!, ...more].sort(v.order);
  const full = customerBalances(ordered(saleView, added[0]) as never, ordered(paymentView, added[1]) as never);
  const got = live.state.value!;
  const same =
    got.totalOwed === full.totalOwed &&
    got.outstanding.size === full.outstanding.size &&
    [...full.customers].every(([id, e]) => JSON.stringify(got.customers.get(id)) === JSON.stringify(e)) &&
    [...full.outstanding].every(([id, o]) => got.outstanding.get(id) === o);
  console.log(`live balances on the full shop, one more sale with its payment (${times.length + walkIn.length} sales; target at most 1 ms)`);
  console.log(`  first working out (indexes and the full computation)   ${buildMs.toFixed(2)} ms`);
  console.log(`  a customer's sale brought up to date                     median ${med(times).toFixed(3)} ms   max ${Math.max(...times).toFixed(3)} ms${med(times) <= 1 ? "" : "   ABOVE TARGET"}`);
  console.log(`  a walk-in sale brought up to date                        median ${med(walkIn).toFixed(3)} ms   max ${Math.max(...walkIn).toFixed(3)} ms${med(walkIn) <= 1 ? "" : "   ABOVE TARGET"}`);
  console.log(`  equal to customerBalances over everything afterwards    ${same ? "yes" : "NO"}`);
  if (!same) process.exitCode = 1;
}
if (sink === 42) console.log("");
