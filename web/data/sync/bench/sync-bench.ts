// A shop's first synchronisation into an empty device database, beside the floor: the same
// pages fetched by the same six workers from the same backend, without storing them.
import { createClient } from "@supabase/supabase-js";
import Dexie from "dexie";
import { ShopDatabase, syncTables, type SyncRecord, type SyncTable } from "../../db";
import { BalancesValue } from "../../../lib/figures/balances";
import { StockLevelsValue } from "../../live-derived";
import { LiveStore, View, type LiveValue } from "../../live-tables";
import { createRemote, type PageAfter, type Remote, type RemoteRow } from "../../remote/adapter";
import { PULL_PAGE, PULL_WORKERS, stripServerColumns } from "../pull";
import { syncDatabase } from "../sync";

interface BenchArgs {
  url: string;
  key: string;
  /** Also time a first sync while the screens' live data is open. */
  live: boolean;
  /** Also time the pages stored through Dexie alone and with relaxed bare puts (default true). */
  extras?: boolean;
  email: string;
  password: string;
  businessId: string;
}

type Pages = Map<SyncTable, RemoteRow[][]>;

/** Every page of every table, as a pull reads them, not stored. Answers the row count. */
async function fetchOnly(remote: Remote, businessId: string, keep?: Pages): Promise<number> {
  const queue: SyncTable[] = [...syncTables];
  let rows = 0;
  const worker = async () => {
    for (let table = queue.shift(); table; table = queue.shift()) {
      let after: PageAfter | null = null;
      for (;;) {
        const page = await remote.fetchPage(table, businessId, "1970-01-01T00:00:00Z", after, PULL_PAGE);
        rows += page.length;
        if (keep && page.length) keep.set(table, [...(keep.get(table) ?? []), page]);
        if (page.length < PULL_PAGE) break;
        const last = page[page.length - 1];
        after = { server_updated_at: last.server_updated_at, id: last.id };
      }
    }
  };
  await Promise.all(Array.from({ length: PULL_WORKERS }, worker));
  return rows;
}

// What the sale screen, the stock list and a customer list read: their lists and figures, kept
// by the shared live data of this database while the sync fills it. Each notification draws
// the first 40 rows of each list, as a windowed list would.
function openScreens(db: ShopDatabase): { stop: () => void; told: () => number; workMs: () => number } {
  const store = new LiveStore(db);
  const live = (r: SyncRecord) => r.deleted_at == null;
  const byName = (a: SyncRecord, b: SyncRecord) => String(a.name ?? "").localeCompare(String(b.name ?? ""));
  const newest = (f: string) => (a: SyncRecord, b: SyncRecord) => (b[f] ?? 0) - (a[f] ?? 0);
  const products = new View(store, "products", live, byName);
  const customers = new View(store, "customers", live, byName);
  const sales = new View(store, "sales", live, newest("sold_at"));
  const payments = new View(store, "payments", live, newest("paid_at"));
  const returns = new View(store, "returns", live, newest("returned_at"));
  const movements = new View(store, "stock_movements", live);
  const values: LiveValue<unknown>[] = [products, customers, sales, new StockLevelsValue(store, movements), new BalancesValue(store, sales, payments, returns)];
  let told = 0;
  let drawn = 0;
  const stops = values.map((v) =>
    v.subscribe(() => {
      told++;
      const value = v.state.value;
      if (Array.isArray(value)) for (const row of value.slice(0, 40)) drawn += String(row.name ?? row.number ?? "").length;
    }),
  );
  return {
    stop: () => {
      stops.forEach((s) => s());
      store.close();
      if (drawn < 0) console.log(drawn);
    },
    told: () => told,
    workMs: () => store.flushMs,
  };
}

async function firstSync(
  remote: Remote,
  businessId: string,
  name: string,
  watched = false,
): Promise<{ ms: number; rows: number; stored: number; reruns: number; screensMs: number }> {
  await Dexie.delete(name);
  const db = new ShopDatabase(name);
  await db.meta.put({ key: "business_id", value: businessId });
  const screens = watched ? openScreens(db) : null;
  // Open screens have read their (empty) tables before the sync begins.
  if (screens) await new Promise((r) => setTimeout(r, 200));
  const t = performance.now();
  const result = await syncDatabase(remote, businessId, db);
  const ms = performance.now() - t;
  const reruns = screens?.told() ?? 0;
  const screensMs = screens?.workMs() ?? 0;
  screens?.stop();
  let stored = 0;
  for (const table of syncTables) stored += await db.syncTable(table).count();
  db.close();
  await Dexie.delete(name);
  return { ms, rows: result.pulled, stored, reruns, screensMs };
}

/**
 * The storage part alone: the same pages written by six workers, one transaction per page, with
 * no reads and no network; what the device's database costs at the least.
 */
async function storeOnly(pages: Pages, name: string): Promise<number> {
  await Dexie.delete(name);
  const db = new ShopDatabase(name);
  await db.open();
  const queue = [...pages.keys()];
  const t = performance.now();
  const worker = async () => {
    for (let table = queue.shift(); table; table = queue.shift()) {
      const store = db.syncTable(table);
      for (const page of pages.get(table)!) await db.transaction("rw", store, () => store.bulkPut(page.map((r) => stripServerColumns(r) as never)));
    }
  };
  await Promise.all(Array.from({ length: PULL_WORKERS }, worker));
  const ms = performance.now() - t;
  db.close();
  await Dexie.delete(name);
  return ms;
}

/**
 * The same pages put with bare IndexedDB calls into a database of the same schema, no Dexie:
 * the least that one record per row costs in this browser, at either durability.
 */
async function bareStoreOnly(pages: Pages, name: string, durability: IDBTransactionDurability): Promise<number> {
  await Dexie.delete(name);
  const made = new ShopDatabase(name);
  await made.open();
  made.close();
  const idb = await new Promise<IDBDatabase>((resolve, reject) => {
    const req = indexedDB.open(name);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
  const rows = new Map([...pages].map(([table, list]) => [table, list.map((page) => page.map((r) => stripServerColumns(r)))]));
  const queue = [...rows.keys()];
  const t = performance.now();
  const worker = async () => {
    for (let table = queue.shift(); table; table = queue.shift()) {
      for (const page of rows.get(table)!) {
        await new Promise<void>((resolve, reject) => {
          const tx = idb.transaction(table, "readwrite", { durability });
          const store = tx.objectStore(table);
          for (const row of page) store.put(row);
          tx.oncomplete = () => resolve();
          tx.onerror = tx.onabort = () => reject(tx.error);
        });
      }
    }
  };
  await Promise.all(Array.from({ length: PULL_WORKERS }, worker));
  const ms = performance.now() - t;
  idb.close();
  await Dexie.delete(name);
  return ms;
}

async function runSyncBench(args: BenchArgs) {
  const client = createClient(args.url, args.key, { auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false } });
  const { error } = await client.auth.signInWithPassword({ email: args.email, password: args.password });
  if (error) throw new Error(error.message);
  const remote = createRemote(client);
  const floors: number[] = [];
  let floorRows = 0;
  const floor = async (keep?: Pages) => {
    const t = performance.now();
    floorRows = await fetchOnly(remote, args.businessId, keep);
    floors.push(performance.now() - t);
  };
  // Warm the backend's caches and the page's code first; then the sync between two floors.
  // Each database written in a profile makes the next ones somewhat slower, so the storing
  // figures come in a fixed order after the sync: bare puts first, then Dexie, then relaxed.
  await floor();
  const sync = await firstSync(remote, args.businessId, "bench-first-sync");
  // Right after, so that both syncs meet the profile alike; then the sync with no screen once
  // more, since the first of a run came out the slower of the two in both browsers.
  const watched = args.live ? await firstSync(remote, args.businessId, "bench-first-sync-watched", true) : null;
  const again = args.live ? await firstSync(remote, args.businessId, "bench-first-sync-again") : null;
  const pages: Pages = new Map();
  await floor(pages);
  const bareMs = await bareStoreOnly(pages, "bench-bare-strict", "strict");
  const extras = args.extras !== false;
  const storeMs = extras ? await storeOnly(pages, "bench-store-only") : NaN;
  const bareRelaxedMs = extras ? await bareStoreOnly(pages, "bench-bare-relaxed", "relaxed") : NaN;
  return { sync, watched, again, floorMs: Math.min(floors[1], floors[0]), floors, floorRows, storeMs, bareMs, bareRelaxedMs };
}

declare global {
  interface Window {
    runSyncBench: typeof runSyncBench;
  }
}

window.runSyncBench = runSyncBench;
