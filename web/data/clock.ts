import type { ShopDatabase } from "./db";

// The stamps a device writes into `updated_at`. The backend keeps the copy of a record with the
// greater `updated_at`, so a stamp has to say "after" and not merely "at this wall time": a
// phone whose clock is twenty seconds slow that voids a sale it pulled would otherwise stamp
// the void before the sale, and the backend would keep the sale as it was while the void's
// stock movement stood.
//
// A hybrid logical clock per shop database: a stamp is the wall time where that is ahead, and
// otherwise one millisecond past the greatest stamp this database has seen, its own stamps and
// every row it pulled. The greatest is kept in meta (`CLOCK_KEY`) by the transactions that
// write records and by the pull, so a restart or another tab of the same shop never runs
// behind it. How far a stamp may run ahead of the backend's clock stays the backend's to bound.

export const CLOCK_KEY = "clock";

const seen = new WeakMap<ShopDatabase, number>();

function finite(v: unknown): number {
  const n = typeof v === "number" ? v : Number(v);
  return Number.isFinite(n) ? n : 0;
}

/** The greatest stamp this page has seen or issued in `db`. */
export function greatestSeen(db: ShopDatabase): number {
  return seen.get(db) ?? 0;
}

/** Notes stamps read from rows of `db` (pulled, or taken back from the backend). */
export function noteSeen(db: ShopDatabase, stamp: unknown): void {
  const t = finite(stamp);
  if (t > greatestSeen(db)) seen.set(db, t);
}

/** The greatest `updated_at` among rows. */
export function greatestStamp(rows: readonly object[]): number {
  let max = 0;
  for (const r of rows) {
    const t = finite((r as { updated_at?: unknown }).updated_at);
    if (t > max) max = t;
  }
  return max;
}

/**
 * The least stamp `db` may write next: one past everything it has seen (`stored` is the value
 * kept in meta, read in the transaction that will write with it). A write stamps the wall time
 * of its act where that is later. A stamp counts as seen once written (`keepClock`, `noteSeen`).
 */
export function nextStamp(db: ShopDatabase, stored?: unknown): number {
  return Math.max(greatestSeen(db), finite(stored)) + 1;
}

/** The stamp of a write made at `wall` (its act's time) by a transaction whose least stamp is `floor`. */
export function stampAt(wall: unknown, floor: number): number {
  const t = finite(wall) || Date.now();
  return t > floor ? t : floor;
}

/**
 * The stamp for a change of `copy` made with `stamp`: later than the copy's own. A copy that
 * carries the stamp itself was written earlier in the same act, which the change belongs to.
 */
export function stampAfter(copy: object | undefined, stamp: number): number {
  const had = finite((copy as { updated_at?: unknown } | undefined)?.updated_at);
  return had > stamp ? had + 1 : stamp;
}

/**
 * Raises the stored clock of `db` to `stamp`; call it inside a transaction over `meta`. Answers
 * the meta write, or null when the stored value is already as far.
 */
export function keepClock(db: ShopDatabase, stored: unknown, stamp: number): Promise<unknown> | null {
  noteSeen(db, stamp);
  const greatest = greatestSeen(db);
  return greatest > finite(stored) ? db.meta.put({ key: CLOCK_KEY, value: greatest }) : null;
}
