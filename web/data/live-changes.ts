import type { DBCore, DBCoreMutateRequest, DBCoreTransaction, Middleware } from "dexie";
import { isSyncTable, type ShopDatabase, type SyncRecord, type SyncTable } from "./db";

// What a committed transaction changed, handed to the live data as it stands, so that open
// screens follow a save (or a pulled page) without reading its tables again.
//
// Every write of a shop database goes through its Dexie instance, whoever makes it (the record
// writer, the sync, an import): a layer at the bottom of Dexie's stack sees each write with the
// records written and reports them once the transaction has committed (never for one that was
// rolled back). Other tabs of the same database hear the changed ids on a broadcast channel
// and read just those rows.

/** One table's part of a committed change: rows written, ids removed, or "read it all again". */
export interface TableChange {
  put: SyncRecord[];
  removed: string[];
  /** A change that names no rows (a cleared table, a ranged delete): read the table again. */
  whole: boolean;
}

export type CommittedChange = Map<SyncTable, TableChange>;

/**
 * The tables whose changes the device's kept figures (balances, stock levels) follow. A
 * transaction writing any of them also leaves a mark in `meta` (`derived:changed:<id>`), so
 * that figures kept between starts are known to be out of date until a page has taken the
 * change in and kept them again (web/data/live-persist.ts).
 */
export const FIGURE_TABLES: ReadonlySet<string> = new Set(["sales", "payments", "returns", "stock_movements", "purchases"]);
export const CHANGE_MARK_PREFIX = "derived:changed:";

/**
 * `mark`: the change's own mark, or a burst's once all of its writes are in (then `change` may
 * be empty). `open`: the mark of a burst still under way that covers the change: figures that
 * include the change so far must not be kept as current until that mark is heard.
 */
type Listener = (db: string, change: CommittedChange, mark: string | undefined, open: string | undefined) => void;
type RemoteListener = (db: string, keys: Map<SyncTable, string[] | null>, mark: string | undefined, open: string | undefined) => void;

const listeners = new Set<Listener>();
const remoteListeners = new Set<RemoteListener>();

/** Called with what each committed transaction of any shop database of this page changed. */
export function onCommitted(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Called with the ids another tab's committed transaction changed (null: the whole table). */
export function onOtherTabCommitted(listener: RemoteListener): () => void {
  remoteListeners.add(listener);
  openChannel();
  return () => remoteListeners.delete(listener);
}

function tableChange(change: CommittedChange, table: SyncTable): TableChange {
  let part = change.get(table);
  if (!part) {
    part = { put: [], removed: [], whole: false };
    change.set(table, part);
  }
  return part;
}

function record(change: CommittedChange, table: SyncTable, req: DBCoreMutateRequest): void {
  const part = tableChange(change, table);
  if (req.type === "add" || req.type === "put") {
    const values = req.values;
    // A write that does not hand over its rows (changes by key alone): the table is read again.
    if (!Array.isArray(values) || values.length === 0) {
      part.whole = part.whole || !Array.isArray(values);
      return;
    }
    for (let i = 0; i < values.length; i++) {
      const v = values[i] as SyncRecord | undefined;
      if (v && (typeof v.id === "string" || typeof v.id === "number")) part.put.push(v);
      else part.whole = true;
    }
  } else if (req.type === "delete" && Array.isArray(req.keys)) {
    for (const key of req.keys) part.removed.push(key as string);
  } else {
    part.whole = true;
  }
}

interface Pending {
  change: CommittedChange;
  mark?: string;
  open?: string;
}

const pending = new WeakMap<DBCoreTransaction, Pending>();

function pendingOf(dbName: string, trans: DBCoreTransaction): Pending {
  let p = pending.get(trans);
  if (!p) {
    const made: Pending = { change: new Map() };
    p = made;
    pending.set(trans, made);
    const idb = trans as unknown as IDBTransaction;
    const burst = covered.get(trans);
    if (burst) made.open = burst.mark;
    idb.addEventListener("complete", () => deliver(dbName, made.change, made.mark, made.open));
  }
  return p;
}

function changeOf(dbName: string, trans: DBCoreTransaction): CommittedChange {
  return pendingOf(dbName, trans).change;
}

function newMark(): string {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  return CHANGE_MARK_PREFIX + (c?.randomUUID ? c.randomUUID() : `${Date.now()}-${Math.random()}`);
}

function deliver(dbName: string, change: CommittedChange, mark: string | undefined, open?: string): void {
  for (const listener of [...listeners]) {
    try {
      listener(dbName, change, mark, open);
    } catch (e) {
      // A faulty listener must not keep the others from hearing of the change.
      queueMicrotask(() => {
        throw e;
      });
    }
  }
  broadcast(dbName, change, mark, open);
}

// ---------------------------------------------------------------------------------------------
// Bursts

/**
 * A burst of writes (a pull of many pages) shares one mark, written once before its first
 * write, instead of one per transaction: a mark in every page's transaction would add `meta`
 * to each, and pages of different tables, which could commit side by side, would wait for
 * each other. Written first, the mark is on the device before any row it covers, so a start
 * after a burst cut short never trusts figures that miss its rows; it is announced only once
 * every transaction it covered has ended, so a page keeps figures with it only when they
 * include the whole burst.
 */
export interface MarkedBurst {
  /** Writes the mark (once); writes of one figure table alone from then on are covered by it. */
  begin(): Promise<void>;
  /** No more writes are covered; the mark is announced once the covered ones have ended. */
  end(): void;
}

interface Burst {
  db: string;
  mark: string;
  open: number;
  ended: boolean;
}

const bursts: Burst[] = [];
const covered = new WeakMap<DBCoreTransaction, Burst>();
/** Marks of this page's bursts not yet announced, from before their mark is written. */
const openHere = new Set<string>();

/** Whether the mark belongs to a burst of this page still under way. */
export function burstOpenHere(mark: string): boolean {
  return openHere.has(mark);
}

export function markedBurst(db: ShopDatabase): MarkedBurst {
  let begun: Promise<void> | null = null;
  let burst: Burst | null = null;
  let ended = false;
  return {
    begin() {
      if (!begun) {
        const mark = newMark();
        openHere.add(mark);
        begun = db.transaction("rw", db.meta, () => db.meta.put({ key: mark, value: 1 })).then(
          () => {
            burst = { db: db.name, mark, open: 0, ended };
            if (ended) announce(burst);
            else bursts.push(burst);
          },
          (e) => {
            openHere.delete(mark);
            throw e;
          },
        );
      }
      return begun;
    },
    end() {
      if (ended) return;
      ended = true;
      const b = burst;
      if (!b) return;
      b.ended = true;
      bursts.splice(bursts.indexOf(b), 1);
      if (b.open === 0) announce(b);
    },
  };
}

function announce(burst: Burst): void {
  // After the whole event of the last covered transaction's end, so that its change is heard first.
  setTimeout(() => {
    openHere.delete(burst.mark);
    deliver(burst.db, new Map(), burst.mark);
  }, 0);
}

function cover(burst: Burst, trans: DBCoreTransaction): void {
  covered.set(trans, burst);
  burst.open++;
  const idb = trans as unknown as IDBTransaction;
  const done = () => {
    if (--burst.open === 0 && burst.ended) announce(burst);
  };
  idb.addEventListener("complete", done);
  idb.addEventListener("abort", done);
}

/** The layer each shop database adds to its Dexie stack. */
export function changeCapture(dbName: () => string): Middleware<DBCore> {
  return {
    stack: "dbcore",
    name: "liveChanges",
    create(down) {
      const meta = () => down.table("meta");
      return {
        ...down,
        transaction(stores, mode, options) {
          if (mode !== "readwrite" || !stores.some((s) => FIGURE_TABLES.has(s))) return down.transaction(stores, mode, options);
          // A pulled page is written alone in its table's transaction; a save (which carries
          // its outbox rows) keeps a mark of its own even during a pull, and is shown at once.
          const burst = stores.length === 1 ? bursts.find((b) => b.db === dbName()) : undefined;
          if (burst) {
            const trans = down.transaction(stores, mode, options);
            cover(burst, trans);
            return trans;
          }
          // A write of the figures' tables leaves its mark in the same transaction.
          if (!stores.includes("meta")) stores = [...stores, "meta"];
          return down.transaction(stores, mode, options);
        },
        table(name) {
          const table = down.table(name);
          if (!isSyncTable(name)) return table;
          const marks = FIGURE_TABLES.has(name);
          return {
            ...table,
            mutate(req) {
              return table.mutate(req).then((res) => {
                // Only writes that were carried out are reported; the transaction's end decides.
                if (res.numFailures === 0 || req.type === "delete" || req.type === "deleteRange") record(changeOf(dbName(), req.trans), name, req);
                else {
                  const part = tableChange(changeOf(dbName(), req.trans), name);
                  part.whole = true;
                }
                const p = pendingOf(dbName(), req.trans);
                if (!marks || p.mark || p.open) return res;
                p.mark = newMark();
                return meta()
                  .mutate({ type: "put", trans: req.trans, values: [{ key: p.mark, value: 1 }] })
                  .then(() => res);
              });
            },
          };
        },
      };
    },
  };
}

// ---------------------------------------------------------------------------------------------
// Other tabs

const CHANNEL = "tellimoro-live";
let channel: BroadcastChannel | null | undefined;

function openChannel(): BroadcastChannel | null {
  if (channel !== undefined) return channel;
  channel = null;
  try {
    if (typeof BroadcastChannel === "function") {
      const made = new BroadcastChannel(CHANNEL);
      made.onmessage = (ev: MessageEvent) => heard(ev.data);
      // In Node (tests, benchmarks' tools) an open channel would keep the process alive.
      (made as unknown as { unref?: () => void }).unref?.();
      channel = made;
    }
  } catch {
    channel = null;
  }
  return channel;
}

interface Message {
  db: string;
  tables: [SyncTable, string[] | null][];
  mark?: string;
  open?: string;
}

function broadcast(dbName: string, change: CommittedChange, mark: string | undefined, open?: string): void {
  const ch = openChannel();
  if (!ch) return;
  const tables: Message["tables"] = [];
  for (const [table, part] of change) {
    tables.push([table, part.whole ? null : [...part.put.map((r) => r.id), ...part.removed]]);
  }
  try {
    ch.postMessage({ db: dbName, tables, mark, open } satisfies Message);
  } catch {
    // A closed channel: other tabs fall back on their own reads.
  }
}

function heard(data: unknown): void {
  const msg = data as Message | null;
  if (!msg || typeof msg.db !== "string" || !Array.isArray(msg.tables)) return;
  const keys = new Map<SyncTable, string[] | null>();
  for (const entry of msg.tables) {
    if (!Array.isArray(entry) || !isSyncTable(entry[0])) continue;
    keys.set(entry[0], Array.isArray(entry[1]) ? entry[1] : null);
  }
  const mark = typeof msg.mark === "string" ? msg.mark : undefined;
  const open = typeof msg.open === "string" ? msg.open : undefined;
  if (keys.size === 0 && !mark) return;
  for (const listener of [...remoteListeners]) listener(msg.db, keys, mark, open);
}

/** Stands in for a message of another tab; for tests. */
export function hearOtherTabForTests(message: Message): void {
  heard(message);
}
