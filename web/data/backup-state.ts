// The backup state of the current shop for the screens: what the backend refused, kept on the
// device (web/data/refusals.ts), and the changes still waiting to be sent. It loads nothing of
// the synchronisation, so the header can read it on every page.
import { currentDb, type ShopDatabase } from "./db";
import { useCachedQuery } from "./live";
import { readRefusals, refusalKey, REFUSALS_KEY, waitingKeys, type Refusal } from "./refusals";

/** What the device knows of its backup beyond the last run's outcome. */
export interface BackupState {
  /** Records the backend refused and holds nothing of: they exist on this device only. */
  notBackedUp: Refusal[];
  /** Changes the backend refused and replaced with its own copy, not yet seen by the user. */
  undone: Refusal[];
  /** Outbox rows of changes still to be sent, those of records not backed up (and their acts) left out. */
  waiting: number;
}

/**
 * The backup state, as a chain of the database's own promises: a live query that awaits a
 * native promise between two reads loses its place, and with it the live queries of the page
 * stop hearing of changes.
 */
function readBackupState(db: ShopDatabase): Promise<BackupState> {
  return db.meta.get(REFUSALS_KEY).then((entry) => {
    const list = readRefusals(entry?.value);
    const notBackedUp = list.filter((r) => !r.undone);
    const undone = list.filter((r) => r.undone);
    if (notBackedUp.length === 0) return db.outbox.count().then((waiting) => ({ notBackedUp, undone, waiting }));
    // Only while something is refused is the outbox read row by row: it is short then, as the
    // device is online and pushing.
    const refused = waitingKeys(notBackedUp);
    return db.outbox
      .filter((row) => !refused.has(refusalKey({ table: row.table, id: row.record_id })))
      .count()
      .then((waiting) => ({ notBackedUp, undone, waiting }));
  });
}

/** The backup state of the current shop, kept up to date; undefined until first read. */
export function useBackupState(): BackupState | undefined {
  return useCachedQuery("useBackupState", () => readBackupState(currentDb()));
}
