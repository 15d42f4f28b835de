import Dexie, { liveQuery, type Subscription } from "dexie";
import { useCallback, useSyncExternalStore } from "react";
import { customerBalances, stockLevels, supplierBalances } from "../lib/money";
import { useAccountUserId } from "./account-hook";
import { currentBusiness, type Business } from "./business";
import { currentDb, getMeta, type SyncRecord } from "./db";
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
  derivedMemos.forEach((reset) => reset());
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

type Table = "customers" | "suppliers" | "products" | "sales" | "payments" | "returns" | "purchases" | "stock_movements" | "expenses" | "cash_ups" | "reminder_log" | "deliveries" | "appointments" | "production_runs" | "mpesa_inbox" | "etims_invoices";

function rows(table: Table, keep: (r: SyncRecord) => boolean, order?: (a: SyncRecord, b: SyncRecord) => number) {
  return async (): Promise<SyncRecord[]> => {
    const list = (await currentDb().syncTable(table).toArray()).filter(keep);
    return order ? list.sort(order) : list;
  };
}

const queries = {
  customers: rows("customers", isLive, byName),
  suppliers: rows("suppliers", isLive, byName),
  products: rows("products", isLive, byName),
  sales: rows("sales", isLive, newestFirst("sold_at")),
  payments: rows("payments", isLive, newestFirst("paid_at")),
  cancelledPayments: rows("payments", isDeleted, newestFirst("paid_at")),
  returns: rows("returns", isLive, newestFirst("returned_at")),
  undoneReturns: rows("returns", isDeleted, newestFirst("returned_at")),
  purchases: rows("purchases", isLive, newestFirst("purchased_at")),
  movements: rows("stock_movements", isLive),
  expenses: rows("expenses", isLive, newestFirst("spent_at")),
  cashUps: rows("cash_ups", isLive, (a, b) => num(b.day) - num(a.day) || collator.compare(text(a.person), text(b.person))),
  reminderLog: rows("reminder_log", isLive),
  deliveries: rows("deliveries", isLive, (a, b) => num(a.due_at) - num(b.due_at) || num(a.created_at) - num(b.created_at)),
  appointments: rows("appointments", isLive, oldestFirst("starts_at")),
  productionRuns: rows("production_runs", isLive, newestFirst("made_at")),
  mpesaInbox: rows("mpesa_inbox", isLive, newestFirst("paid_at")),
};

export const useCustomers = () => useCachedQuery("useCustomers", queries.customers);
export const useSuppliers = () => useCachedQuery("useSuppliers", queries.suppliers);
export const useProducts = () => useCachedQuery("useProducts", queries.products);
export const useSales = () => useCachedQuery("useSales", queries.sales);
export const usePayments = () => useCachedQuery("usePayments", queries.payments);
export const useCancelledPayments = () => useCachedQuery("useCancelledPayments", queries.cancelledPayments);
export const useReturns = () => useCachedQuery("useReturns", queries.returns);
export const useUndoneReturns = () => useCachedQuery("useUndoneReturns", queries.undoneReturns);
export const usePurchases = () => useCachedQuery("usePurchases", queries.purchases);
export const useMovements = () => useCachedQuery("useMovements", queries.movements);
export const useExpenses = () => useCachedQuery("useExpenses", queries.expenses);
export const useCashUps = () => useCachedQuery("useCashUps", queries.cashUps);
export const useReminderLog = () => useCachedQuery("useReminderLog", queries.reminderLog);
export const useDeliveries = () => useCachedQuery("useDeliveries", queries.deliveries);
export const useAppointments = () => useCachedQuery("useAppointments", queries.appointments);
export const useProductionRuns = () => useCachedQuery("useProductionRuns", queries.productionRuns);
export const useMpesaInbox = () => useCachedQuery("useMpesaInbox", queries.mpesaInbox);

async function etimsBySale(): Promise<Map<string, SyncRecord>> {
  const map = new Map<string, SyncRecord>();
  for (const r of await currentDb().etims_invoices.toArray()) if (isLive(r) && typeof r.sale_id === "string") map.set(r.sale_id, r);
  return map;
}

export const useEtimsInvoices = () => useCachedQuery("useEtimsInvoices", etimsBySale);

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
// Derived figures: shared by every screen, recomputed only when an input array changes.

const derivedMemos: (() => void)[] = [];

function derived<A extends unknown[], R>(compute: (...args: A) => R): (...args: A) => R {
  let last: A | null = null;
  let result: R;
  derivedMemos.push(() => {
    last = null;
  });
  return (...args: A) => {
    if (last && args.length === last.length && args.every((a, i) => a === last![i])) return result;
    result = compute(...args);
    last = args;
    return result;
  };
}

const stockOf = derived((movements: SyncRecord[]) => stockLevels(movements as never));
const balancesOf = derived((sales: SyncRecord[], payments: SyncRecord[], returns: SyncRecord[]) =>
  customerBalances(sales as never, payments as never, returns as never),
);
const supplierBalancesOf = derived((purchases: SyncRecord[], payments: SyncRecord[]) => supplierBalances(purchases as never, payments as never));

export function useStockLevels(): ReturnType<typeof stockLevels> | undefined {
  const movements = useMovements();
  return movements === undefined ? undefined : stockOf(movements);
}

export function useBalances(): ReturnType<typeof customerBalances> | undefined {
  const sales = useSales();
  const payments = usePayments();
  const returns = useReturns();
  if (sales === undefined || payments === undefined || returns === undefined) return undefined;
  return balancesOf(sales, payments, returns);
}

export function useSupplierBalances(): ReturnType<typeof supplierBalances> | undefined {
  const purchases = usePurchases();
  const payments = usePayments();
  if (purchases === undefined || payments === undefined) return undefined;
  return supplierBalancesOf(purchases, payments);
}

// ---------------------------------------------------------------------------------------------
// Rights and connectivity

/** Whether the person on this device may use a right (false while the role loads). */
export function useMayDo(right: Right): boolean {
  const role = useRole();
  const business = useBusiness();
  const userId = useAccountUserId();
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
