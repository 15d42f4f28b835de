import type { ShopDatabase } from "./db";
import { CHANGE_MARK_PREFIX, burstOpenHere } from "./live-changes";
import type { LiveStore, LiveValue } from "./live-tables";

// The figures that need all of history (balances, stock levels) kept on the device between
// starts, in `meta`, which the sync never sends: a start shows them without reading every sale,
// payment and movement, and reads the tables behind them at leisure. Beside them, the few rows
// the day's figures need from tables without an index by date (today's payments, returns and
// stock movements) and the sales with a due date, for the same reason.
//
// Kept figures are current only while no change of their tables has happened since they were
// kept. Every transaction writing those tables leaves a mark in `meta` (web/data/live-changes.ts),
// in the same transaction; keeping the figures removes, in one transaction, exactly the marks of
// the changes they include. A mark left over (a page closed before it kept the figures again, a
// change in another tab not yet heard) means the kept figures are not used: the start works them
// out from the tables as before. A burst of writes (a pull) shares one mark, written before its
// first write and heard only after its last: figures are not kept while a burst is under way.

export const FIGURES_KEY = "derived:figures";
// Raised whenever the rules behind the figures change: a device drops what it kept under the
// old ones.
const FIGURES_VERSION = 2;
const KEEP_AFTER_MS = 3000;

/** The figures as kept: each in the form its live value keeps (`keptForm`) and starts from. */
export interface KeptFigures {
  tag: string;
  balances?: unknown;
  stock?: Map<string, number>;
  suppliers?: unknown;
  todayPayments?: unknown;
  todayReturns?: unknown;
  todayMovements?: unknown;
  dueSales?: unknown;
}

export type FigureName = "balances" | "stock" | "suppliers" | "todayPayments" | "todayReturns" | "todayMovements" | "dueSales";

function figuresTag(): string {
  // Figures worked out by another build may follow other rules.
  const env = (import.meta as { env?: Record<string, string | undefined> }).env;
  return `${FIGURES_VERSION}:${env?.VITE_BUNDLE_CODE ?? "dev"}`;
}

/**
 * The kept figures when they are current (no change since they were kept), and the marks of
 * the changes made so far that they lack: a page that reads its tables after this includes them.
 */
export async function readKeptFigures(db: ShopDatabase): Promise<{ figures: KeptFigures | undefined; marks: string[] }> {
  return db.transaction("r", db.meta, async () => {
    const entry = await db.meta.get(FIGURES_KEY);
    const figures = entry?.value as KeptFigures | undefined;
    const marks = (await db.meta.where("key").startsWith(CHANGE_MARK_PREFIX).primaryKeys()) as string[];
    return { figures: figures && figures.tag === figuresTag() && marks.length === 0 ? figures : undefined, marks };
  });
}

/**
 * Keeps the figures when they include every change marked so far: answers whether it did.
 * `included` are the marks of the changes the figures were worked out with.
 */
export async function keepFigures(db: ShopDatabase, figures: Omit<KeptFigures, "tag">, included: Set<string>): Promise<boolean> {
  return db.transaction("rw", db.meta, async () => {
    const marks = (await db.meta.where("key").startsWith(CHANGE_MARK_PREFIX).primaryKeys()) as string[];
    if (marks.some((m) => !included.has(m))) return false;
    await db.meta.put({ key: FIGURES_KEY, value: { ...figures, tag: figuresTag() } });
    if (marks.length) await db.meta.bulkDelete(marks);
    return true;
  });
}

/** Starts the store's figures from the kept ones, and keeps them again after changes. */
export class FigureKeeper {
  private readonly values = new Map<FigureName, LiveValue<unknown>>();
  private read: Promise<KeptFigures | undefined> | null = null;
  // Changes made before this page heard any: every table it reads includes them.
  private readonly before = new Set<string>();
  private marksAtRead = -1;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private readonly stop: () => void;

  constructor(private readonly store: LiveStore) {
    store.onFlushed = () => this.later();
    const hidden = () => {
      if (typeof document !== "undefined" && document.visibilityState === "hidden") void this.keepNow();
    };
    const target = typeof document !== "undefined" ? document : undefined;
    target?.addEventListener("visibilitychange", hidden);
    this.stop = () => target?.removeEventListener("visibilitychange", hidden);
  }

  /** A figure of the store: started from the kept value when that is still current. */
  add(name: FigureName, value: LiveValue<unknown>): void {
    this.values.set(name, value);
    if (!this.read) {
      // The store hears every change from here on, so figures read now miss none that follows.
      this.marksAtRead = this.store.figureChanges;
      this.read = readKeptFigures(this.store.db).then(
        ({ figures, marks }) => {
          for (const m of marks) this.before.add(m);
          return figures;
        },
        () => undefined,
      );
    }
    void this.read.then((figures) => {
      const kept = figures?.[name];
      // Only while nothing has changed since the read; otherwise the tables decide.
      if (kept !== undefined && this.store.figureChanges === this.marksAtRead && !this.store.closed) value.start(kept);
    });
  }

  private later(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.keepNow();
    }, KEEP_AFTER_MS);
  }

  /** Keeps the figures as they stand, when everything heard has been applied to them. */
  async keepNow(): Promise<boolean> {
    if (this.store.closed || !this.read) return false;
    await this.read;
    if (!this.store.settled()) {
      this.later();
      return false;
    }
    const figures: Omit<KeptFigures, "tag"> = {};
    for (const [name, value] of this.values) {
      if (value.state.failed || value.kept || value.state.value === undefined) continue;
      (figures as Record<string, unknown>)[name] = value.keptForm();
    }
    if (Object.keys(figures).length === 0) return false;
    // A burst's mark counts only once its end was heard: its rows come after the mark itself.
    const open = (m: string) => this.store.openMarks.has(m) || burstOpenHere(m);
    const included = new Set([...this.before, ...this.store.marks].filter((m) => !open(m)));
    try {
      const done = await keepFigures(this.store.db, figures, included);
      if (!done) this.later();
      return done;
    } catch {
      return false;
    }
  }

  close(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    this.stop();
  }
}
