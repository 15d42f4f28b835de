import { CLOCK_ALLOWANCE_MS } from "../clock";
import { useSyncExternalStore } from "react";

export type SyncState = "idle" | "syncing" | "error";

/** What the page knows of its shop's synchronisation; `error` is empty unless the state is `error`. */
export interface SyncStatus {
  status: SyncState;
  error: string;
}

/** The status of a business that the operator suspended: nothing is pushed or pulled. */
export const SUSPENDED = "suspended";

/**
 * The message key for a backend's refusal of what this phone sent, or null for any other
 * failure, which is shown as the backend worded it.
 */
export function syncRefusalKey(error: string): string | null {
  if (error === "not_allowed") return "syncRefusedRights";
  if (error === "owner_only" || error === "not_owner") return "syncRefusedOwnerOnly";
  if (error === "receipt_token_taken") return "syncRefusedReceipt";
  if (/row-level security/.test(error)) return "syncRefusedNotMember";
  return null;
}

const IDLE: SyncStatus = { status: "idle", error: "" };

let current: SyncStatus = IDLE;
const listeners = new Set<() => void>();

export function syncStatus(): SyncStatus {
  return current;
}

export function setSyncStatus(status: SyncState, error = ""): void {
  const message = status === "error" ? error : "";
  if (current.status === status && current.error === message) return;
  current = { status, error: message };
  for (const l of [...listeners]) l();
}

export function subscribeSyncStatus(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The page's sync status, re-rendered on every change. */
export function useSyncStatus(): SyncStatus {
  return useSyncExternalStore(subscribeSyncStatus, syncStatus, syncStatus);
}

/**
 * How this device's clock stands against the backend's, as the last push measured it: `ahead`
 * or `behind` by more than the backend believes (5 minutes), else `ok`; `unknown` before any
 * push was answered. Records keep their order whatever the clock (web/data/clock.ts), but the
 * times the device writes of sales, payments and counts are its clock's: its user should set
 * the clock right.
 */
export type ClockState = "unknown" | "ok" | "ahead" | "behind";

/** The backend trusts a device time this far ahead of its own clock; the same bound tells a wrong clock here. */
export { CLOCK_ALLOWANCE_MS };

let clock: ClockState = "unknown";

export function clockStatus(): ClockState {
  return clock;
}

/** Records the backend's clock minus this device's (ms); null (nothing measured) leaves the state. */
export function setClockOffset(offsetMs: number | null | undefined): void {
  if (typeof offsetMs !== "number" || !Number.isFinite(offsetMs)) return;
  const next: ClockState = offsetMs < -CLOCK_ALLOWANCE_MS ? "ahead" : offsetMs > CLOCK_ALLOWANCE_MS ? "behind" : "ok";
  if (next === clock) return;
  clock = next;
  for (const l of [...listeners]) l();
}

/** The clock state, re-rendered on change. */
export function useClockStatus(): ClockState {
  return useSyncExternalStore(subscribeSyncStatus, clockStatus, clockStatus);
}

/** Back to the state of a fresh page; for tests. */
export function resetSyncStatusForTests(): void {
  current = IDLE;
  clock = "unknown";
  for (const l of [...listeners]) l();
}
