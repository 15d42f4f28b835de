import Dexie from "dexie";
import { currentDb, type ShopDatabase, type SyncRecord, type SyncTable } from "./db";
import { onCommitted, onOtherTabCommitted, type CommittedChange, type TableChange } from "./live-changes";

// The shared live data of the shop's tables: each table is read once per page and then kept up
// to date from what committed transactions changed (web/data/live-changes.ts). Views over a
// table (its live rows in a screen's order, say) and the figures derived from tables are
// brought up to date for the rows that changed, and their readers are told at most once per
// flush; a burst of changes (a first sync, an import) is flushed at a bounded rate.

/** One row's change, as applied: the row before (missing when new) and after (missing when gone). */
export interface Diff {
  id: string;
  before: SyncRecord | undefined;
  after: SyncRecord | undefined;
}

export type Diffs = Map<SyncTable, Diff[]>;

export type Order = (a: SyncRecord, b: SyncRecord) => number;

/** The order IndexedDB keeps keys in (numbers before texts), as a whole-table read returns rows. */
export function keyOrder(a: unknown, b: unknown): number {
  const an = typeof a === "number";
  const bn = typeof b === "number";
  if (an !== bn) return an ? -1 : 1;
  return (a as string) < (b as string) ? -1 : (a as string) > (b as string) ? 1 : 0;
}

/** The order a stable sort gives rows read in key order: `order`, then the key. */
export function thenById(order?: Order): Order {
  if (!order) return (a, b) => keyOrder(a.id, b.id);
  return (a, b) => order(a, b) || keyOrder(a.id, b.id);
}

/** The least gap between two redraws of a burst of changes. */
export const FLUSH_GAP_MS = 250;

/**
 * The longest gap between two redraws while a burst of writes (a first sync, web/data/live-
 * changes.ts) goes on: the gap doubles at each redraw of the burst's rows alone up to this.
 * Bringing a year's lists and stock levels up to date costs more the more rows are in, so a
 * fixed gap would spend a growing share of the sync on redraws nobody reads.
 */
export const BURST_GAP_MAX_MS = 2000;

type Listener = () => void;

export interface LiveState<T> {
  value: T | undefined;
  failed: boolean;
  error: unknown;
}

const LOADING: LiveState<never> = { value: undefined, failed: false, error: undefined };

/** What readers subscribe to: a view or a derived figure. */
export abstract class LiveValue<T> {
  protected current: LiveState<T> = LOADING;
  /** What readers see; a value that put off its work (a view nobody shows) does it now. */
  get state(): LiveState<T> {
    this.fresh();
    return this.current;
  }
  set state(state: LiveState<T>) {
    this.current = state;
  }
  /** Brings a value that put off its work up to date. */
  protected fresh(): void {}
  /** Whether it has a value, without bringing it up to date. */
  hasValue(): boolean {
    return this.current.value !== undefined;
  }
  readonly listeners = new Set<Listener>();
  constructor(protected readonly store: LiveStore) {}

  /** The tables it is built from. */
  abstract readonly tables: SyncTable[];
  /** Values it is built on, kept up to date before it in every flush. */
  readonly inputs: LiveValue<unknown>[] = [];
  /** Built afresh from the tables' rows (all of them loaded). */
  protected abstract build(): T;
  /** Brought up to date for the changes of one flush; answers the new value, or the same one. */
  protected abstract update(value: T, diffs: Diffs): T;
  /** What the device keeps of its value between starts (web/data/live-persist.ts). */
  keptForm(): unknown {
    return this.state.value;
  }
  /** Takes a value kept from an earlier start as its own once the tables are loaded (no work out). */
  protected adopt(value: T): T {
    void value;
    return this.build();
  }
  /** The value came from the device's kept figures and the tables are not loaded yet. */
  kept = false;
  /** The store's count of changes heard when the kept value was taken. */
  private keptAt = 0;
  /** Its name in the store, once it has one. */
  name = "";
  private shown = false;

  /** A value kept from an earlier start, shown until the tables are loaded. */
  start(value: T): void {
    if (this.current.value !== undefined || this.current.failed) return;
    this.current = { value, failed: false, error: undefined };
    this.kept = true;
    this.keptAt = this.store.figureChanges;
    this.markShown();
    this.tell();
  }

  // A user-timing mark when the first value is there, so that the time a start takes to show a
  // figure can be read off the page (benchmarks, the browser's performance panel).
  private markShown(): void {
    if (this.shown || !this.name) return;
    this.shown = true;
    try {
      performance.mark(`live:${this.name}`, { detail: { kept: this.kept } });
    } catch {
      // Marks are a help for measuring only.
    }
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    this.store.need(this);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** For the store: make, update or fail the value; true when readers must be told. */
  refresh(diffs: Diffs | null): boolean {
    const failed = this.tables.map((t) => this.store.table(t)).find((t) => t.failed);
    if (failed) {
      if (this.current.failed && this.current.error === failed.error) return false;
      this.current = { value: this.current.value, failed: true, error: failed.error };
      return true;
    }
    if (!this.tables.every((t) => this.store.table(t).ready)) return false;
    if (this.inputs.some((v) => !v.hasValue())) return false;
    const prev = this.current;
    let value: T;
    if (this.kept && prev.value !== undefined) {
      // The kept value is current as of the start; changes since then come as diffs. A change
      // heard before the tables were read may be in their rows already, and its diff would then
      // change nothing: the value is built from the rows instead.
      this.kept = false;
      value = this.store.figureChanges === this.keptAt ? this.adopt(prev.value) : this.build();
      if (diffs !== null) value = this.update(value, diffs);
    } else if (prev.value === undefined || prev.failed || diffs === null) value = this.build();
    else {
      let touched = false;
      for (const t of this.tables) if (diffs.get(t)?.length) touched = true;
      if (!touched) return false;
      value = this.update(prev.value, diffs);
    }
    if (value === prev.value && !prev.failed) return false;
    this.current = { value, failed: false, error: undefined };
    this.markShown();
    return true;
  }

  tell(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

/** A table's rows that pass `keep`, in `order` (ties by id, as a sorted whole-table read). */
export class View extends LiveValue<SyncRecord[]> {
  readonly tables: SyncTable[];
  readonly order: Order;

  constructor(
    store: LiveStore,
    readonly table: SyncTable,
    private readonly keep: (r: SyncRecord) => boolean,
    order?: Order,
  ) {
    super(store);
    this.tables = [table];
    this.order = thenById(order);
  }

  // A list no screen shows (the year's payments behind the balances, say) is not copied at
  // every save: it is put together again from the table when it is next read.
  private stale = false;

  protected build(): SyncRecord[] {
    this.stale = false;
    const list: SyncRecord[] = [];
    for (const row of this.store.table(this.table).rows.values()) if (this.keep(row)) list.push(row);
    return list.sort(this.order);
  }

  protected fresh(): void {
    if (!this.stale || this.current.failed || !this.store.table(this.table).ready) return;
    this.current = { value: this.build(), failed: false, error: undefined };
  }

  protected update(list: SyncRecord[], diffs: Diffs): SyncRecord[] {
    if (this.stale) return list;
    if (this.listeners.size === 0) {
      if (diffs.get(this.table)?.length) this.stale = true;
      return list;
    }
    const out: SyncRecord[] = [];
    const ins: SyncRecord[] = [];
    for (const d of diffs.get(this.table) ?? []) {
      if (d.before && this.keep(d.before)) out.push(d.before);
      if (d.after && this.keep(d.after)) ins.push(d.after);
    }
    if (!out.length && !ins.length) return list;
    return patchSorted(list, out, ins, this.order);
  }
}

/** A sorted list without `out` (objects in it) and with `ins`, as a new array. */
export function patchSorted<T>(list: T[], out: T[], ins: T[], order: (a: T, b: T) => number): T[] {
  if (out.length + ins.length <= 64) {
    // Positions found by binary search in the list as it stands, then one copying pass: a
    // splice into a list of a year's sales costs far more than the copy (V8 leaves its fast
    // path for long arrays).
    const gone: number[] = [];
    for (const r of out) {
      let i = lowerBound(list, r, order);
      if (list[i] !== r) i = list.indexOf(r);
      if (i >= 0) gone.push(i);
    }
    gone.sort((a, b) => a - b);
    const added = ins.map((r) => ({ r, at: lowerBound(list, r, order) })).sort((a, b) => a.at - b.at || order(a.r, b.r));
    // Grown by push: V8 keeps an array made as `new Array(n)` of a year's length as a slow
    // dictionary, and every later read of it slow too.
    const next: T[] = [];
    let g = 0;
    let a = 0;
    for (let i = 0; i < list.length; i++) {
      while (a < added.length && added[a].at === i) next.push(added[a++].r);
      if (g < gone.length && gone[g] === i) {
        while (g < gone.length && gone[g] === i) g++;
        continue;
      }
      next.push(list[i]);
    }
    while (a < added.length) next.push(added[a++].r);
    return next;
  }
  const gone = new Set(out);
  const kept = gone.size ? list.filter((r) => !gone.has(r)) : list;
  const added = ins.slice().sort(order);
  const next: T[] = [];
  let i = 0;
  let j = 0;
  while (i < kept.length && j < added.length) next.push(order(added[j], kept[i]) < 0 ? added[j++] : kept[i++]);
  while (i < kept.length) next.push(kept[i++]);
  while (j < added.length) next.push(added[j++]);
  return next;
}

/** The first position whose element is not before `item`. */
export function lowerBound<T>(list: T[], item: T, order: (a: T, b: T) => number): number {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (order(list[mid], item) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/** A range's rows as the device keeps them between starts (web/data/live-persist.ts). */
export interface KeptRange {
  from: number;
  to: number;
  rows: SyncRecord[];
}

/**
 * The live rows of a table whose `field` is in [from, to), kept up to date from the changes
 * committed: a period's figures need the period's records (today's few hundred, not a year's).
 * Read by the field's index where the table has one; else taken from what the device kept of
 * them between starts (today's payments, say, kept with the figures), and otherwise from the
 * whole table once it is in. Unsorted. Dropped once nobody reads it (unless it is kept between
 * starts), and read again when someone does.
 */
export class RangeRows extends LiveValue<SyncRecord[]> {
  readonly tables: SyncTable[] = [];
  rows = new Map<string, SyncRecord>();
  ready = false;
  loading = false;
  /** Waiting for the whole table, which has no index of the field. */
  waitsForTable = false;
  /**
   * Kept on the device between starts: followed even while nobody reads it, and filled when its
   * table is read for another reader; it asks for no read of its own.
   */
  held = false;
  /** Changes heard while loading (or since the last flush): id → row, or null when gone. */
  pending = new Map<string, SyncRecord | null>();
  /** Changes heard that name no rows: read again. */
  whole = false;
  private reads = 0;

  constructor(
    store: LiveStore,
    readonly table: SyncTable,
    readonly field: string,
    readonly from: number,
    readonly to: number,
  ) {
    super(store);
  }

  /** Whether a row belongs: live, and its value in the range. */
  holds(row: SyncRecord): boolean {
    const t = row[this.field];
    return row.deleted_at == null && typeof t === "number" && t >= this.from && t < this.to;
  }

  private indexed(): boolean {
    return this.store.db.syncTable(this.table).schema.indexes.some((i) => i.name === this.field);
  }

  refresh(diffs: Diffs | null): boolean {
    void diffs;
    if (!this.ready) this.load();
    return false;
  }

  protected build(): SyncRecord[] {
    return [...this.rows.values()];
  }

  protected update(list: SyncRecord[]): SyncRecord[] {
    return list;
  }

  keptForm(): KeptRange | undefined {
    return this.ready ? { from: this.from, to: this.to, rows: [...this.rows.values()] } : undefined;
  }

  /** The rows the device kept of this range, current as of the start: taken unless read already. */
  start(kept: SyncRecord[] | KeptRange): void {
    if (this.ready || Array.isArray(kept) || kept.from !== this.from || kept.to !== this.to) return;
    this.reads++;
    this.loading = false;
    this.waitsForTable = false;
    this.fill(kept.rows);
  }

  private fill(rows: Iterable<SyncRecord>): void {
    this.rows = new Map();
    for (const r of rows) if (this.holds(r)) this.rows.set(r.id, r);
    // What committed while the rows were being read is applied over them: a row read before or
    // after a change comes out the same.
    this.ready = true;
    this.applyPending();
    this.current = { value: this.build(), failed: false, error: undefined };
    this.tell();
  }

  load(): void {
    if (this.loading || this.ready || this.store.closed) return;
    this.loading = true;
    this.whole = false;
    if (!this.indexed()) {
      this.waitsForTable = true;
      this.tableLoaded();
      return;
    }
    const read = ++this.reads;
    const index = this.store.db.syncTable(this.table).where(this.field);
    (this.to === Infinity ? index.aboveOrEqual(this.from) : index.between(this.from, this.to, true, false)).toArray().then(
      (found) => {
        if (this.store.closed || read !== this.reads) return;
        this.loading = false;
        this.fill(found);
      },
      (error) => {
        if (this.store.closed || read !== this.reads) return;
        this.failed(error);
      },
    );
  }

  private failed(error: unknown): void {
    this.loading = false;
    this.current = { value: this.current.value, failed: true, error };
    this.tell();
  }

  /**
   * For the store: its table has loaded (or failed). A range waiting for it takes its rows, and
   * so does one kept between starts that has none yet (its table read for another reader).
   */
  tableLoaded(): void {
    if (this.ready || (!this.waitsForTable && !this.held)) return;
    const t = this.store.table(this.table);
    if (!this.waitsForTable && !t.ready) return;
    if (t.failed) {
      this.waitsForTable = false;
      this.failed(t.error);
      return;
    }
    if (!t.ready) {
      t.load();
      return;
    }
    this.waitsForTable = false;
    this.loading = false;
    this.fill(this.store.rowsNow(this.table));
  }

  /** A committed change of its table. */
  heard(part: TableChange): void {
    if (part.whole) this.whole = true;
    for (const r of part.put) this.pending.set(r.id, r);
    for (const id of part.removed) this.pending.set(id, null);
  }

  /** Applies what was heard; answers whether the rows changed. */
  applyPending(): boolean {
    let changed = false;
    for (const [id, row] of this.pending) {
      if (row && this.holds(row)) {
        this.rows.set(id, row);
        changed = true;
      } else if (this.rows.delete(id)) changed = true;
    }
    this.pending.clear();
    return changed;
  }

  /** For the store's flush: brings the rows up to date; true when readers must be told. */
  flushed(): boolean {
    if (!this.ready) return false;
    if (this.whole) {
      this.ready = false;
      this.pending.clear();
      this.load();
      return false;
    }
    if (!this.applyPending()) return false;
    this.current = { value: this.build(), failed: false, error: undefined };
    return true;
  }

  /** Forgets the rows (nobody reads them): a later reader reads them again. */
  drop(): void {
    this.reads++;
    this.ready = false;
    this.loading = false;
    this.waitsForTable = false;
    this.rows = new Map();
    this.pending.clear();
    this.whole = false;
    this.current = { value: undefined, failed: false, error: undefined };
  }
}

/** One table's rows, read once and then kept up to date. */
export class TableCache {
  rows = new Map<string, SyncRecord>();
  ready = false;
  failed = false;
  error: unknown;
  loading = false;

  constructor(
    private readonly store: LiveStore,
    readonly name: SyncTable,
  ) {}

  /** Asks for the rows; the store reads its tables one at a time, in its own order. */
  load(): void {
    if (this.loading || this.ready) return;
    this.loading = true;
    this.failed = false;
    this.store.queueRead(this);
  }

  /**
   * Reads the rows now, in pieces in key order; for the store, which is called `done` once no
   * more pieces will be asked for (or the read failed), and told when the rows are in. Between
   * two pieces the store may read a table a screen waits for: a year of sales read in one go
   * would hold every other read of the database (and the page, while it is unpacked) until its
   * end. Changes committed meanwhile are applied once
   * the table has loaded, so rows read before or after them come out the same.
   *
   * The pieces' bounds come from a pass over the keys alone (no record unpacked), which runs
   * ahead of the pieces, so that the next piece is asked for while the one before is still being
   * read and unpacked: asked for only once the one before was in, the database stood idle for
   * the round trip and the unpacking. The bounds cover every key, so a row added after the
   * pass is read all the same.
   */
  read(done: () => void): void {
    const db = this.store.db;
    const table = db.syncTable(this.name);
    const rows = new Map<string, SyncRecord>();
    let over = false;
    let released = false;
    // The next history table's read may begin once this one's last piece is asked for: its
    // first pieces are read while this one's last are, and while this one's lists are built
    // from its rows. A screen's own table lets the next go only once the screen has its rows.
    const history = HISTORY_TABLES.has(this.name);
    const release = () => {
      if (released) return;
      released = true;
      done();
    };
    const failed = (error: unknown) => {
      if (over || this.store.closed) return;
      over = true;
      this.loading = false;
      this.failed = true;
      this.error = error;
      release();
      this.store.loaded(this);
    };
    const size = history ? HISTORY_PIECE : READ_PIECE;
    const bounds: IDBValidKey[] = [];
    let boundsIn = false;
    let asked = 0;
    let out = 0;
    let lastIn = false;
    let paused = false;
    // Pieces are taken into the rows in key order, whichever comes in first: two read side by
    // side may end in either order, and the rows keep the table's order (an export's, say).
    const early = new Map<number, SyncRecord[]>();
    let taken = 0;
    const take = (index: number, part: SyncRecord[]) => {
      early.set(index, part);
      for (let p = early.get(taken); p; p = early.get(taken)) {
        early.delete(taken++);
        for (const r of p) rows.set(r.id, r);
      }
    };
    const finish = () => {
      over = true;
      this.rows = rows;
      this.loading = false;
      this.ready = true;
      try {
        // When each table is in, for benchmarks and the browser's performance panel.
        performance.mark(`live:table:${this.name}`);
      } catch {
        // Marks are a help for measuring only.
      }
      release();
      this.store.loaded(this);
    };
    const ask = () => {
      const from = asked === 0 ? undefined : bounds[asked - 1];
      const last = boundsIn && asked === bounds.length;
      const to = last ? undefined : bounds[asked];
      const index = asked++;
      out++;
      const keys = table.where(":id");
      const query = from === undefined ? (to === undefined ? table.toCollection() : keys.below(to)) : to === undefined ? keys.aboveOrEqual(from) : keys.between(from, to, true, false);
      query.toArray().then((part) => {
        if (over || this.store.closed) return;
        out--;
        take(index, part);
        if (last) lastIn = true;
        next();
      }, failed);
      if (last && history) release();
    };
    // After each piece and each bound found: the next pieces, unless a table a screen waits
    // for is to go first (once the pieces out are in).
    const next = () => {
      if (over || paused || this.store.closed) return;
      if (lastIn) {
        if (out === 0) finish();
        return;
      }
      if (this.store.othersWait()) {
        if (out > 0) return;
        paused = true;
        this.store.between(() => {
          paused = false;
          next();
        });
        return;
      }
      while (out < PIECES_OUT && !lastIn && (asked < bounds.length || (boundsIn && asked === bounds.length))) {
        const last = boundsIn && asked === bounds.length;
        ask();
        if (last) break;
      }
    };
    keyBounds(db, this.name, size, () => over || this.store.closed, (key) => {
      bounds.push(key);
      next();
    }).then(() => {
      boundsIn = true;
      next();
    }, failed);
  }
}

/**
 * Every `size`-th key of a table, in order, from one pass over its keys (no record is
 * unpacked): the bounds of its pieces, each told as soon as it is found. The pass ends early
 * once `stopped` (a read that failed, a store closed): its transaction would otherwise hold
 * the database, and a closing or deletion of it, to the table's last key.
 */
function keyBounds(db: ShopDatabase, name: SyncTable, size: number, stopped: () => boolean, found: (key: IDBValidKey) => void): Promise<void> {
  // Opened as a query would open it: a database closed on purpose stays closed.
  const open = db.isOpen() ? Promise.resolve() : db.hasBeenClosed() ? Promise.reject(new Dexie.DatabaseClosedError()) : db.open();
  return open.then(
    () =>
      new Promise<void>((resolve, reject) => {
        const req = db.backendDB().transaction(name, "readonly").objectStore(name).openKeyCursor();
        let first = true;
        req.onsuccess = () => {
          const cursor = req.result;
          if (!cursor || stopped()) return resolve();
          if (!first) found(cursor.key);
          first = false;
          cursor.advance(size);
        };
        req.onerror = () => reject(req.error);
      }),
  );
}

/**
 * Rows per read of a table's pieces. Every other read of the database (a scan's barcode lookup
 * at the till, say) waits for the pieces asked for: in the desktop program's view the till's
 * first scan waited about 280 ms behind a piece of 5,000 customers. Two pieces of this size out
 * at once hold it back no longer than one of 2,000 did.
 */
const READ_PIECE = 1000;

/**
 * Rows per piece of a history table. A table a screen asks for while pieces are being read
 * waits for them: in the desktop program's view a piece of 5,000 payments took seconds, and
 * the till's products, asked for just after the history had begun, waited behind it. Two
 * pieces of this size out at once hold it back no longer than one of 1,000 did.
 */
const HISTORY_PIECE = 500;

/**
 * Pieces asked for at once: the database reads one while the page unpacks the one before (in
 * Chromium, a year of payments read in pieces one at a time took some 30 % longer than one
 * bare read of them; two at a time, as long).
 */
const PIECES_OUT = 2;

/**
 * Tables of a shop's history, which grow with every sale: read after the others a screen asked
 * for, once the screen has drawn what those gave it. What needs all of history at start (the
 * balances, stock levels) is shown from the figures kept on the device meanwhile.
 */
const HISTORY_TABLES: ReadonlySet<SyncTable> = new Set<SyncTable>(["sales", "payments", "returns", "stock_movements", "purchases", "activity_log"]);

interface Pending {
  rows: Map<string, SyncRecord | null>;
  whole: boolean;
}

/** The live data of one shop database for the life of the page. */
export class LiveStore {
  closed = false;
  private readonly tables = new Map<SyncTable, TableCache>();
  private readonly values = new Set<LiveValue<unknown>>();
  /** The parts of tables read by an index, per table, that follow its changes. */
  private readonly ranges = new Map<SyncTable, Set<RangeRows>>();
  private pending = new Map<SyncTable, Pending>();
  private timer: ReturnType<typeof setTimeout> | null = null;
  private queued = false;
  private lastFlush = -Infinity;
  private dueAt = 0;
  // Waiting changes: some of a burst, some of anything else (a sale saved meanwhile, which
  // is shown at the usual pace).
  private burstWaiting = false;
  private otherWaiting = false;
  /** Redraws in a row of a burst's changes alone. */
  private burstRun = 0;
  private readonly stops: (() => void)[] = [];
  /** Flushes so far, and the time they took (values brought up to date, readers told); for tests and benchmarks. */
  flushes = 0;
  flushMs = 0;
  // Whole-table reads, one at a time: reads made side by side share the database's one
  // thread and the page's, so the table a screen shows first would come last.
  private readonly reads: TableCache[] = [];
  private reading = false;
  /** Marks of the committed changes heard (web/data/live-changes.ts). */
  readonly marks = new Set<string>();
  /** Marks of bursts heard under way and not yet heard to have ended. */
  readonly openMarks = new Set<string>();
  /** Changes heard of the kept figures' tables (marked or in a burst). */
  figureChanges = 0;
  // Another tab's changes are taken in one after another, so that a burst's end is taken in
  // only after the rows it covered.
  private otherTab: Promise<void> = Promise.resolve();
  /** Called after a flush that changed any value; the figures' keeper listens. */
  onFlushed: (() => void) | null = null;
  private holds = 0;

  constructor(readonly db: ShopDatabase) {
    this.stops.push(
      onCommitted((name, change, mark, open) => {
        if (name !== this.db.name) return;
        this.heard(change, open !== undefined);
        this.heardMarks(mark, open);
      }),
      onOtherTabCommitted((name, keys, mark, open) => {
        if (name !== this.db.name) return;
        if (open) this.openMarks.add(open);
        // Counted as soon as it is told, before its rows are read: a table read meanwhile may hold them.
        if (mark || open) this.figureChanges++;
        this.otherTab = this.otherTab.then(() => this.readChanged(keys, mark, open));
      }),
    );
  }

  private readonly named = new Map<string, LiveValue<unknown>>();

  /** The value of that name in this store, made on first use. */
  value<V extends LiveValue<unknown>>(name: string, make: (store: LiveStore) => V): V {
    let v = this.named.get(name) as V | undefined;
    if (!v) {
      v = make(this);
      v.name = name;
      this.named.set(name, v);
    }
    return v;
  }

  table(name: SyncTable): TableCache {
    let t = this.tables.get(name);
    if (!t) {
      t = new TableCache(this, name);
      this.tables.set(name, t);
    }
    return t;
  }

  /** A value with readers: its tables are read (once) and it is kept up to date from then on. */
  need(value: LiveValue<unknown>): void {
    if (value instanceof RangeRows) {
      this.follow(value);
      if (!value.ready) value.load();
      return;
    }
    // Inputs first: values are refreshed in the order they were first needed.
    for (const input of value.inputs) this.need(input);
    if (!this.values.has(value)) {
      this.values.add(value);
      if (value.refresh(null)) value.tell();
    }
    for (const name of value.tables) this.table(name).load();
  }

  /** A range of rows follows its table's changes from now on (read when it is needed). */
  follow(range: RangeRows): void {
    let set = this.ranges.get(range.table);
    if (!set) {
      set = new Set();
      this.ranges.set(range.table, set);
    }
    set.add(range);
    if (!range.ready && this.tables.get(range.table)?.ready) range.tableLoaded();
  }

  /** Between two pieces of a table's read: the tables screens wait for go first. */
  between(go: () => void): void {
    if (this.closed) return;
    const i = this.reads.findIndex((t) => !HISTORY_TABLES.has(t.name));
    if (i < 0) {
      go();
      return;
    }
    const [table] = this.reads.splice(i, 1);
    table.read(() => this.between(go));
  }

  /** A table waits for its turn to be read. */
  queueRead(table: TableCache): void {
    if (!this.reads.includes(table)) this.reads.push(table);
    this.nextRead();
  }

  /** Whether a table that is not of the history waits for its turn (it goes before the history's next piece). */
  othersWait(): boolean {
    return this.reads.some((t) => !HISTORY_TABLES.has(t.name));
  }

  /**
   * The history table to read next: one whose rows a period's figures on screen wait for (today's
   * payments, say, which have no index by date) before those that only lists and figures of all
   * of history need (the balances, the sales with a due date), which are shown from the kept
   * figures meanwhile or need every table anyway.
   */
  private nextHistory(): number {
    const waitedFor = this.reads.findIndex((t) => [...(this.ranges.get(t.name) ?? [])].some((r) => r.waitsForTable && r.listeners.size > 0 && r.from > -Infinity));
    return waitedFor >= 0 ? waitedFor : 0;
  }

  private nextRead(afterHistory = false): void {
    if (this.reading || this.closed || this.reads.length === 0) return;
    this.reading = true;
    const done = (history: boolean) => () => {
      this.reading = false;
      this.nextRead(history);
    };
    const other = this.reads.findIndex((t) => !HISTORY_TABLES.has(t.name));
    if (other >= 0) {
      this.reads.splice(other, 1)[0].read(done(false));
      return;
    }
    if (afterHistory) {
      // One history table after another, straight on: the screen has drawn what its own tables gave.
      this.reads.splice(this.nextHistory(), 1)[0].read(done(true));
      return;
    }
    // After the frame that shows what the tables read so far gave (a hidden page, which draws
    // none, a moment later); chosen then, once the screen has asked for all it shows.
    let started = false;
    const go = () => {
      if (started || this.closed) return;
      started = true;
      this.reading = false;
      if (this.reads.length === 0 || this.othersWait()) return this.nextRead();
      this.reading = true;
      this.reads.splice(this.nextHistory(), 1)[0].read(done(true));
    };
    const raf = (globalThis as { requestAnimationFrame?: (f: () => void) => number }).requestAnimationFrame;
    if (raf) raf(() => setTimeout(go, 0));
    setTimeout(go, raf ? 100 : 0);
  }

  /** A table finished loading (or failed): values built on it are made and told. */
  loaded(table: TableCache): void {
    for (const range of this.ranges.get(table.name) ?? []) range.tableLoaded();
    for (const v of this.values) if (v.tables.includes(table.name) && v.refresh(null)) v.tell();
    if (this.pending.has(table.name)) this.schedule();
  }

  private heard(change: CommittedChange, inBurst: boolean): void {
    let any = false;
    for (const [name, part] of change) {
      for (const range of this.ranges.get(name) ?? []) {
        range.heard(part);
        any = true;
      }
      const t = this.tables.get(name);
      if (!t) continue;
      if (t.failed) {
        // A table that could not be read is tried again after a change.
        t.load();
        continue;
      }
      const p = this.pendingOf(name);
      if (part.whole) p.whole = true;
      for (const r of part.put) p.rows.set(r.id, r);
      for (const id of part.removed) p.rows.set(id, null);
      any = true;
    }
    if (!any) return;
    this.waiting(inBurst);
    this.schedule();
  }

  private heardMarks(mark: string | undefined, open: string | undefined): void {
    if (open) {
      this.openMarks.add(open);
      this.figureChanges++;
    }
    if (mark) {
      if (this.openMarks.delete(mark)) this.burstRun = 0;
      this.marks.add(mark);
      this.figureChanges++;
    }
  }

  /** Another tab changed these rows: read just them (the whole table when it names none). */
  private async readChanged(keys: Map<SyncTable, string[] | null>, mark: string | undefined, open: string | undefined): Promise<void> {
    const wanted: [SyncTable, string[]][] = [];
    const rangesOf = (name: SyncTable) => this.ranges.get(name) ?? [];
    for (const [name, ids] of keys) {
      const ranged = this.ranges.has(name);
      if (!this.tables.has(name) && !ranged) continue;
      if (ids === null) {
        if (this.tables.has(name)) this.pendingOf(name).whole = true;
        for (const range of rangesOf(name)) range.heard({ put: [], removed: [], whole: true });
      } else wanted.push([name, ids]);
    }
    if (wanted.length) {
      // All of them in one read, side by side: a sale touches four or five tables, and a round
      // trip per table would come before every screen showing it.
      try {
        const rows = await this.db.transaction("r", wanted.map(([name]) => this.db.syncTable(name)), () =>
          Promise.all(wanted.map(([name, ids]) => this.db.syncTable(name).bulkGet(ids))),
        );
        wanted.forEach(([name, ids], k) => {
          if (this.tables.has(name)) {
            const p = this.pendingOf(name);
            ids.forEach((id, i) => p.rows.set(id, rows[k][i] ?? null));
          }
          const part: TableChange = { put: [], removed: [], whole: false };
          ids.forEach((id, i) => (rows[k][i] ? part.put.push(rows[k][i]!) : part.removed.push(id)));
          for (const range of rangesOf(name)) range.heard(part);
        });
      } catch {
        for (const [name] of wanted) {
          if (this.tables.has(name)) this.pendingOf(name).whole = true;
          for (const range of rangesOf(name)) range.heard({ put: [], removed: [], whole: true });
        }
      }
      this.waiting(open !== undefined);
    }
    this.heardMarks(mark, open);
    // Nothing was typed here, so there is no frame of this page's own to let through first.
    this.schedule(false);
  }

  /** A loaded table's rows with the changes heard but not yet applied to it. */
  rowsNow(name: SyncTable): Iterable<SyncRecord> {
    const t = this.table(name);
    const p = this.pending.get(name);
    if (!p?.rows.size) return t.rows.values();
    const rows = new Map(t.rows);
    for (const [id, row] of p.rows) {
      if (row) rows.set(id, row);
      else rows.delete(id);
    }
    return rows.values();
  }

  private pendingOf(name: SyncTable): Pending {
    let p = this.pending.get(name);
    if (!p) {
      p = { rows: new Map(), whole: false };
      this.pending.set(name, p);
    }
    return p;
  }

  private waiting(inBurst: boolean): void {
    if (inBurst) this.burstWaiting = true;
    else this.otherWaiting = true;
  }

  private gap(): number {
    if (this.otherWaiting || !this.burstWaiting) return FLUSH_GAP_MS;
    return Math.min(BURST_GAP_MAX_MS, FLUSH_GAP_MS * 2 ** this.burstRun);
  }

  private schedule(afterFrame = true): void {
    if (this.queued || this.closed) return;
    const gap = this.gap();
    if (this.timer) {
      // A change outside the burst does not wait for the burst's longer gap.
      if (this.dueAt <= this.lastFlush + gap) return;
      clearTimeout(this.timer);
      this.timer = null;
    }
    const since = performance.now() - this.lastFlush;
    if (since >= gap) {
      // A change after a quiet spell is shown at once, just after the frame that shows what the
      // keypress itself drew (a saved moment, a cleared cart); a hidden page, which draws no
      // frames, gets it a moment later. Another tab's change is shown at once.
      this.queued = true;
      let done = false;
      const run = () => {
        if (done) return;
        done = true;
        this.queued = false;
        this.flush();
      };
      const raf = afterFrame ? (globalThis as { requestAnimationFrame?: (f: () => void) => number }).requestAnimationFrame : undefined;
      if (raf) raf(() => setTimeout(run, 0));
      setTimeout(run, raf ? 50 : 0);
    } else {
      this.dueAt = this.lastFlush + gap;
      this.timer = setTimeout(() => {
        this.timer = null;
        this.flush();
      }, gap - since);
    }
  }

  /**
   * Keeps what is heard from the screens until the answer is called: a save on its way to
   * being shown as saved goes first, and the screens redraw for it (and for any change before
   * it) just after.
   */
  hold(): () => void {
    this.holds++;
    let held = true;
    return () => {
      if (!held) return;
      held = false;
      this.holds--;
      if (this.holds === 0 && this.pending.size) this.schedule();
    };
  }

  /** Applies every change heard so far; values that changed tell their readers once. */
  flush(): void {
    if (this.closed || this.holds > 0) return;
    this.lastFlush = performance.now();
    this.flushes++;
    if (!this.burstWaiting) this.burstRun = 0;
    else if (!this.otherWaiting) this.burstRun++;
    this.burstWaiting = this.otherWaiting = false;
    const work = this.pending;
    this.pending = new Map();
    const diffs: Diffs = new Map();
    const reread: TableCache[] = [];
    for (const [name, p] of work) {
      const t = this.tables.get(name);
      if (!t) continue;
      if (!t.ready) {
        // Still loading: applied once it has loaded (a row already read is replaced by itself).
        if (t.loading) this.pending.set(name, p);
        continue;
      }
      if (p.whole) {
        reread.push(t);
        continue;
      }
      const list: Diff[] = [];
      for (const [id, row] of p.rows) {
        const before = t.rows.get(id);
        if (row) t.rows.set(id, row);
        else t.rows.delete(id);
        if (before || row) list.push({ id, before, after: row ?? undefined });
      }
      if (list.length) diffs.set(name, list);
    }
    const told: LiveValue<unknown>[] = [];
    if (diffs.size) for (const v of this.values) if (v.refresh(diffs)) told.push(v);
    for (const set of this.ranges.values()) {
      for (const range of set) {
        if (range.listeners.size === 0 && !range.held) {
          range.drop();
          set.delete(range);
        } else if (range.flushed()) told.push(range);
      }
    }
    for (const v of told) v.tell();
    if (told.length) this.onFlushed?.();
    for (const t of reread) {
      t.ready = false;
      t.load();
    }
    this.flushMs += performance.now() - this.lastFlush;
  }

  /** Nothing heard is waiting to be applied, and every table read is loaded. */
  settled(): boolean {
    if (this.pending.size || this.timer || this.queued) return false;
    for (const t of this.tables.values()) if (t.loading) return false;
    for (const set of this.ranges.values()) for (const range of set) if (range.loading || range.pending.size) return false;
    return true;
  }

  /** The values made so far. */
  made(): LiveValue<unknown>[] {
    return [...this.named.values()];
  }

  /** Runs `fn` when the store is closed. */
  onClose(fn: () => void): void {
    this.stops.push(fn);
  }

  close(): void {
    this.closed = true;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    for (const stop of this.stops) stop();
  }
}

let store: LiveStore | null = null;

/** The live data of the current shop database. */
export function liveStore(): LiveStore {
  const db = currentDb();
  if (!store || store.db !== db) {
    store?.close();
    store = new LiveStore(db);
  }
  return store;
}

/** Forgets the live data; for tests, which reset the database between cases. */
export function resetLiveStoreForTests(): void {
  store?.close();
  store = null;
}
