import { useSyncExternalStore } from "react";

// The session user's id, as the rights check needs it (a helper's rights are kept under it).
// The account module sets it whenever the session changes; until then it is null, and a
// helper has no rights beyond selling for cash.
let userId: string | null = null;
const listeners = new Set<() => void>();

export function setAccountUserId(id: string | null | undefined): void {
  const next = id || null;
  if (next === userId) return;
  userId = next;
  for (const l of [...listeners]) l();
}

export function accountUserId(): string | null {
  return userId;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useAccountUserId(): string | null {
  return useSyncExternalStore(subscribe, accountUserId, accountUserId);
}
