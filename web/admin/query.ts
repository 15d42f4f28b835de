// The console's query cache: each page's data under a key that begins with "admin", kept while
// the console is open; a change refreshes every admin query, and a list keeps showing its
// previous page while the next one loads.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";

interface Entry {
  data?: unknown;
  error?: unknown;
  loading: boolean;
  run: () => Promise<void>;
}

const entries = new Map<string, Entry>();
const listeners = new Set<() => void>();
let version = 0;

function announce(): void {
  version++;
  for (const l of [...listeners]) l();
}

function load(key: string, fn: () => Promise<unknown>): Entry {
  let entry = entries.get(key);
  if (entry) return entry;
  const made: Entry = {
    loading: true,
    run: async () => {
      made.loading = true;
      announce();
      try {
        made.data = await fn();
        made.error = undefined;
      } catch (error) {
        made.error = error;
      }
      made.loading = false;
      announce();
    },
  };
  entry = made;
  entries.set(key, entry);
  void entry.run();
  return entry;
}

export interface AdminQuery<T> {
  data: T | undefined;
  error: unknown;
  loading: boolean;
  refetch: () => void;
}

export function useAdminQuery<T>(key: (string | number | boolean | null | undefined)[], fn: () => Promise<T>, enabled = true): AdminQuery<T> {
  const name = JSON.stringify(["admin", ...key]);
  useSyncExternalStore(
    (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    () => version,
    () => version,
  );
  const fnRef = useRef(fn);
  fnRef.current = fn;
  const [entry, setEntry] = useState<Entry | null>(null);
  const previous = useRef<unknown>(undefined);
  useEffect(() => {
    if (!enabled) return;
    setEntry(load(name, () => fnRef.current()));
  }, [name, enabled]);
  const current = enabled ? (entries.get(name) ?? entry) : null;
  if (current?.data !== undefined) previous.current = current.data;
  const refetch = useCallback(() => void entries.get(name)?.run(), [name]);
  return {
    data: (current?.data ?? previous.current) as T | undefined,
    error: current?.error,
    loading: !current || current.loading,
    refetch,
  };
}

/** Loads every admin query again (after a change). */
export function refreshAdminQueries(): void {
  for (const entry of entries.values()) void entry.run();
}

export function forgetAdminQueries(): void {
  entries.clear();
  announce();
}
