import { keepOffset } from "../clock";
import { currentDb, type ShopDatabase } from "../db";
import type { Remote } from "../remote/adapter";
import type { PullNotes } from "./notes";
import { claimDeviceCode } from "./numbers";
import { pullAll } from "./pull";
import { pushOutbox, unsettledFailures, type PushResult } from "./push";

export interface SyncResult extends PushResult {
  pulled: number;
}

/**
 * One synchronisation of a shop database: push, then pull. When the business itself could not
 * be pushed nothing is pulled (a business row the backend refused by its rules was taken back
 * from it, and the pull goes on). A pull failure fails the whole call. After the pull, the
 * device's code for document numbers is claimed with the backend until it answers.
 */
export async function syncDatabase(remote: Remote, businessId: string, db: ShopDatabase = currentDb(), notes: readonly PullNotes[] = []): Promise<SyncResult> {
  const pushed = await pushOutbox(remote, db);
  // What the backend's clock says against this device's, for the stamps of its next writes.
  await keepOffset(db, remote.clockOffset?.());
  if (unsettledFailures(pushed.failed).some((f) => f.table === "businesses")) return { ...pushed, pulled: 0 };
  const pulled = await pullAll(remote, businessId, db, notes);
  await claimDeviceCode(remote, businessId, db);
  return { ...pushed, pulled };
}
