// What the backend refused for good, kept on the device so that the backup screen and the
// header's badge can say what is not backed up, of what and why, for as long as it is so.
//
// The push writes these notes (web/data/sync/push.ts); screens read them through
// web/data/backup-state.ts and let the user put away the ones that need nothing more.
import { currentDb, isSyncTable, type ShopDatabase, type SyncTable } from "./db";

/** The meta key of the notes; a device setting, never synchronised. */
export const REFUSALS_KEY = "sync_refused";

export interface Refusal {
  table: SyncTable;
  id: string;
  /** The backend's reason, as it worded it (`not_allowed`, `owner_only`, …). */
  message: string;
  /** When the backend first refused the record as it now stands, epoch ms. */
  at: number;
  /**
   * The backend keeps its own copy of the record, which the device took in place of its
   * change, and the act's other records went back to what the backend holds too (those it
   * never held are gone from the device with the act): the act is undone. Without it, the
   * backend holds nothing of the change: the act stays queued on this device only.
   */
  undone?: true;
  /**
   * The other records of the act, which wait with it (its sale's payments and stock
   * movements, its activity entry): none of them is backed up until the act lands whole.
   */
  along?: RecordKey[];
}

export interface RecordKey {
  table: SyncTable;
  id: string;
}

export function refusalKey(r: { table: string; id: string }): string {
  return `${r.table}:${r.id}`;
}

/** The notes of a stored value, dropping what is not a note. */
export function readRefusals(value: unknown): Refusal[] {
  if (!Array.isArray(value)) return [];
  const out: Refusal[] = [];
  for (const v of value) {
    if (!v || typeof v !== "object") continue;
    const { table, id, message, at, undone, along } = v as Record<string, unknown>;
    if (!isSyncTable(table) || typeof id !== "string" || !id) continue;
    const others = Array.isArray(along) ? along.filter((k): k is RecordKey => !!k && isSyncTable(k.table) && typeof k.id === "string" && !!k.id) : [];
    out.push({
      table,
      id,
      message: typeof message === "string" ? message : "",
      at: typeof at === "number" ? at : 0,
      ...(undone === true ? { undone: true as const } : {}),
      ...(others.length && undone !== true ? { along: others.map((k) => ({ table: k.table, id: k.id })) } : {}),
    });
  }
  return out;
}

/**
 * The records that wait on this device because the backend refused their act: each refused
 * record not undone and the others of its act, as `refusalKey`s.
 */
export function waitingKeys(list: readonly Refusal[]): Set<string> {
  const keys = new Set<string>();
  for (const r of list) {
    if (r.undone) continue;
    keys.add(refusalKey(r));
    for (const k of r.along ?? []) keys.add(refusalKey(k));
  }
  return keys;
}

export async function refusals(db: ShopDatabase = currentDb()): Promise<Refusal[]> {
  return readRefusals((await db.meta.get(REFUSALS_KEY))?.value);
}

/**
 * Stores the notes. Inside a transaction it is awaited as the database's own promise, which
 * keeps the transaction open across the await.
 */
export function storeRefusals(db: ShopDatabase, list: Refusal[]): Promise<unknown> {
  return list.length ? db.meta.put({ key: REFUSALS_KEY, value: list }) : db.meta.delete(REFUSALS_KEY);
}

/** Puts away the notes of changes the shop did not accept; those not backed up stay. */
export async function dismissUndone(db: ShopDatabase = currentDb()): Promise<void> {
  await db.transaction("rw", db.meta, async () => {
    const list = readRefusals((await db.meta.get(REFUSALS_KEY))?.value);
    await storeRefusals(db, list.filter((r) => !r.undone));
  });
}

/** Records refused with one reason in one table. */
export interface RefusalGroup {
  table: SyncTable;
  message: string;
  count: number;
}

/** The notes grouped by table and reason, in the order they were first refused. */
export function refusalGroups(list: readonly Refusal[]): RefusalGroup[] {
  const groups = new Map<string, RefusalGroup>();
  for (const r of [...list].sort((a, b) => a.at - b.at)) {
    const key = `${r.table}\u0000${r.message}`;
    const g = groups.get(key);
    if (g) g.count++;
    else groups.set(key, { table: r.table, message: r.message, count: 1 });
  }
  return [...groups.values()];
}
