import Dexie, { type Table, type Transaction } from "dexie";
import { keepClock, keptClock, loadClock, noteSeen, stampAfter, stampAt, stamping, type Stamping } from "./clock";
import { OUT_OF_BOUNDS, recordOutOfBounds } from "./basics/bounds";
import { committed } from "./commit-notice";
import { currentDb, getMeta, isSyncTable, newId, type BaseFields, type ShopDatabase, type SyncRecord, type SyncTable } from "./db";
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

/**
 * What a write transaction keeps for the writes inside it: the writes queued by `putRecord`,
 * awaited before it commits, and its stamp (web/data/clock.ts).
 */
interface WriteState {
  queued: Promise<unknown>[];
  /** How the records written in the transaction are stamped. */
  stamp: Stamping;
  /** The greatest stamp written, kept in meta before the commit. */
  issued: number;
  /** The act its outbox rows are tagged with (`OutboxRow.act`). */
  act: string;
}

const writeStates = new WeakMap<object, WriteState>();
const acts = new WeakMap<object, string>();

/**
 * The act of the writes made now: one per outermost transaction, whoever opened it, so that
 * everything one transaction queues is sent to land together.
 */
function currentAct(): string {
  let tx = Dexie.currentTransaction as (Transaction & { parent?: Transaction }) | null | undefined;
  while (tx?.parent) tx = tx.parent;
  if (!tx) return newId();
  let act = acts.get(tx);
  if (!act) acts.set(tx, (act = newId()));
  return act;
}

/** The write state of `writeTransaction` that the current transaction belongs to, also from a transaction nested in it. */
function currentState(db: ShopDatabase): WriteState | undefined {
  for (let tx = Dexie.currentTransaction as (Transaction & { parent?: Transaction }) | null | undefined; tx; tx = tx.parent) {
    if (tx.db !== db) return undefined;
    const state = writeStates.get(tx);
    if (state) return state;
  }
  return undefined;
}

function isThenable<T>(v: T | PromiseLike<T>): v is PromiseLike<T> {
  return typeof (v as { then?: unknown }).then === "function";
}

/**
 * The write state of a transaction over meta. The clock kept in meta is read once a page: later
 * transactions start writing at once, without waiting for a read.
 */
function beginStamp(db: ShopDatabase): WriteState | Promise<WriteState> {
  const act = currentAct();
  const state = (clock: { offset: number | undefined }): WriteState => ({ queued: [], stamp: stamping(db, undefined, clock.offset), issued: 0, act });
  const held = keptClock(db);
  return held ? state(held) : loadClock(db).then(state);
}

/**
 * Keeps the transaction's greatest stamp in meta, once its writes are done; a transaction that
 * leaves meta out (`withMeta` false) only notes it as seen by this page.
 */
async function endStamp(db: ShopDatabase, state: WriteState, withMeta = true): Promise<void> {
  await Promise.all(state.queued);
  if (!withMeta) return noteSeen(db, state.issued);
  const kept = state.issued > 0 ? keepClock(db, state.issued, state.stamp.now) : null;
  if (kept) await kept;
}

/**
 * Refuses a record the backend would refuse for good (web/data/basics/bounds.ts): written, it
 * would stay on this device and in the outbox, never backed up. Given the stored copy, only
 * what the write changes is judged.
 */
function checkBounds(table: SyncTable, record: object, stored?: object | null): void {
  const why = recordOutOfBounds(table, record, stored);
  if (why) throw new Error(OUT_OF_BOUNDS, { cause: `${table}.${why}` });
}

/**
 * Stamps a record for writing and answers the write. A record's `updated_at` is the writer's:
 * never less than the transaction's stamp, and always later than the stored copy it replaces,
 * so that the act wins over the copy it saw on every device and on the backend, whatever this
 * device's clock says. Only a changed copy (its `updated_at` not its `created_at`) is read for
 * its stored stamp: a new record has none.
 */
function stampedWrite<T extends { id: string }>(db: ShopDatabase, table: SyncTable, record: T, state: WriteState, readCopy = true, known?: object): () => Promise<unknown> {
  const r = record as T & { created_at?: unknown; updated_at?: unknown };
  const copy = readCopy && r.created_at !== r.updated_at;
  if (!copy) checkBounds(table, record, known);
  r.updated_at = stampAt(r.updated_at, state.stamp);
  const store = db.table(table);
  const put = () => {
    state.issued = Math.max(state.issued, r.updated_at as number);
    return store.put(record);
  };
  // The outbox row is asked for at once, also while a copy's stored stamp is read: the outbox
  // keeps the order of the calls.
  const queue = () => db.outbox.add({ table, record_id: record.id, at: Date.now(), act: state.act });
  if (!copy) return () => Promise.all([put(), queue()]);
  return () =>
    Promise.all([
      store.get(record.id).then((stored) => {
        checkBounds(table, record, stored);
        r.updated_at = stampAfter(stored, r.updated_at as number, state.stamp);
        return put();
      }),
      queue(),
    ]);
}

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
      const begun = beginStamp(db);
      const state = isThenable(begun) ? await begun : begun;
      writeStates.set(tx, state);
      const result = await fn();
      // A failed write fails the whole transaction with its own error.
      await endStamp(db, state);
      // Answered as soon as the commit is heard: a till shows its sale as saved before Dexie has
      // gone through its live queries for the change (web/data/commit-notice.ts).
      void committed(tx.idbtrans)?.then(() => resolve(result));
      return result;
    }).then(resolve, reject);
  });
}

/**
 * Runs `fn` with the write state of the transaction it is in, or in a transaction of its own
 * over `stores` and meta. A read-write transaction of someone else's that leaves meta out is
 * stamped from what this page has seen.
 */
async function inStampedTransaction(db: ShopDatabase, stores: Table[], fn: (state: WriteState) => Promise<void>): Promise<void> {
  const state = currentState(db);
  if (state) return fn(state);
  const tx = Dexie.currentTransaction;
  if (tx && tx.db === db && tx.mode === "readwrite") {
    const withMeta = tx.storeNames.includes("meta");
    const begun = withMeta ? beginStamp(db) : { queued: [], stamp: stamping(db, undefined, keptClock(db)?.offset), issued: 0, act: currentAct() };
    const own = isThenable(begun) ? await begun : begun;
    await fn(own);
    return endStamp(db, own, withMeta);
  }
  await db.transaction("rw", [...stores, db.outbox, db.meta], async () => {
    const begun = beginStamp(db);
    const own = isThenable(begun) ? await begun : begun;
    await fn(own);
    await endStamp(db, own);
  });
}

/**
 * Writes a record and, in the same transaction, the outbox row that queues it for the push.
 *
 * Inside `writeTransaction` the two writes are queued without waiting for them (a round trip
 * per write would make a sale several times slower): later reads in the transaction still see
 * them, and a failure rolls the whole transaction back. The record must not be changed after
 * it is passed; the writer sets its `updated_at` (see `stampedWrite`). Elsewhere the two writes
 * commit as one transaction of their own.
 */
export function putRecord<T extends { id: string }>(table: SyncTable, record: T): Promise<T> {
  if (!isSyncTable(table)) return Promise.reject(new Error(`Unknown table: ${String(table)}`));
  if (!record || typeof record.id !== "string" || !record.id) return Promise.reject(new Error(`A record of ${table} needs an id`));
  const db = currentDb();
  const state = currentState(db);
  if (state) {
    let w: Promise<unknown>;
    try {
      w = stampedWrite(db, table, record, state)();
    } catch (e) {
      return Promise.reject(e);
    }
    w.catch(() => {});
    state.queued.push(w);
    changed(table);
    // A Dexie promise, not a native one: Dexie keeps the transaction's zone across awaits of its
    // own promises, while a long run of awaits on native ones (a sale of many lines) loses it
    // and the transaction commits too early.
    return Dexie.Promise.resolve(record) as unknown as Promise<T>;
  }
  return (async () => {
    await inStampedTransaction(db, [db.table(table)], async (own) => {
      await stampedWrite(db, table, record, own)();
    });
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
  const state = currentState(db);
  if (!state) return Promise.reject(new Error("putRecords runs inside writeTransaction"));
  if (records.length > 0) {
    const store = db.table(table);
    const rows = records as (T & { created_at?: unknown; updated_at?: unknown })[];
    const copies = rows.filter((r) => r.created_at !== r.updated_at);
    try {
      for (const r of rows) if (r.created_at === r.updated_at) checkBounds(table, r);
    } catch (e) {
      return Promise.reject(e);
    }
    for (const r of rows) r.updated_at = stampAt(r.updated_at, state.stamp);
    const put = () => {
      for (const r of rows) state.issued = Math.max(state.issued, r.updated_at as number);
      const at = Date.now();
      return Promise.all([store.bulkPut(records), db.outbox.bulkAdd(records.map((r) => ({ table, record_id: r.id, at, act: state.act })))]);
    };
    const w = copies.length
      ? store.bulkGet(copies.map((r) => r.id)).then((stored) => {
          stored.forEach((s, i) => checkBounds(table, copies[i], s));
          stored.forEach((s, i) => (copies[i].updated_at = stampAfter(s, copies[i].updated_at as number, state.stamp)));
          return put();
        })
      : put();
    w.catch(() => {});
    state.queued.push(w);
    changed(table);
  }
  return Dexie.Promise.resolve(records) as unknown as Promise<T[]>;
}

/**
 * Inside `writeTransaction`, waits until the writes queued so far have been carried out (not
 * committed: that happens with the whole transaction), so that a long write can say how far it got.
 */
export function queuedWritesDone(): Promise<void> {
  const queued = currentState(currentDb())?.queued;
  return (queued ? Dexie.Promise.all(queued).then(() => undefined) : Dexie.Promise.resolve()) as unknown as Promise<void>;
}

// The outbox hook: every queued change asks for a synchronisation. Called here rather than
// from a table hook on `outbox`, which makes every write of a sale several times slower.
function changed(table: SyncTable): void {
  scheduleSync();
  countUsageAction(`save:${table}`);
}

/**
 * Marks a live record deleted at `time`; a missing or already deleted record is left alone. Its
 * `updated_at` is the writer's stamp, later than the copy it replaces.
 */
export async function softDelete(table: SyncTable, id: string, time: number): Promise<void> {
  const db = currentDb();
  let wrote = false;
  await inStampedTransaction(db, [db.table(table)], async (state) => {
    const row = (await db.table(table).get(id)) as SyncRecord | undefined;
    if (!row || row.deleted_at != null) return;
    // The stored copy was read just now: stamped after it here, it is written without a second read.
    const stamp = stampAfter(row, stampAt(time, state.stamp), state.stamp);
    await stampedWrite(db, table, { ...row, deleted_at: time, updated_at: stamp }, state, false, row)();
    wrote = true;
  });
  if (wrote) changed(table);
}
