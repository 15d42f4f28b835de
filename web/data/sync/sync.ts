import { keepOffset } from "../clock";
import { currentDb, type ShopDatabase, type SyncTable } from "../db";
import type { Remote } from "../remote/adapter";
import type { PullNotes } from "./notes";
import { claimDeviceCode } from "./numbers";
import { pullAll } from "./pull";
import { pushOutbox, unsettledFailures, type PushResult } from "./push";

const LEAVE_BUSINESS: ReadonlySet<SyncTable> = new Set<SyncTable>(["businesses"]);

export interface SyncResult extends PushResult {
  pulled: number;
}

/**
 * One synchronisation of a shop database: push, then pull. When the business itself could not
 * be pushed nothing is pulled (a business row the backend refused by its rules was taken back
 * from it, and the pull goes on), and while other records wait to be sent the business row is
 * left out. A pull failure fails the whole call. After the pull, the device's code for
 * document numbers is claimed with the backend until it answers.
 */
export async function syncDatabase(remote: Remote, businessId: string, db: ShopDatabase = currentDb(), notes: readonly PullNotes[] = []): Promise<SyncResult> {
  const pushed = await pushOutbox(remote, db);
  // What the backend's clock says against this device's, for the stamps of its next writes.
  await keepOffset(db, remote.clockOffset?.());
  const waiting = unsettledFailures(pushed.failed);
  if (waiting.some((f) => f.table === "businesses")) return { ...pushed, pulled: 0 };
  // The backend judges a helper's writes by the shop's rules it last served the device. While
  // something written before waits to be sent, the business row is left for the next run: the
  // sales made offline under the rules the device had are still judged by them when they land.
  const pulled = await pullAll(remote, businessId, db, notes, waiting.length ? LEAVE_BUSINESS : undefined);
  await claimDeviceCode(remote, businessId, db);
  return { ...pushed, pulled };
}
