import Dexie from "dexie";
import { currentDb, getMeta, isSyncTable, newId, type BaseFields, type SyncRecord, type SyncTable } from "./db";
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

/**
 * Runs `fn` inside one read-write transaction over every store of the current database: its
 * writes commit together or not at all. `fn` must not wait on anything but the database (no
 * network, no timers): IndexedDB commits a transaction as soon as it has no pending request.
 */
export function writeTransaction<T>(fn: () => Promise<T>): Promise<T> {
  const db = currentDb();
  return db.transaction("rw", db.tables, fn);
}

function inWriteTransaction(): boolean {
  const tx = Dexie.currentTransaction;
  return !!tx && tx.db === currentDb() && tx.mode === "readwrite";
}

/** Writes a record and, in the same transaction, the outbox row that queues it for the push. */
export async function putRecord<T extends { id: string }>(table: SyncTable, record: T): Promise<T> {
  if (!isSyncTable(table)) throw new Error(`Unknown table: ${String(table)}`);
  if (!record || typeof record.id !== "string" || !record.id) throw new Error(`A record of ${table} needs an id`);
  const db = currentDb();
  const write = async () => {
    await db.table(table).put(record);
    await db.outbox.add({ table, record_id: record.id, at: Date.now() });
  };
  // Inside a write transaction the writes join it; alone they still commit as one.
  if (inWriteTransaction()) await write();
  else await db.transaction("rw", [db.table(table), db.outbox], write);
  countUsageAction(`save:${table}`);
  return record;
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
