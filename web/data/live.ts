import Dexie, { liveQuery, type Subscription } from "dexie";
import { useCallback, useSyncExternalStore } from "react";
import { useAccountUserId } from "./account-hook";
import { startOfDay } from "./basics/days";
import { currentBusiness, type Business } from "./business";
import { currentDb, DEVICE_USER_KEY, getMeta, type SyncRecord, type SyncTable } from "./db";
import { CustomerRecordsValue, NO_RECORDS, type CustomerRecords } from "./live-customer";
import { StockLevelsValue, type StockLevels } from "./live-derived";
import { FigureKeeper, type FigureName } from "./live-persist";
import { LiveValue, RangeRows, View, liveStore, resetLiveStoreForTests, type LiveStore, type Order } from "./live-tables";
import { mayDo, type Right, type Role } from "./rights";

export { useLiveQuery } from "dexie-react-hooks";

// ---------------------------------------------------------------------------------------------
// Shared live queries: one entry per name for the life of the page, so that every screen that
// shows the same thing shares one database query, and a screen opened later gets the current
// value at its first render.

interface QueryState<T> {
  value: T | undefined;
  failed: boolean;
  error: unknown;
}

interface Entry<T> {
  name: string;
  state: QueryState<T>;
  listeners: Set<() => void>;
  subscription: Subscription | null;
  query: () => Promise<T> | T;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const entries = new Map<string, Entry<any>>();

function entryFor<T>(name: string, query: () => Promise<T> | T): Entry<T> {
  let entry = entries.get(name) as Entry<T> | undefined;
  if (!entry) {
    entry = { name, state: { value: undefined, failed: false, error: undefined }, listeners: new Set(), subscription: null, query };
    entries.set(name, entry);
  }
  return entry;
}

function tell(entry: Entry<unknown>): void {
  for (const listener of [...entry.listeners]) listener();
}

function start<T>(entry: Entry<T>): void {
  // Dexie re-runs the query after a committed transaction that changed what it read.
  entry.subscription = liveQuery(entry.query).subscribe({
    next: (value) => {
      entry.state = { value, failed: false, error: undefined };
      tell(entry as Entry<unknown>);
    },
    error: (error) => {
      entry.state = { value: entry.state.value, failed: true, error };
      tell(entry as Entry<unknown>);
      retryAfterNextChange(entry);
    },
  });
}

// A query that failed before it ever read anything would never be re-run by Dexie; run it
// again after the next change to any store instead.
function retryAfterNextChange<T>(entry: Entry<T>): void {
  entry.subscription?.unsubscribe();
  const retry = () => {
    Dexie.on.storagemutated.unsubscribe(retry);
    pendingRetries.delete(retry);
    if (entries.get(entry.name) === entry) start(entry);
  };
  pendingRetries.add(retry);
  Dexie.on.storagemutated.subscribe(retry);
}

const pendingRetries = new Set<() => void>();

function subscribeEntry<T>(entry: Entry<T>, listener: () => void): () => void {
  entry.listeners.add(listener);
  if (!entry.subscription) start(entry);
  return () => {
    entry.listeners.delete(listener);
  };
}

/** The shared query's latest value (undefined while loading); a stored failure is thrown. */
export function useCachedQuery<T>(name: string, query: () => Promise<T> | T): T | undefined {
  const entry = entryFor(name, query);
  const subscribe = useCallback((listener: () => void) => subscribeEntry(entry, listener), [entry]);
  const getState = useCallback(() => entry.state, [entry]);
  const state = useSyncExternalStore(subscribe, getState, getState);
  if (state.failed) throw state.error;
  return state.value;
}

/** Ends every shared query; for tests, which reset the database between cases. */
export function resetLiveQueriesForTests(): void {
  for (const entry of entries.values()) entry.subscription?.unsubscribe();
  entries.clear();
  for (const retry of pendingRetries) Dexie.on.storagemutated.unsubscribe(retry);
  pendingRetries.clear();
  resetLiveStoreForTests();
}

// ---------------------------------------------------------------------------------------------
// Named queries

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

function text(v: unknown): string {
  return typeof v === "string" ? v : v == null ? "" : String(v);
}

function num(v: unknown): number {
  return typeof v === "number" && Number.isFinite(v) ? v : 0;
}

const byName = (a: SyncRecord, b: SyncRecord) => collator.compare(text(a.name), text(b.name));
const newestFirst = (field: string) => (a: SyncRecord, b: SyncRecord) => num(b[field]) - num(a[field]);
const oldestFirst = (field: string) => (a: SyncRecord, b: SyncRecord) => num(a[field]) - num(b[field]);

const isLive = (r: SyncRecord) => r.deleted_at == null;
const isDeleted = (r: SyncRecord) => r.deleted_at != null;

type Table = "customers" | "suppliers" | "products" | "sales" | "payments" | "returns" | "purchases" | "stock_movements" | "expenses" | "cash_ups" | "reminder_log" | "deliveries" | "appointments" | "production_runs" | "mpesa_inbox" | "etims_invoices" | "activity_log" | "gift_cards" | "layaways";

// The named lists are views of the shared live tables (web/data/live-tables.ts): each table is
// read once per page, and a save or a pulled page reaches them as the rows it changed.
const views: Record<string, [Table, (r: SyncRecord) => boolean, Order?]> = {
  useCustomers: ["customers", isLive, byName],
  useSuppliers: ["suppliers", isLive, byName],
  useProducts: ["products", isLive, byName],
  useSales: ["sales", isLive, newestFirst("sold_at")],
  useOverReturnedSales: ["sales", (r) => isLive(r) && Number(r.returned_over) > 0, newestFirst("sold_at")],
  useSerialsTwiceSales: ["sales", (r) => isLive(r) && Array.isArray(r.serials_twice) && r.serials_twice.length > 0, newestFirst("sold_at")],
  usePayments: ["payments", isLive, newestFirst("paid_at")],
  useCancelledPayments: ["payments", isDeleted, newestFirst("paid_at")],
  useGiftCardPayments: ["payments", (r) => isLive(r) && r.gift_card_id != null && r.gift_card_id !== "", newestFirst("paid_at")],
  useReturns: ["returns", isLive, newestFirst("returned_at")],
  useUndoneReturns: ["returns", isDeleted, newestFirst("returned_at")],
  usePurchases: ["purchases", isLive, newestFirst("purchased_at")],
  useMovements: ["stock_movements", isLive],
  useExpenses: ["expenses", isLive, newestFirst("spent_at")],
  useCashUps: ["cash_ups", isLive, (a, b) => num(b.day) - num(a.day) || collator.compare(text(a.person), text(b.person))],
  useReminderLog: ["reminder_log", isLive],
  useDeliveries: ["deliveries", isLive, (a, b) => num(a.due_at) - num(b.due_at) || num(a.created_at) - num(b.created_at)],
  useAppointments: ["appointments", isLive, oldestFirst("starts_at")],
  useProductionRuns: ["production_runs", isLive, newestFirst("made_at")],
  useMpesaInbox: ["mpesa_inbox", isLive, newestFirst("paid_at")],
  etimsInvoices: ["etims_invoices", isLive],
  useActivityLog: ["activity_log", isLive, newestFirst("at")],
  useGiftCards: ["gift_cards", isLive, newestFirst("issued_at")],
  useLayaways: ["layaways", isLive, newestFirst("made_at")],
};

/** The shared view of that name in the current shop's live data. */
export function liveView(name: keyof typeof views): View {
  return liveStore().value(name, (store) => {
    const [table, keep, order] = views[name];
    return new View(store, table, keep, order);
  });
}

/** Keeps live changes from the screens until the answer is called (a save being shown first). */
export function holdLiveChanges(): () => void {
  return liveStore().hold();
}

/** A shared live value as a screen reads it (undefined while loading); a failure is thrown. */
export function useLive<T>(value: LiveValue<T>): T | undefined {
  const subscribe = useCallback((listener: () => void) => value.subscribe(listener), [value]);
  const getState = useCallback(() => value.state, [value]);
  const state = useSyncExternalStore(subscribe, getState, getState);
  if (state.failed) throw state.error;
  return state.value;
}

const useView = (name: keyof typeof views) => useLive(liveView(name));

export const useCustomers = () => useView("useCustomers");
export const useSuppliers = () => useView("useSuppliers");
export const useProducts = () => useView("useProducts");
export const useSales = () => useView("useSales");
/** The sales the backend marked as returned past what they sold, newest first. */
export const useOverReturnedSales = () => useView("useOverReturnedSales");
/** The sales the backend marked with serial numbers that another standing sale also sold, newest first. */
export const useSerialsTwiceSales = () => useView("useSerialsTwiceSales");
export const usePayments = () => useView("usePayments");
export const useCancelledPayments = () => useView("useCancelledPayments");
/** The live payments that name a gift card: all a card's balance needs, without following every payment. */
export const useGiftCardPayments = () => useView("useGiftCardPayments");
export const useReturns = () => useView("useReturns");
export const useUndoneReturns = () => useView("useUndoneReturns");
export const usePurchases = () => useView("usePurchases");
export const useMovements = () => useView("useMovements");
export const useExpenses = () => useView("useExpenses");
export const useCashUps = () => useView("useCashUps");
export const useReminderLog = () => useView("useReminderLog");
export const useDeliveries = () => useView("useDeliveries");
export const useAppointments = () => useView("useAppointments");
export const useProductionRuns = () => useView("useProductionRuns");
export const useMpesaInbox = () => useView("useMpesaInbox");
export const useActivityLog = () => useView("useActivityLog");
export const useGiftCards = () => useView("useGiftCards");
export const useLayaways = () => useView("useLayaways");

/** The date each history table's period is read by. */
const periodFields = { sales: "sold_at", payments: "paid_at", returns: "returned_at", stock_movements: "moved_at", expenses: "spent_at" } as const;

export type PeriodTable = keyof typeof periodFields;

/** The day's rows of the tables with no index by date, kept on the device between starts. */
const keptToday: Partial<Record<PeriodTable, FigureName>> = { payments: "todayPayments", returns: "todayReturns", stock_movements: "todayMovements" };
const heldToday = new WeakMap<LiveStore, Map<PeriodTable, RangeRows>>();

/** The shared live rows of a table dated in [from, to) (`to` may be Infinity). */
export function livePeriodRows(table: PeriodTable, from: number, to: number): RangeRows {
  return liveStore().value(`period:${table}:${from}:${to}`, (store) => {
    const range = new RangeRows(store, table, periodFields[table], from, to);
    const name = keptToday[table];
    if (name && to === Infinity && from === startOfDay(Date.now())) {
      // The day's rows of a table a day's figures cannot read by date: followed from the start
      // (taken from the whole table when another reader has it read) and kept with the
      // figures, so that the next start has them without reading the table.
      let held = heldToday.get(store);
      if (!held) heldToday.set(store, (held = new Map()));
      const before = held.get(table);
      if (before) before.held = false;
      held.set(table, range);
      range.held = true;
      keptFigure(store, name, range);
      store.follow(range);
    }
    return range;
  });
}

/** Starts following (and keeping between starts) the rows today's figures need from tables without an index by date. */
export function followToday(): void {
  const today = startOfDay(Date.now());
  for (const table of Object.keys(keptToday) as PeriodTable[]) livePeriodRows(table, today, Infinity);
  liveSalesWithDueDate();
}

function liveSalesWithDueDate(): RangeRows {
  return liveStore().value("salesWithDueDate", (store) => {
    const range = new RangeRows(store, "sales", "due_date", -Infinity, Infinity);
    range.held = true;
    keptFigure(store, "dueSales", range);
    store.follow(range);
    return range;
  });
}

const NOT_READ = () => () => {};
const NOTHING = () => undefined;

function useRange(value: RangeRows, on: boolean): SyncRecord[] | undefined {
  const subscribe = useCallback((listener: () => void) => value.subscribe(listener), [value]);
  const getState = useCallback(() => value.state, [value]);
  const state = useSyncExternalStore(on ? subscribe : NOT_READ, on ? getState : NOTHING, on ? getState : NOTHING);
  if (state?.failed) throw state.error;
  return state?.value;
}

/**
 * A table's live records dated in [from, to), unsorted; undefined while loading, and while `on`
 * is false (nothing is read then).
 */
export function usePeriodRows(table: PeriodTable, from: number, to: number, on = true): SyncRecord[] | undefined {
  return useRange(livePeriodRows(table, from, to), on);
}

/** The live sales that have a due date, unsorted; as `usePeriodRows`. */
export function useSalesWithDueDate(on = true): SyncRecord[] | undefined {
  return useRange(liveSalesWithDueDate(), on);
}

/** Sale id → the live tax invoice of that sale (the later one by id when a sale has two). */
class EtimsBySale extends LiveValue<Map<string, SyncRecord>> {
  readonly tables: SyncTable[] = ["etims_invoices"];
  constructor(
    store: LiveStore,
    private readonly list: View,
  ) {
    super(store);
    this.inputs.push(list);
  }
  protected build(): Map<string, SyncRecord> {
    const map = new Map<string, SyncRecord>();
    for (const r of this.list.state.value!) if (typeof r.sale_id === "string") map.set(r.sale_id, r);
    return map;
  }
  protected update(): Map<string, SyncRecord> {
    return this.build();
  }
}

export const useEtimsInvoices = () => useLive(liveStore().value("useEtimsInvoices", (store) => new EtimsBySale(store, liveView("etimsInvoices"))));

/** One customer's sales, payments (cancelled ones too) and returns; undefined while loading. */
export function useCustomerRecords(customerId: string): CustomerRecords | undefined {
  const all = useLive(
    liveStore().value("useCustomerRecords", (store) => new CustomerRecordsValue(store, liveView("useSales"), liveView("usePayments"), liveView("useReturns"))),
  );
  return all === undefined ? undefined : (all.get(customerId) ?? NO_RECORDS);
}

async function businessOrNull(): Promise<Business | null> {
  return (await currentBusiness()) ?? null;
}

async function roleOnDevice(): Promise<Role> {
  return (await getMeta("role")) === "helper" ? "helper" : "owner";
}

async function userNameOnDevice(): Promise<string> {
  const v = await getMeta("user_name");
  return typeof v === "string" ? v : "";
}

export const useBusiness = () => useCachedQuery("useBusiness", businessOrNull);
/** The person's role on this device; undefined while loading. */
export const useRole = () => useCachedQuery("useRole", roleOnDevice);
export const useUserName = () => useCachedQuery("useUserName", userNameOnDevice);
/** The count of changes waiting to be pushed. */
export const useOutboxCount = () => useCachedQuery("useOutboxCount", () => currentDb().outbox.count());

export function useMeta<T = unknown>(key: string): T | null | undefined {
  return useCachedQuery(`meta:${key}`, async () => ((await getMeta<T>(key)) ?? null) as T | null);
}

// ---------------------------------------------------------------------------------------------
// Derived figures: shared by every screen, brought up to date for the records that changed.
// The stock levels are here; the balances, which follow the money rules, are in
// web/lib/figures.

// Figures kept on the device between starts (web/data/live-persist.ts).
const keepers = new WeakMap<LiveStore, FigureKeeper>();

/** The figure of that name, started from what the device kept of it and kept again after changes. */
export function keptFigure<V extends LiveValue<unknown>>(store: LiveStore, name: FigureName, value: V): V {
  let keeper = keepers.get(store);
  if (!keeper) {
    const made = new FigureKeeper(store);
    keeper = made;
    keepers.set(store, made);
    store.onClose(() => made.close());
  }
  keeper.add(name, value);
  return value;
}

/** Keeps the current figures on the device now (they are kept a few seconds after changes anyway). */
export function keepFiguresNow(): Promise<boolean> {
  return keepers.get(liveStore())?.keepNow() ?? Promise.resolve(false);
}

export function liveStockLevels(): StockLevelsValue {
  return liveStore().value("useStockLevels", (store) => keptFigure(store, "stock", new StockLevelsValue(store, liveView("useMovements"))));
}

/**
 * At an application page's start, as soon as this module is in: the business (which the gate
 * waits for), rather than when the gate's larger code has come and run. In the desktop view
 * that brought the business in 100-150 ms sooner.
 */
export function readBusinessAtPageStart(): void {
  const entry = entryFor("useBusiness", businessOrNull);
  if (!entry.subscription) start(entry);
}

export function useStockLevels(): StockLevels | undefined {
  return useLive(liveStockLevels());
}

// ---------------------------------------------------------------------------------------------
// Rights and connectivity

/**
 * The user whose rights apply on this device: the one kept with the role (so that they hold
 * offline, when the session cannot be read), else the session's.
 */
export function useRightsUserId(): string | null {
  const session = useAccountUserId();
  const kept = useMeta<string>(DEVICE_USER_KEY);
  return typeof kept === "string" && kept ? kept : session;
}

/** Whether the person on this device may use a right (false while the role loads). */
export function useMayDo(right: Right): boolean {
  const role = useRole();
  const business = useBusiness();
  const userId = useRightsUserId();
  return mayDo(role, business, userId, right);
}

function onlineNow(): boolean {
  const nav = (globalThis as { navigator?: Navigator }).navigator;
  return typeof nav?.onLine === "boolean" ? nav.onLine : true;
}

function subscribeOnline(listener: () => void): () => void {
  const target = (globalThis as { window?: Window }).window;
  if (!target?.addEventListener) return () => {};
  target.addEventListener("online", listener);
  target.addEventListener("offline", listener);
  return () => {
    target.removeEventListener("online", listener);
    target.removeEventListener("offline", listener);
  };
}

export function useOnline(): boolean {
  return useSyncExternalStore(subscribeOnline, onlineNow, () => true);
}
