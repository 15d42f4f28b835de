// A shop's first synchronisation into an empty device database, beside the floor: the same
// pages fetched by the same six workers from the same backend, without storing them.
import { createClient } from "@supabase/supabase-js";
import Dexie from "dexie";
import { ShopDatabase, syncTables, type SyncTable } from "../../db";
import { createRemote, type PageAfter, type Remote, type RemoteRow } from "../../remote/adapter";
import { PULL_PAGE, PULL_WORKERS, stripServerColumns } from "../pull";
import { syncDatabase } from "../sync";

interface BenchArgs {
  url: string;
  key: string;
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

async function firstSync(remote: Remote, businessId: string, name: string): Promise<{ ms: number; rows: number; stored: number }> {
  await Dexie.delete(name);
  const db = new ShopDatabase(name);
  await db.meta.put({ key: "business_id", value: businessId });
  const t = performance.now();
  const result = await syncDatabase(remote, businessId, db);
  const ms = performance.now() - t;
  let stored = 0;
  for (const table of syncTables) stored += await db.syncTable(table).count();
  db.close();
  await Dexie.delete(name);
  return { ms, rows: result.pulled, stored };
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
  await floor();
  const sync = await firstSync(remote, args.businessId, "bench-first-sync");
  const pages: Pages = new Map();
  await floor(pages);
  const storeMs = await storeOnly(pages, "bench-store-only");
  return { sync, floorMs: Math.min(floors[1], floors[0]), floors, floorRows, storeMs };
}

declare global {
  interface Window {
    runSyncBench: typeof runSyncBench;
  }
}

window.runSyncBench = runSyncBench;
