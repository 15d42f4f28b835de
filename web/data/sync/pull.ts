import { currentDb, getCursor, setCursor, syncTables, type ShopDatabase, type SyncRecord, type SyncTable } from "../db";
import { greatestStamp, keepClock, loadClock, noteSeen } from "../clock";
import { FIGURE_TABLES, markedBurst, type MarkedBurst } from "../live-changes";
import type { PageAfter, Remote, RemoteRow } from "../remote/adapter";
import { addNotedKeys, type PullNotes } from "./notes";
import { keepPulledNumbers, PulledNumbers } from "./numbers";

export const PULL_PAGE = 500;
export const PULL_WORKERS = 6;

/** A copy of a remote row without the columns only the backend keeps. */
export function stripServerColumns<T extends Record<string, unknown>>(row: T): Omit<T, "server_updated_at" | "owner_id"> {
  // eslint-disable-next-line @typescript-eslint/no-unused-vars
  const { server_updated_at, owner_id, ...rest } = row;
  return rest;
}

function updatedAt(row: object | undefined): number {
  const v = (row as { updated_at?: unknown } | undefined)?.updated_at;
  return typeof v === "number" ? v : Number(v);
}

/**
 * Stores the rows of a page unless the device holds a newer change of the record that is still
 * waiting to be sent; answers how many.
 *
 * A local row newer than the backend's but with nothing waiting was already sent, and the
 * backend kept something else: it brings a time far ahead of its clock down to its own. Such a
 * row gives way, so every device ends with what the backend kept. On equal times the backend's
 * copy wins too.
 *
 * `storedInRun` is given when the table was empty as the pull began: then the only local rows a
 * page can meet are rows this pull stored earlier (and may since have been edited on the
 * device), since a record made on the device meanwhile has a new id. Only those are read; a
 * first download then writes without reading, which roughly halves its cost per row.
 *
 * What is left is the browser's own cost of one stored record per row, which durability,
 * indexes, row size and transaction size barely change; `make bench-sync` prints it beside.
 */
async function storePage(db: ShopDatabase, table: SyncTable, page: RemoteRow[], storedInRun: Set<string> | null, burst: MarkedBurst): Promise<number> {
  const store = db.syncTable(table);
  // The pull's pages of the kept figures' tables share one change mark, written before the first.
  if (FIGURE_TABLES.has(table)) await burst.begin();
  // Only this table's store: the six workers' pages, each of its own table, are stored side by side.
  const { stored, newerHere } = await db.transaction("rw", store, async () => {
    const ids = page.map((r) => r.id).filter((id) => !storedInRun || storedInRun.has(id));
    const found = ids.length ? await store.bulkGet(ids) : [];
    const local = new Map<string, SyncRecord | undefined>();
    ids.forEach((id, i) => local.set(id, found[i]));
    const kept: SyncRecord[] = [];
    const newer: RemoteRow[] = [];
    for (const remote of page) {
      const mine = local.get(remote.id);
      if (mine !== undefined && updatedAt(mine) > updatedAt(remote)) newer.push(remote);
      else kept.push(stripServerColumns(remote) as SyncRecord);
    }
    if (kept.length) await store.bulkPut(kept);
    for (const r of page) storedInRun?.add(r.id);
    return { stored: kept.length, newerHere: newer };
  });
  if (newerHere.length === 0) return stored;
  // Rare: local rows newer than the backend's. Judged again with the outbox in the same
  // transaction, so a change saved in between is seen; the outbox has no index by record.
  return stored + (await db.transaction("rw", [store, db.outbox], async () => {
    const waiting = new Set<string>();
    await db.outbox.each((row) => {
      if (row.table === table) waiting.add(row.record_id);
    });
    const found = await store.bulkGet(newerHere.map((r) => r.id));
    const kept = newerHere
      .filter((remote, i) => !(found[i] && updatedAt(found[i]) > updatedAt(remote) && waiting.has(remote.id)))
      .map((remote) => stripServerColumns(remote) as SyncRecord);
    if (kept.length) await store.bulkPut(kept);
    return kept.length;
  }));
}

/**
 * Reads every row of a table changed since its cursor, in pages, keeping the device's waiting
 * changes where they are newer; then moves the cursor to the greatest `server_updated_at` read.
 * The cursor moves only once the whole table was read, so a failure reads the table again next
 * time.
 */
export async function pullTable(remote: Remote, businessId: string, table: SyncTable, db: ShopDatabase = currentDb(), notes: readonly PullNotes[] = []): Promise<number> {
  const burst = markedBurst(db);
  try {
    return await pullInBurst(remote, businessId, table, db, burst, notes);
  } finally {
    burst.end();
  }
}

async function pullInBurst(remote: Remote, businessId: string, table: SyncTable, db: ShopDatabase, burst: MarkedBurst, notes: readonly PullNotes[]): Promise<number> {
  const start = await getCursor(table, db);
  const startedEmpty = (await db.syncTable(table).limit(1).primaryKeys()).length === 0;
  const storedInRun = startedEmpty ? new Set<string>() : null;
  let greatest = start;
  let greatestUpdated = 0;
  let count = 0;
  // Rows stored into an empty table are all news; the notes that only look for acts that met
  // on this device have nothing to find there.
  const notesHere = notes.filter((n) => !(startedEmpty && n.notOnFirstPull));
  const noted = new Map<string, Set<string>>(notesHere.map((n) => [n.key, new Set<string>()]));
  const numbers = new PulledNumbers();
  const fetch = (after: PageAfter | null) => remote.fetchPage(table, businessId, start, after, PULL_PAGE);

  // The next page is asked for while this one is stored: its start is already known.
  let next: Promise<RemoteRow[]> | null = fetch(null);
  while (next) {
    const page: RemoteRow[] = await next;
    next = null;
    if (page.length === 0) break;
    const last = page[page.length - 1];
    if (page.length >= PULL_PAGE) {
      next = fetch({ server_updated_at: last.server_updated_at, id: last.id });
      // Should storing fail, the read ahead is dropped without an unhandled failure.
      next.catch(() => {});
    }
    count += await storePage(db, table, page, storedInRun, burst);
    // What was pulled is seen, also the rows that lost to a newer change here: the next act on
    // any of them is stamped after it (web/data/clock.ts).
    const stamp = greatestStamp(page);
    noteSeen(db, stamp);
    if (stamp > greatestUpdated) greatestUpdated = stamp;
    numbers.add(table, page);
    for (const n of notesHere) {
      const keys = noted.get(n.key)!;
      for (const row of page) {
        const key = n.note(table, row);
        if (key) keys.add(key);
      }
    }
    if (typeof last.server_updated_at === "string" && last.server_updated_at > greatest) greatest = last.server_updated_at;
  }
  const anyNoted = [...noted.values()].some((k) => k.size > 0);
  if (anyNoted || greatest !== start || greatestUpdated > 0) {
    // With the cursor, so that the rows are noted whenever the cursor has passed them, and the
    // clock is kept as far as the rows stored.
    await db.transaction("rw", db.meta, async () => {
      for (const [key, keys] of noted) if (keys.size) await addNotedKeys(db, key, keys);
      // The device's counters and code, with the cursor that passed the numbers (./numbers.ts).
      await keepPulledNumbers(db, numbers);
      if (greatestUpdated > 0) {
        await loadClock(db);
        const kept = keepClock(db, greatestUpdated);
        if (kept) await kept;
      }
      if (greatest !== start) await setCursor(table, greatest, db);
    });
  }
  return count;
}

/**
 * Pulls every table but those in `leave`, six at a time. A failing table does not stop the
 * others; afterwards the first failure recorded is raised. With `notes`, the records the pulled
 * rows name are noted for the work after the pull (notes.ts).
 */
export async function pullAll(
  remote: Remote,
  businessId: string,
  db: ShopDatabase = currentDb(),
  notes: readonly PullNotes[] = [],
  leave: ReadonlySet<SyncTable> = new Set(),
): Promise<number> {
  const queue: SyncTable[] = syncTables.filter((t) => !leave.has(t));
  const failures: unknown[] = [];
  let total = 0;
  // One change mark for the whole pull, however many pages of history it brings.
  const burst = markedBurst(db);
  const worker = async () => {
    for (let table = queue.shift(); table; table = queue.shift()) {
      try {
        // Read the total only after the wait: `total += await …` would add to a stale value.
        const n = await pullInBurst(remote, businessId, table, db, burst, notes);
        total += n;
      } catch (e) {
        failures.push(e);
      }
    }
  };
  try {
    await Promise.all(Array.from({ length: PULL_WORKERS }, worker));
  } finally {
    burst.end();
  }
  if (failures.length) throw failures[0];
  return total;
}
