// The background work that follows a good run of the current shop. The jobs are the rules' own
// (settling what two devices did to one record, tax invoices, receipts, referral codes) and live
// above this floor, in web/lib/after-sync.ts: the app names them as it starts the scheduler.
let followUps: (() => void) | null = null;

export function setSyncFollowUps(start: (() => void) | null): void {
  followUps = start;
}

/** What the app named; for the tests of its start. */
export function namedSyncFollowUps(): (() => void) | null {
  return followUps;
}

/** Starts the work after a good run; none until the app has named it. */
export function startSyncFollowUps(): void {
  followUps?.();
}
