// Browser storage can be missing (no window), refused (privacy modes, sandboxed frames) or full;
// every access here answers null/false instead of throwing.

function local(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

export function readStored(key: string): string | null {
  try {
    return local()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** True when the value reached storage. */
export function writeStored(key: string, value: string | null): boolean {
  try {
    const store = local();
    if (!store) return false;
    if (value === null) store.removeItem(key);
    else store.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}
