import Dexie from "dexie";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentDb, setMeta, type SyncRecord, type SyncTable } from "../../data/db";
import { hearOtherTabForTests, markedBurst } from "../../data/live-changes";
import { liveStockLevels, liveView, resetLiveQueriesForTests } from "../../data/live";
import { BURST_GAP_MAX_MS, FLUSH_GAP_MS, liveStore, type LiveValue } from "../../data/live-tables";
import { resetDataForTests } from "../../data/testing/reset";
import { customerBalances, stockLevels, supplierBalances } from "../money";
import { liveBalances, liveSupplierBalances } from "./index";

beforeEach(async () => {
  resetLiveQueriesForTests();
  await resetDataForTests();
  await setMeta("business_id", "b1");
});
afterEach(() => resetLiveQueriesForTests());

// A small seeded generator, so that a failing shop can be made again from its seed.
function random(seed: number) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n: number) => Math.floor(next() * n);
  const pick = <T>(xs: readonly T[]): T => xs[int(xs.length)];
  return { next, int, pick };
}

type Rng = ReturnType<typeof random>;

let serial = 0;
const base = (rng: Rng) => {
  const t = 1_700_000_000_000 + rng.int(40) * 1000;
  return { id: `r${String(rng.int(1e9)).padStart(9, "0")}-${serial++}`, business_id: "b1", created_at: t, updated_at: t, deleted_at: rng.next() < 0.05 ? t : null };
};

// Shops shaped to meet every rule: walk-in and customers' sales, gift cards sold, opening
// balances, quotes and void sales, pools, payments naming only a sale, layaway deposits,
// refunds, supplier payments, returns, equal times, deleted rows and cents that round.
function makeSale(rng: Rng, customers: string[]): SyncRecord {
  const b = base(rng);
  return {
    ...b,
    kind: rng.pick(["sale", "sale", "sale", "opening", "quote"]),
    status: rng.pick(["open", "open", "open", "open", "void"]),
    customer_id: rng.next() < 0.35 ? null : rng.pick(customers),
    // Some sell a gift card, which its own payments pay before the customer's pool is spent.
    items: [{ product_id: null, name: rng.next() < 0.2 ? "Gift card K7M3QX9D" : "Thing", unit: "pc", factor: 1, qty: 1, price: 1, line_total: 1 }],
    total: rng.int(50_000) / 100,
    sold_at: b.created_at + rng.pick([0, 0, 1000, 5000]),
    due_date: rng.next() < 0.3 ? b.created_at + rng.int(10) * 86_400_000 : null,
  };
}

function makePayment(rng: Rng, customers: string[], sales: SyncRecord[], suppliers: string[]): SyncRecord {
  const sale = sales.length ? rng.pick(sales) : undefined;
  const kind = rng.int(7);
  const b = base(rng);
  const p: SyncRecord = { ...b, direction: "in", customer_id: null, supplier_id: null, sale_id: null, purchase_id: null, layaway_id: null, amount: rng.int(30_000) / 100, method: "cash", paid_at: b.created_at };
  if (kind === 0) p.customer_id = rng.pick(customers);
  else if (kind === 1 && sale) Object.assign(p, { customer_id: sale.customer_id ?? null, sale_id: sale.id });
  else if (kind === 2 && sale) p.sale_id = sale.id;
  else if (kind === 3 && sale) Object.assign(p, { layaway_id: "l1", sale_id: sale.id, customer_id: sale.customer_id ?? null });
  else if (kind === 4) Object.assign(p, { layaway_id: "l2", customer_id: rng.pick(customers) });
  else if (kind === 5) Object.assign(p, { direction: "out", customer_id: rng.pick(customers) });
  else Object.assign(p, { direction: "out", supplier_id: rng.pick(suppliers) });
  return p;
}

function makeReturn(rng: Rng, sales: SyncRecord[]): SyncRecord {
  const sale = rng.pick(sales);
  const b = base(rng);
  return { ...b, sale_id: sale.id, customer_id: sale.customer_id ?? null, total: rng.int(20_000) / 100, returned_at: b.created_at, lines: [] };
}

function makeMovement(rng: Rng, products: string[]): SyncRecord {
  return { ...base(rng), product_id: rng.pick(products), qty: rng.pick([1, -1, 2.5, -0.333, 12, -3.005]), reason: "sale", ref_id: "" };
}

function makePurchase(rng: Rng, suppliers: string[]): SyncRecord {
  const b = base(rng);
  return { ...b, supplier_id: rng.next() < 0.1 ? null : rng.pick(suppliers), status: rng.pick(["open", "open", "void"]), total: rng.int(90_000) / 100, purchased_at: b.created_at };
}

// The figures as the hooks used to give them: the whole tables read, the live rows in order.
const newestFirst = (f: string) => (a: SyncRecord, b: SyncRecord) => (b[f] ?? 0) - (a[f] ?? 0);
async function liveRows(table: SyncTable, order?: (a: SyncRecord, b: SyncRecord) => number) {
  const rows = (await currentDb().syncTable(table).toArray()).filter((r) => r.deleted_at == null);
  return order ? rows.sort(order) : rows;
}

async function fullFigures() {
  const sales = await liveRows("sales", newestFirst("sold_at"));
  const payments = await liveRows("payments", newestFirst("paid_at"));
  const returns = await liveRows("returns", newestFirst("returned_at"));
  const purchases = await liveRows("purchases", newestFirst("purchased_at"));
  const movements = await liveRows("stock_movements");
  return {
    sales,
    payments,
    balances: customerBalances(sales as never, payments as never, returns as never),
    stock: stockLevels(movements as never),
    suppliers: supplierBalances(purchases as never, payments as never),
  };
}

const sorted = <V>(m: ReadonlyMap<string, V>) => [...m].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));

async function loaded<T>(value: LiveValue<T>): Promise<T> {
  value.subscribe(() => {});
  for (const end = Date.now() + 20_000; value.state.value === undefined && Date.now() < end; ) await new Promise((r) => setTimeout(r, 5));
  return value.state.value!;
}

async function expectEqualToFull() {
  liveStore().flush();
  const full = await fullFigures();
  const balances = liveBalances().state.value!;
  expect(sorted(balances.customers)).toEqual(sorted(full.balances.customers));
  expect(sorted(balances.outstanding)).toEqual(sorted(full.balances.outstanding));
  expect(balances.totalOwed).toBe(full.balances.totalOwed);
  expect(sorted(liveStockLevels().state.value!)).toEqual(sorted(full.stock));
  expect(sorted(liveSupplierBalances().state.value!)).toEqual(sorted(full.suppliers));
  expect(liveView("useSales").state.value!.map((r) => r.id)).toEqual(full.sales.map((r) => r.id));
  expect(liveView("usePayments").state.value!.map((r) => r.id)).toEqual(full.payments.map((r) => r.id));
}

describe("derived figures kept up to date", () => {
  it.each([1, 2, 3, 4, 5, 6])("equal the full computation after every change of seeded shop %i", async (seed) => {
    const rng = random(seed);
    const customers = Array.from({ length: 6 }, (_, i) => `c${i}`);
    const suppliers = ["s1", "s2"];
    const products = ["p1", "p2", "p3"];
    const sales = Array.from({ length: 40 }, () => makeSale(rng, customers));
    const db = currentDb();
    await db.sales.bulkPut(sales);
    await db.payments.bulkPut(Array.from({ length: 50 }, () => makePayment(rng, customers, sales, suppliers)));
    await db.returns.bulkPut(Array.from({ length: 6 }, () => makeReturn(rng, sales)));
    await db.stock_movements.bulkPut(Array.from({ length: 30 }, () => makeMovement(rng, products)));
    await db.purchases.bulkPut(Array.from({ length: 8 }, () => makePurchase(rng, suppliers)));
    await Promise.all([loaded(liveBalances()), loaded(liveStockLevels()), loaded(liveSupplierBalances())]);
    await expectEqualToFull();

    for (let step = 0; step < 40; step++) {
      const live = await db.sales.toArray();
      const what = rng.int(9);
      if (what === 0) {
        const sale = makeSale(rng, customers);
        live.push(sale);
        // A sale with its payment and movements in one transaction, as the till saves it.
        await db.transaction("rw", [db.sales, db.payments, db.stock_movements], async () => {
          await db.sales.put(sale);
          await db.payments.put({ ...makePayment(rng, customers, [sale], suppliers), deleted_at: null });
          await db.stock_movements.put(makeMovement(rng, products));
        });
      } else if (what === 1) await db.payments.put(makePayment(rng, customers, live, suppliers));
      else if (what === 2) await db.returns.put(makeReturn(rng, live));
      else if (what === 3) {
        // A record cancelled, or edited to another customer.
        const sale = rng.pick(live);
        await db.sales.put({ ...sale, deleted_at: rng.next() < 0.5 ? 1 : null, customer_id: rng.pick([null, ...customers]) });
      } else if (what === 4) {
        const pay = rng.pick(await db.payments.toArray());
        await db.payments.put({ ...pay, deleted_at: pay.deleted_at == null ? 1 : null });
      } else if (what === 5) await db.stock_movements.bulkPut(Array.from({ length: 3 }, () => makeMovement(rng, products)));
      else if (what === 6) await db.purchases.put(makePurchase(rng, suppliers));
      else if (what === 7) await db.payments.delete(rng.pick(await db.payments.toArray()).id);
      else {
        // A pulled page: many rows of several customers at once.
        const page = Array.from({ length: 120 }, () => makeSale(rng, customers));
        await db.sales.bulkPut(page);
        await db.payments.bulkPut(Array.from({ length: 80 }, () => makePayment(rng, customers, page, suppliers)));
      }
      await expectEqualToFull();
    }
  }, 60_000);

  it("follow every kind of write: update, modify, delete, clear", async () => {
    const db = currentDb();
    const row = (id: string, name: string) => ({ id, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name });
    await db.customers.bulkPut([row("a", "Baraka"), row("b", "Amina"), row("c", "Zawadi")]);
    const customers = liveView("useCustomers");
    await loaded(customers);
    const names = async () => {
      for (let i = 0; i < 50 && !liveStore().settled(); i++) await new Promise((r) => setTimeout(r, 10));
      liveStore().flush();
      for (let i = 0; i < 50 && !liveStore().settled(); i++) await new Promise((r) => setTimeout(r, 10));
      return customers.state.value!.map((c) => c.name);
    };
    await db.customers.update("a", { name: "Neema" });
    expect(await names()).toEqual(["Amina", "Neema", "Zawadi"]);
    await db.customers.where("name").startsWith("Z").modify({ deleted_at: 5 });
    expect(await names()).toEqual(["Amina", "Neema"]);
    await db.customers.delete("b");
    expect(await names()).toEqual(["Neema"]);
    await db.customers.clear();
    expect(await names()).toEqual([]);
  });

  it("follow another tab's change by reading only the rows it names", async () => {
    const db = currentDb();
    await db.customers.bulkPut([
      { id: "a", business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name: "Baraka" },
      { id: "b", business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name: "Amina" },
    ]);
    const customers = liveView("useCustomers");
    const suppliers = liveView("useSuppliers");
    await loaded(customers);
    await loaded(suppliers);
    expect(customers.state.value!.map((c) => c.name)).toEqual(["Amina", "Baraka"]);
    // Another tab's write: a plain connection without this page's layer, then its message.
    const other = new Dexie(db.name);
    await other.open();
    await other.table("customers").put({ id: "c", business_id: "b1", created_at: 2, updated_at: 2, deleted_at: null, name: "Chausiku" });
    await other.table("customers").put({ id: "a", business_id: "b1", created_at: 1, updated_at: 2, deleted_at: 2, name: "Baraka" });
    await other.table("suppliers").put({ id: "s", business_id: "b1", created_at: 2, updated_at: 2, deleted_at: null, name: "Unga Ltd" });
    other.close();
    const before = customers.state.value;
    // Two tables in one message (a sale names several), and one this page never read.
    hearOtherTabForTests({ db: db.name, tables: [["customers", ["c", "a"]], ["suppliers", ["s"]], ["expenses", ["x"]]] });
    for (let i = 0; i < 200 && customers.state.value === before; i++) await new Promise((r) => setTimeout(r, 5));
    expect(customers.state.value!.map((c) => c.name)).toEqual(["Amina", "Chausiku"]);
    expect(suppliers.state.value!.map((c) => c.name)).toEqual(["Unga Ltd"]);
  });

  it("redraw a burst of pages at a bounded rate and show a lone change at once", async () => {
    const sales = liveView("useSales");
    await loaded(sales);
    const store = liveStore();
    const db = currentDb();
    const rng = random(9);
    let told = 0;
    sales.subscribe(() => told++);
    const t0 = performance.now();
    for (let page = 0; page < 30; page++) await db.sales.bulkPut(Array.from({ length: 20 }, () => ({ ...makeSale(rng, ["c1"]), deleted_at: null })));
    const ms = performance.now() - t0;
    for (let i = 0; i < 1000 && sales.state.value!.length < 600; i++) await new Promise((r) => setTimeout(r, 10));
    expect(sales.state.value).toHaveLength(600);
    // At most one redraw per gap while the pages came in, plus the first and the last.
    expect(told).toBeLessThanOrEqual(Math.ceil(ms / 250) + 2);
    await new Promise((r) => setTimeout(r, 300));
    const flushes = store.flushes;
    await db.sales.put({ ...makeSale(rng, ["c1"]), deleted_at: null });
    for (let i = 0; i < 500 && sales.state.value!.length < 601; i++) await new Promise((r) => setTimeout(r, 10));
    expect(store.flushes).toBe(flushes + 1);
    expect(sales.state.value).toHaveLength(601);
  });

  it("redraw a pull's pages at a growing gap, and a sale saved meanwhile at the usual pace", async () => {
    const sales = liveView("useSales");
    await loaded(sales);
    const store = liveStore();
    const db = currentDb();
    const rng = random(12);
    const burst = markedBurst(db);
    await burst.begin();
    // The page's clock, so that a busy machine's slow writes are not taken for a pause in the
    // pull (the database itself goes on working between the clock's steps).
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "performance"] });
    try {
      const flushes = store.flushes;
      let page = 0;
      for (; page < 125; page++) {
        await db.sales.bulkPut(Array.from({ length: 20 }, () => ({ ...makeSale(rng, ["c1"]), deleted_at: null })));
        await vi.advanceTimersByTimeAsync(20);
      }
      // A sale saved with its outbox row, while the pull's next redraw is still far off.
      const sale = { ...makeSale(rng, ["c1"]), deleted_at: null };
      await db.transaction("rw", [db.sales, db.outbox], async () => {
        await db.sales.put(sale);
        await db.outbox.add({ table: "sales", record_id: sale.id, at: Date.now() });
      });
      await vi.advanceTimersByTimeAsync(FLUSH_GAP_MS + 100);
      expect(sales.state.value!.some((r) => r.id === sale.id)).toBe(true);
      await vi.advanceTimersByTimeAsync(BURST_GAP_MAX_MS);
      expect(sales.state.value).toHaveLength(page * 20 + 1);
      // Over 2.5 s of pages, gaps of 250, 500, 1000 and 2000 ms, where a fixed gap would have
      // drawn ten times.
      expect(store.flushes - flushes).toBeLessThanOrEqual(5);
    } finally {
      vi.useRealTimers();
      burst.end();
    }
  });

  it("keep changes from the screens while held, and show them all once released", async () => {
    const sales = liveView("useSales");
    await loaded(sales);
    const store = liveStore();
    const db = currentDb();
    const rng = random(4);
    sales.subscribe(() => {});
    await new Promise((r) => setTimeout(r, 300));
    const release = store.hold();
    const again = store.hold();
    await db.sales.put({ ...makeSale(rng, ["c1"]), deleted_at: null });
    await db.sales.put({ ...makeSale(rng, ["c1"]), deleted_at: null });
    await new Promise((r) => setTimeout(r, 300));
    expect(sales.state.value).toHaveLength(0);
    expect(store.settled()).toBe(false);
    release();
    release();
    await new Promise((r) => setTimeout(r, 300));
    expect(sales.state.value).toHaveLength(0);
    again();
    for (let i = 0; i < 100 && sales.state.value!.length < 2; i++) await new Promise((r) => setTimeout(r, 10));
    expect(sales.state.value).toHaveLength(2);
  });
});
