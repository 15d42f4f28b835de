/** The debounce after a queued change, in milliseconds. */
export const CHANGE_DEBOUNCE_MS = 3_000;

/**
 * Asks for a synchronisation after `delayMs`. Every new outbox row of the current database
 * calls this; the sync scheduler puts its timer here.
 */
export function scheduleSync(delayMs: number = CHANGE_DEBOUNCE_MS): void {
  void delayMs;
}
