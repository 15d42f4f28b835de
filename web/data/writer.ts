import Dexie from "dexie";
import { committed } from "./commit-notice";
import { currentDb, getMeta, isSyncTable, newId, type BaseFields, type SyncRecord, type SyncTable } from "./db";
import { scheduleSync } from "./sync-hook";
import { countUsageAction } from "./usage-hook";

export const NO_BUSINESS = "No business has been set up on this phone";

/** Taken once at the start of an operation; `now` is the one time of the whole operation. */
export interface WriteContext {
  business_id: string;
  now: number;
  created_by: string;
}

export async function writeContext(): Promise<WriteContext> {
  const businessId = await getMeta("business_id");
  if (typeof businessId !== "string" || !businessId) throw new Error(NO_BUSINESS);
  const userName = await getMeta("user_name");
  return { business_id: businessId, now: Date.now(), created_by: typeof userName === "string" ? userName : "" };
}

export function baseFields(ctx: WriteContext): BaseFields {
  return { id: newId(), business_id: ctx.business_id, created_at: ctx.now, updated_at: ctx.now, deleted_at: null };
}

// Writes queued by putRecord inside a write transaction, awaited before it commits.
const queuedWrites = new WeakMap<object, Promise<unknown>[]>();

/**
 * Runs `fn` inside one read-write transaction over every store of the current database: its
 * writes commit together or not at all. `fn` must not wait on anything but the database (no
 * network, no timers): IndexedDB commits a transaction as soon as it has no pending request.
 */
export function writeTransaction<T>(fn: () => Promise<T>): Promise<T> {
  const db = currentDb();
  return new Promise<T>((resolve, reject) => {
    db.transaction("rw", db.tables, async () => {
      const tx = Dexie.currentTransaction!;
      const queued: Promise<unknown>[] = [];
      queuedWrites.set(tx, queued);
      const result = await fn();
      // A failed write fails the whole transaction with its own error.
      await Promise.all(queued);
      // Answered as soon as the commit is heard: a till shows its sale as saved before Dexie has
      // gone through its live queries for the change (web/data/commit-notice.ts).
      void committed(tx.idbtrans)?.then(() => resolve(result));
      return result;
    }).then(resolve, reject);
  });
}

/**
 * Writes a record and, in the same transaction, the outbox row that queues it for the push.
 *
 * Inside `writeTransaction` the two writes are queued without waiting for them (a round trip
 * per write would make a sale several times slower): later reads in the transaction still see
 * them, and a failure rolls the whole transaction back. The record must not be changed after
 * it is passed. Elsewhere the two writes commit as one transaction of their own.
 */
export function putRecord<T extends { id: string }>(table: SyncTable, record: T): Promise<T> {
  if (!isSyncTable(table)) return Promise.reject(new Error(`Unknown table: ${String(table)}`));
  if (!record || typeof record.id !== "string" || !record.id) return Promise.reject(new Error(`A record of ${table} needs an id`));
  const db = currentDb();
  const write = () =>
    Promise.all([db.table(table).put(record), db.outbox.add({ table, record_id: record.id, at: Date.now() })]);
  const tx = Dexie.currentTransaction;
  const queued = tx && tx.db === db ? queuedWrites.get(tx) : undefined;
  if (queued) {
    const w = write();
    w.catch(() => {});
    queued.push(w);
    changed(table);
    // A Dexie promise, not a native one: Dexie keeps the transaction's zone across awaits of its
    // own promises, while a long run of awaits on native ones (a sale of many lines) loses it
    // and the transaction commits too early.
    return Dexie.Promise.resolve(record) as unknown as Promise<T>;
  }
  return (async () => {
    if (tx && tx.db === db && tx.mode === "readwrite") await write();
    else await db.transaction("rw", [db.table(table), db.outbox], write);
    changed(table);
    return record;
  })();
}

/**
 * `putRecord` for many records of one table inside `writeTransaction`: the records and their
 * outbox rows go in two bulk requests, so an approval that corrects thousands of products costs
 * a write per row and not a round of promises per row besides.
 */
export function putRecords<T extends { id: string }>(table: SyncTable, records: T[]): Promise<T[]> {
  if (!isSyncTable(table)) return Promise.reject(new Error(`Unknown table: ${String(table)}`));
  if (records.some((r) => !r || typeof r.id !== "string" || !r.id)) return Promise.reject(new Error(`A record of ${table} needs an id`));
  const db = currentDb();
  const tx = Dexie.currentTransaction;
  const queued = tx && tx.db === db ? queuedWrites.get(tx) : undefined;
  if (!queued) return Promise.reject(new Error("putRecords runs inside writeTransaction"));
  if (records.length > 0) {
    const at = Date.now();
    const w = Promise.all([db.table(table).bulkPut(records), db.outbox.bulkAdd(records.map((r) => ({ table, record_id: r.id, at })))]);
    w.catch(() => {});
    queued.push(w);
    changed(table);
  }
  return Dexie.Promise.resolve(records) as unknown as Promise<T[]>;
}

/**
 * Inside `writeTransaction`, waits until the writes queued so far have been carried out (not
 * committed: that happens with the whole transaction), so that a long write can say how far it got.
 */
export function queuedWritesDone(): Promise<void> {
  const tx = Dexie.currentTransaction;
  const queued = tx ? queuedWrites.get(tx) : undefined;
  return (queued ? Dexie.Promise.all(queued).then(() => undefined) : Dexie.Promise.resolve()) as unknown as Promise<void>;
}

// The outbox hook: every queued change asks for a synchronisation. Called here rather than
// from a table hook on `outbox`, which makes every write of a sale several times slower.
function changed(table: SyncTable): void {
  scheduleSync();
  countUsageAction(`save:${table}`);
}

/** Marks a live record deleted at `time`; a missing or already deleted record is left alone. */
export async function softDelete(table: SyncTable, id: string, time: number): Promise<void> {
  const db = currentDb();
  await db.transaction("rw", [db.table(table), db.outbox], async () => {
    const row = (await db.table(table).get(id)) as SyncRecord | undefined;
    if (!row || row.deleted_at != null) return;
    await putRecord(table, { ...row, deleted_at: time, updated_at: time });
  });
}
