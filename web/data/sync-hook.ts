// The outbox hook: the record writer calls `scheduleSync` for every change it queues. The
// writer must not load the synchronisation (and with it the backend client) to do so, so the
// sync scheduler puts its timer here when it starts; until then a change only waits in the
// outbox.

/** The debounce after a queued change, in milliseconds. */
export const CHANGE_DEBOUNCE_MS = 3_000;

let target: ((delayMs: number) => void) | null = null;

/** Called by the sync scheduler once it has started on this page. */
export function connectSyncScheduler(schedule: ((delayMs: number) => void) | null): void {
  target = schedule;
}

/**
 * Asks for a synchronisation after `delayMs`. Every new outbox row of the current database
 * calls this; the sync scheduler puts its timer here.
 */
export function scheduleSync(delayMs: number = CHANGE_DEBOUNCE_MS): void {
  target?.(delayMs);
}
