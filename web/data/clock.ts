import type { ShopDatabase } from "./db";

// The stamps a device writes into `updated_at`. The backend keeps the copy of a record with the
// greater `updated_at`, so a stamp has to say "after" and not merely "at this wall time": a
// phone whose clock is twenty seconds slow that voids a sale it pulled would otherwise stamp
// the void before the sale, and the backend would keep the sale as it was while the void's
// stock movement stood.
//
// A hybrid logical clock per shop database: a stamp is the wall time where that is ahead, and
// otherwise one millisecond past the greatest stamp this database has seen, its own stamps and
// every row it pulled. Where the greatest ran ahead of the device's clock it is kept in meta
// (`CLOCK_KEY`) by the transactions that write records and by the pull, so that a restart never
// runs behind it; a page reads it once. (Every write is stamped strictly after the stored copy
// it replaces too, read in its own transaction, so that neither another tab's stamps nor a copy
// pulled in the same millisecond leave an act at or behind its copy: of two equal stamps the
// backend keeps whichever arrives last.)
//
// The wall time is the backend's, as far as the device knows it: once a sync has measured how
// far the backend's clock is from this device's (`OFFSET_KEY`), the device's clock is read
// with that correction, once, by the writer. The backend believes a stamp up to
// `CLOCK_ALLOWANCE_MS` ahead of its own clock and brings a later one down to its clock when it
// stores it; such a stamp orders nothing against other devices' (the backend gives the same
// copy sent again the time it gave it first, so that it never passes what others changed
// meanwhile). A stamp this device made beyond that before it knew its clock was wrong counts
// only as the backend's time now: that is as far as the backend took it.

export const CLOCK_KEY = "clock";
export const OFFSET_KEY = "clock_offset";

/** The backend trusts a device time this far ahead of its own clock. */
export const CLOCK_ALLOWANCE_MS = 300_000;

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
 * How far past the backend's time now a stamp it brought down may lie, for what the device
 * measured of the backend's clock is itself off by a part of a round trip.
 */
const MEASURE_SLACK_MS = 2_000;

/** How stamps are made in one write transaction. */
export interface Stamping {
  /** How far the backend's clock is ahead of this device's, in ms; 0 before any measure. */
  offset: number;
  /** The backend's time now, as far as this device knows it. */
  now: number;
  /**
   * The latest stamp the backend believes, once the device has measured its clock; before,
   * it cannot tell a stamp from the future from its own clock being slow.
   */
  ceiling: number;
  /** The least stamp to write: one past all the database has seen. */
  floor: number;
}

/** A stamp as the backend holds it, as far as this device can tell. */
function believed(t: number, s: Pick<Stamping, "now" | "ceiling">): number {
  return t > s.ceiling ? s.now + MEASURE_SLACK_MS : t;
}

/**
 * How the next write of `db` stamps, from the clock and the offset kept in its meta (`loadClock`,
 * once a page). A stamp counts as seen once written (`keepClock`).
 */
export function stamping(db: ShopDatabase, stored?: unknown, offset?: unknown, wall: number = Date.now()): Stamping {
  const measured = typeof offset === "number" && Number.isFinite(offset);
  const off = measured ? offset : 0;
  const now = wall + off;
  const ceiling = measured ? now + CLOCK_ALLOWANCE_MS : Infinity;
  return { offset: off, now, ceiling, floor: believed(Math.max(greatestSeen(db), finite(stored)), { now, ceiling }) + 1 };
}

/** The stamp of a write whose act happened at `wall` on this device's clock. */
export function stampAt(wall: unknown, s: Stamping): number {
  const t = (finite(wall) || Date.now()) + s.offset;
  return t > s.floor ? t : s.floor;
}

/**
 * The stamp for a change of `copy` made with `stamp`: strictly later than the copy's own, as the
 * backend holds it. A copy of the same millisecond (written by another page, or pulled) would
 * otherwise share its stamp, and of two equal stamps the backend keeps whichever arrives last.
 */
export function stampAfter(copy: object | undefined, stamp: number, s: Stamping): number {
  const had = believed(finite((copy as { updated_at?: unknown } | undefined)?.updated_at), s);
  return had >= stamp ? had + 1 : stamp;
}

/** What this page holds of the clock kept in a database's meta. */
interface KeptClock {
  /** The greatest stamp known to be kept in meta. */
  stored: number;
  /** The backend's clock less this device's, as last measured; undefined before any measure. */
  offset: number | undefined;
}

const kept = new WeakMap<ShopDatabase, KeptClock>();

/** The clock of `db` as this page holds it, or undefined before `loadClock`. */
export function keptClock(db: ShopDatabase): KeptClock | undefined {
  return kept.get(db);
}

/** Reads the clock and offset kept in the meta of `db`, once a page; call it inside a transaction over meta. */
export async function loadClock(db: ShopDatabase): Promise<KeptClock> {
  const had = kept.get(db);
  if (had) return had;
  const [clock, offset] = await db.meta.bulkGet([CLOCK_KEY, OFFSET_KEY]);
  const off = offset?.value;
  const loaded: KeptClock = { stored: finite(clock?.value), offset: typeof off === "number" && Number.isFinite(off) ? off : undefined };
  noteSeen(db, loaded.stored);
  kept.set(db, loaded);
  return loaded;
}

/**
 * Raises the clock kept in the meta of `db` to `stamp`; call it inside a transaction over `meta`,
 * after `loadClock`. Answers the meta write, or null when there is nothing to keep: the kept
 * value is as far, or the clock stamps are read from (`now`: this device's, corrected as
 * `stamping` corrects it, by default with the offset held) is past the stamp, and so will be at
 * any later start. A device whose clock is right writes nothing more with its records. Another
 * tab may have kept more meanwhile: what is kept never goes down.
 */
export function keepClock(db: ShopDatabase, stamp: number, now?: number): Promise<unknown> | null {
  noteSeen(db, stamp);
  const greatest = greatestSeen(db);
  const held = kept.get(db);
  if (!held || greatest <= held.stored || greatest <= (now ?? Date.now() + (held.offset ?? 0))) return null;
  held.stored = greatest;
  return db.meta.get(CLOCK_KEY).then((entry) => (finite(entry?.value) >= greatest ? undefined : db.meta.put({ key: CLOCK_KEY, value: greatest })));
}

/** Keeps how far the backend's clock is ahead of this device's (ms), as a sync measured it. */
export async function keepOffset(db: ShopDatabase, offset: number | null | undefined): Promise<void> {
  if (typeof offset !== "number" || !Number.isFinite(offset)) return;
  const value = Math.round(offset);
  await db.meta.put({ key: OFFSET_KEY, value });
  const held = kept.get(db);
  if (held) held.offset = value;
}
