// A shop's first synchronisation into an empty device database, beside the floor: the same
// pages fetched by the same six workers from the same backend, without storing them.
import { createClient } from "@supabase/supabase-js";
import Dexie, { liveQuery } from "dexie";
import { ShopDatabase, syncTables, type SyncTable } from "../../db";
import { createRemote, type PageAfter, type Remote, type RemoteRow } from "../../remote/adapter";
import { PULL_PAGE, PULL_WORKERS, stripServerColumns } from "../pull";
import { syncDatabase } from "../sync";

interface BenchArgs {
  url: string;
  key: string;
  /** Also time a first sync while the screens' whole-table live queries are open. */
  live: boolean;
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

// The whole-table reads that open screens keep live (lists, stock levels, balances).
const watchedTables: SyncTable[] = ["products", "sales", "payments", "stock_movements"];

async function firstSync(
  remote: Remote,
  businessId: string,
  name: string,
  watched = false,
): Promise<{ ms: number; rows: number; stored: number; reruns: number }> {
  await Dexie.delete(name);
  const db = new ShopDatabase(name);
  await db.meta.put({ key: "business_id", value: businessId });
  let reruns = 0;
  const subs = watched
    ? watchedTables.map((table) => liveQuery(() => db.syncTable(table).toArray()).subscribe({ next: () => void reruns++, error: () => {} }))
    : [];
  const t = performance.now();
  const result = await syncDatabase(remote, businessId, db);
  const ms = performance.now() - t;
  subs.forEach((s) => s.unsubscribe());
  let stored = 0;
  for (const table of syncTables) stored += await db.syncTable(table).count();
  db.close();
  await Dexie.delete(name);
  return { ms, rows: result.pulled, stored, reruns };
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
  const pages: Pages = new Map();
  await floor(pages);
  const bareMs = await bareStoreOnly(pages, "bench-bare-strict", "strict");
  const storeMs = await storeOnly(pages, "bench-store-only");
  const bareRelaxedMs = await bareStoreOnly(pages, "bench-bare-relaxed", "relaxed");
  const watched = args.live ? await firstSync(remote, args.businessId, "bench-first-sync-watched", true) : null;
  return { sync, watched, floorMs: Math.min(floors[1], floors[0]), floors, floorRows, storeMs, bareMs, bareRelaxedMs };
}

declare global {
  interface Window {
    runSyncBench: typeof runSyncBench;
  }
}

window.runSyncBench = runSyncBench;
