import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { currentDb, setMeta, type SyncRecord } from "../../data/db";
import { CHANGE_MARK_PREFIX } from "../../data/live-changes";
import { keepFiguresNow, livePeriodRows, liveStockLevels, resetLiveQueriesForTests } from "../../data/live";
import { liveStore, type LiveValue } from "../../data/live-tables";
import { resetDataForTests } from "../../data/testing/reset";
import { baseFields, putRecord, writeContext } from "../../data/writer";
import { dueReminders } from "../insights/reminders";
import { customerBalances, dueBuckets, giftCardLineName, stockLevels } from "../money";
import { liveBalances, readKeptFiguresEarly } from "./index";

beforeEach(async () => {
  resetLiveQueriesForTests();
  await resetDataForTests();
  await setMeta("business_id", "b1");
});
afterEach(() => resetLiveQueriesForTests());

async function first<T>(value: LiveValue<T>): Promise<{ value: T; kept: boolean }> {
  value.subscribe(() => {});
  await until(() => value.state.value !== undefined);
  return { value: value.state.value!, kept: value.kept };
}

/** Waits, for at most 20 s, until `done` answers true. */
async function until(done: () => boolean, stepMs = 2): Promise<void> {
  for (const end = Date.now() + 20_000; !done() && Date.now() < end; ) await new Promise((r) => setTimeout(r, stepMs));
}

/** The balances and stock levels worked out, and kept on the device. */
async function figuresKept(): Promise<void> {
  await first(liveBalances());
  await first(liveStockLevels());
  await settled();
  expect(await keepFiguresNow()).toBe(true);
}

async function settled() {
  await until(() => liveStore().settled(), 5);
  liveStore().flush();
}

async function sell(customer: string | null, total: number, paid: number) {
  const ctx = await writeContext();
  const sale = { ...baseFields(ctx), kind: "sale", status: "open", customer_id: customer, items: [], total, sold_at: ctx.now };
  await putRecord("sales", sale);
  if (paid) await putRecord("payments", { ...baseFields(ctx), direction: "in", customer_id: customer, sale_id: sale.id, amount: paid, paid_at: ctx.now });
  await putRecord("stock_movements", { ...baseFields(ctx), product_id: "p1", qty: -1, reason: "sale", ref_id: sale.id });
}

async function full() {
  const live = async (t: "sales" | "payments" | "returns" | "stock_movements") => (await currentDb().syncTable(t).toArray()).filter((r: SyncRecord) => r.deleted_at == null);
  const sorted = <V>(m: Map<string, V>) => [...m].sort(([a], [b]) => (a < b ? -1 : 1));
  const b = customerBalances((await live("sales")) as never, (await live("payments")) as never, (await live("returns")) as never);
  return { customers: sorted(b.customers), outstanding: sorted(b.outstanding), totalOwed: b.totalOwed, stock: sorted(stockLevels((await live("stock_movements")) as never)) };
}

function shown() {
  const sorted = <V>(m: ReadonlyMap<string, V>) => [...m].sort(([a], [b]) => (a < b ? -1 : 1));
  const b = liveBalances().state.value!;
  return { customers: sorted(b.customers), outstanding: sorted(b.outstanding), totalOwed: b.totalOwed, stock: sorted(liveStockLevels().state.value!) };
}

/** Keeps the stores busy with a write for a while, straight on IndexedDB. */
function holdTables(stores: string[], ms: number): Promise<void> {
  const tx = currentDb().backendDB().transaction(stores, "readwrite");
  const end = Date.now() + ms;
  const again = () => {
    if (Date.now() < end) tx.objectStore(stores[0]).get("none").onsuccess = again;
  };
  again();
  return new Promise((resolve) => (tx.oncomplete = () => resolve()));
}

const marks = async () => (await currentDb().meta.where("key").startsWith(CHANGE_MARK_PREFIX).count());

describe("figures kept between starts", () => {
  it("start from the kept figures while nothing changed since, then follow changes as before", async () => {
    await sell("c1", 500, 200);
    await sell(null, 300, 100);
    await first(liveBalances());
    await first(liveStockLevels());
    expect(await marks()).toBeGreaterThan(0);
    await settled();
    expect(await keepFiguresNow()).toBe(true);
    expect(await marks()).toBe(0);

    // The next start: the figures come from the device, before the tables have been read
    // (held back here by another connection's long write on them, as a big table would be).
    resetLiveQueriesForTests();
    const held = holdTables(["sales", "payments", "returns", "stock_movements"], 400);
    const balances = await first(liveBalances());
    const stock = await first(liveStockLevels());
    expect({ balances: balances.kept, stock: stock.kept }).toEqual({ balances: true, stock: true });
    await held;
    expect(shown()).toEqual(await full());
    await settled();
    expect(liveBalances().kept).toBe(false);
    await sell("c1", 100, 0);
    await settled();
    expect(shown()).toEqual(await full());
  });

  it("keep an older debt owed and overdue when the customer buys a gift card for cash, as it comes in and from one start to the next", async () => {
    const ctx = await writeContext();
    const day = 86_400_000;
    const debt = { ...baseFields(ctx), kind: "sale", status: "open", customer_id: "c1", items: [], total: 600, sold_at: ctx.now - 5 * day, due_date: ctx.now - day };
    await putRecord("sales", debt);
    await first(liveBalances());
    // The card sold as the gift-card page sells it: its one line and its payment in cash.
    const line = { product_id: null, name: giftCardLineName("K7M3QX9D"), unit: "", factor: 1, qty: 1, price: 1000, line_total: 1000 };
    const cardSale = { ...baseFields(ctx), kind: "sale", status: "open", customer_id: "c1", items: [line], total: 1000, sold_at: ctx.now, due_date: null };
    await putRecord("sales", cardSale);
    await putRecord("payments", { ...baseFields(ctx), direction: "in", customer_id: "c1", sale_id: cardSale.id, amount: 1000, method: "cash", paid_at: ctx.now });
    await settled();
    const owedNow = () => {
      const b = liveBalances().state.value!;
      const sales = [debt, cardSale];
      return {
        outstanding: Object.fromEntries(b.outstanding),
        overdue: dueBuckets(sales, b.outstanding, ctx.now).overdue,
        reminded: dueReminders([{ id: "c1", name: "Achieng" }], sales, b.outstanding, b.customers, [], [0, 3, 7], ctx.now).map((r) => [r.customer.id, r.balance]),
      };
    };
    const expected = { outstanding: { [debt.id]: 600 }, overdue: 600, reminded: [["c1", 600]] };
    expect(owedNow()).toEqual(expected);
    await first(liveStockLevels());
    expect(shown()).toEqual(await full());

    await settled();
    expect(await keepFiguresNow()).toBe(true);
    // The next start shows the kept figures while the tables are still being read.
    resetLiveQueriesForTests();
    const held = holdTables(["sales", "payments", "returns", "stock_movements"], 400);
    expect((await first(liveBalances())).kept).toBe(true);
    expect(owedNow()).toEqual(expected);
    await held;
  });

  it("are read at the gate without reading a table, and the first screen to ask has them", async () => {
    await sell("c1", 500, 200);
    await figuresKept();

    resetLiveQueriesForTests();
    readKeptFiguresEarly();
    await until(() => liveBalances().hasValue() && liveStockLevels().hasValue());
    const history = ["sales", "payments", "returns", "stock_movements"] as const;
    expect(history.filter((t) => liveStore().table(t).loading || liveStore().table(t).ready)).toEqual([]);
    expect({ balances: liveBalances().kept, stock: liveStockLevels().kept }).toEqual({ balances: true, stock: true });
    expect((await first(liveBalances())).kept).toBe(true);
    await settled();
    expect(shown()).toEqual(await full());
  });

  it("keep today's payments, returns and movements beside them, which the next start has before their tables are read", async () => {
    const ctx = await writeContext();
    const day = 86_400_000;
    await sell("c1", 500, 200);
    await putRecord("payments", { ...baseFields(ctx), direction: "in", customer_id: "c1", amount: 50, paid_at: ctx.now - 2 * day });
    await putRecord("returns", { ...baseFields(ctx), sale_id: "s", total: 10, items: [], returned_at: ctx.now });
    const midnight = new Date(ctx.now).setHours(0, 0, 0, 0);
    const today = (t: "payments" | "returns" | "stock_movements") => livePeriodRows(t, midnight, Infinity);
    const ids = (rows: SyncRecord[] | undefined) => rows?.map((r) => r.id).sort();
    const fromTable = async (t: "payments" | "returns" | "stock_movements", field: string) =>
      (await currentDb().syncTable(t).toArray()).filter((r) => r.deleted_at == null && (r[field] as number) >= midnight).map((r) => r.id).sort();
    const expected = async () => ({ p: await fromTable("payments", "paid_at"), r: await fromTable("returns", "returned_at"), m: await fromTable("stock_movements", "moved_at") });
    const shownToday = () => ({ p: ids(today("payments").state.value), r: ids(today("returns").state.value), m: ids(today("stock_movements").state.value) });

    // A start reads the tables for another reader (the balances); the day's rows come with them.
    readKeptFiguresEarly();
    await first(liveBalances());
    await first(liveStockLevels());
    await settled();
    expect(shownToday()).toEqual(await expected());
    expect(await keepFiguresNow()).toBe(true);

    resetLiveQueriesForTests();
    const held = holdTables(["sales", "payments", "returns", "stock_movements"], 400);
    readKeptFiguresEarly();
    await until(() => today("payments").hasValue());
    expect(shownToday()).toEqual(await expected());
    expect(["payments", "returns", "stock_movements"].filter((t) => liveStore().table(t as never).ready)).toEqual([]);
    await held;
    // A payment of today, heard while the tables are still unread.
    await putRecord("payments", { ...baseFields(await writeContext()), direction: "in", customer_id: null, amount: 5, paid_at: Date.now() });
    await settled();
    expect(shownToday()).toEqual(await expected());
  });

  it("are worked out from the tables when a change came after the start and before the tables were read", async () => {
    await sell("c1", 500, 200);
    await figuresKept();

    // The till sells before any screen asks for the balances: the tables read later hold the sale.
    resetLiveQueriesForTests();
    readKeptFiguresEarly();
    await until(() => liveBalances().hasValue() && liveStockLevels().hasValue());
    expect({ balances: liveBalances().kept, stock: liveStockLevels().kept }).toEqual({ balances: true, stock: true });
    await sell("c1", 70, 0);
    await first(liveBalances());
    await first(liveStockLevels());
    await settled();
    expect(shown()).toEqual(await full());
    // And what is kept next is right too.
    expect(await keepFiguresNow()).toBe(true);
    resetLiveQueriesForTests();
    readKeptFiguresEarly();
    await until(() => liveBalances().hasValue());
    expect(liveBalances().kept).toBe(true);
    expect(shown()).toEqual(await full());
  });

  it("are not used once a change happened after they were kept, nor kept past a change not taken in", async () => {
    await sell("c1", 500, 200);
    await figuresKept();
    // A sale saved after the figures were kept, and the page gone before keeping them again.
    await sell("c1", 80, 0);
    resetLiveQueriesForTests();
    const balances = await first(liveBalances());
    expect(balances.kept).toBe(false);
    await first(liveStockLevels());
    expect(shown()).toEqual(await full());

    // A change the page has not heard (another tab's mark) keeps the figures from being kept.
    await settled();
    await currentDb().meta.put({ key: `${CHANGE_MARK_PREFIX}elsewhere`, value: 1 });
    expect(await keepFiguresNow()).toBe(false);
  });
});
