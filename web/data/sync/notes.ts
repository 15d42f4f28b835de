import type { ShopDatabase, SyncTable } from "../db";
import type { RemoteRow } from "../remote/adapter";

// Some acts of two devices meet only once both have synced: a layaway cancelled on one till
// and paid off on the other. The pull notes the records such rows name, so that the work after
// the pull (settling the two acts, web/lib/selling/layaway-settle.ts) looks at those records
// alone rather than at a whole table. The notes are written with the table's cursor in one
// transaction: a page closed after the cursor moved still leaves them for the next run.

export interface PullNotes {
  /** The meta key the noted keys are kept under. */
  key: string;
  /** The key a pulled row of `table` names, or null. */
  note(table: SyncTable, row: RemoteRow): string | null;
  /** Not noted while a table is pulled into a device that held none of it. */
  notOnFirstPull?: boolean;
}

function text(v: unknown): string | null {
  return typeof v === "string" && v !== "" ? v : null;
}

/** The layaways that pulled layaways, their sales, payments and stock movements name. */
export const layawayNotes: PullNotes = {
  key: "pulled:layaways",
  note(table, row) {
    switch (table) {
      case "layaways":
        return text(row.id);
      case "sales":
      case "payments":
        return text(row.layaway_id);
      case "stock_movements":
        return row.reason === "layaway" ? text(row.ref_id) : null;
      default:
        return null;
    }
  },
};

/**
 * The sales that pulled voided sales and sales' stock movements name. A sale is voided on the
 * device that holds it, which reverses the stock movements it holds of it: on a network that
 * fails between tables, a till can hold a sale and not yet its movements. Once a movement of a
 * voided sale arrives, the work after the pull reverses it too (web/lib/selling/void-settle.ts).
 */
export const voidNotes: PullNotes = {
  key: "pulled:voids",
  notOnFirstPull: true,
  note(table, row) {
    switch (table) {
      case "sales":
        return row.status === "void" && row.kind === "sale" ? text(row.id) : null;
      case "stock_movements":
        return row.reason === "sale" ? text(row.ref_id) : null;
      default:
        return null;
    }
  },
};

/** Every note the pull of a shop takes for the work after it. */
export const pulledActNotes: readonly PullNotes[] = [layawayNotes, voidNotes];

/** The keys noted under `notes`, oldest first. */
export async function notedKeys(db: ShopDatabase, notes: Pick<PullNotes, "key">): Promise<string[]> {
  const v = (await db.meta.get(notes.key))?.value;
  return Array.isArray(v) ? v.filter((k): k is string => typeof k === "string") : [];
}

/** Adds keys to the notes; call it inside a transaction over `meta`. */
export async function addNotedKeys(db: ShopDatabase, key: string, keys: Iterable<string>): Promise<void> {
  const all = new Set(await notedKeys(db, { key }));
  const before = all.size;
  for (const k of keys) all.add(k);
  if (all.size !== before) await db.meta.put({ key, value: [...all] });
}

/** Takes keys off the notes once their work is done; keys noted meanwhile stay. */
export async function clearNotedKeys(db: ShopDatabase, notes: Pick<PullNotes, "key">, done: Iterable<string>): Promise<void> {
  await db.transaction("rw", db.meta, async () => {
    const gone = new Set(done);
    const left = (await notedKeys(db, notes)).filter((k) => !gone.has(k));
    if (left.length) await db.meta.put({ key: notes.key, value: left });
    else await db.meta.delete(notes.key);
  });
}
