import Dexie from "dexie";
import { resetDbsForTests } from "../db";
import { resetViewSessionForTests } from "../view-session";

/**
 * A fresh start for the data layer, as after a page load on a new device: closes and deletes
 * every database (also ones a test made by hand) and forgets the viewing session read.
 */
export async function resetDataForTests(): Promise<void> {
  await resetDbsForTests({ delete: true });
  resetViewSessionForTests();
  try {
    for (const name of await Dexie.getDatabaseNames()) await Dexie.delete(name);
  } catch {
    // Without a database list there is nothing more to clear.
  }
}
