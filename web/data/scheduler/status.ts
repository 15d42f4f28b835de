import { useSyncExternalStore } from "react";

export type SyncState = "idle" | "syncing" | "error";

/** What the page knows of its shop's synchronisation; `error` is empty unless the state is `error`. */
export interface SyncStatus {
  status: SyncState;
  error: string;
}

/** The status of a business that the operator suspended: nothing is pushed or pulled. */
export const SUSPENDED = "suspended";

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

/** Back to the state of a fresh page; for tests. */
export function resetSyncStatusForTests(): void {
  current = IDLE;
  for (const l of [...listeners]) l();
}
