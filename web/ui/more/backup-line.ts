// What the More page's backup row says under its title. A helper who joined a shop with its
// invite code works in the session the code was taken with, no login of its own: its records
// still go to the shop, so the row tells how far that has got rather than "Not backed up".
import type { SyncState } from "../../data/scheduler/status";

export type BackupLine = { text: string } | { key: string; count?: number };

export function backupLine(input: { email: string | null; helperSession: boolean; sync: SyncState; waiting: number | undefined }): BackupLine | null {
  if (input.email) return { text: input.email };
  if (!input.helperSession) return { key: "notBackedUp" };
  if (input.sync === "syncing") return { key: "syncing" };
  if (input.sync === "error") return { key: "syncFailed" };
  // Nothing is said until the waiting changes are counted.
  if (input.waiting === undefined) return null;
  return input.waiting > 0 ? { key: "syncPending", count: input.waiting } : { key: "syncDone" };
}
