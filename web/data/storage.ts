// Local and session storage can be missing (no window), refused (privacy modes, sandboxed
// frames) or full. Every access here answers null/false instead of throwing, so that a shop
// still opens on its first database when storage is unusable.

function store(kind: "localStorage" | "sessionStorage"): Storage | null {
  try {
    const s = (globalThis as Record<string, unknown>)[kind] as Storage | undefined;
    return s ?? null;
  } catch {
    return null;
  }
}

export function readLocal(key: string): string | null {
  try {
    return store("localStorage")?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** True when the value reached storage. */
export function writeLocal(key: string, value: string): boolean {
  try {
    const s = store("localStorage");
    if (!s) return false;
    s.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function readSession(key: string): string | null {
  try {
    return store("sessionStorage")?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** True when the value reached storage. */
export function writeSession(key: string, value: string): boolean {
  try {
    const s = store("sessionStorage");
    if (!s) return false;
    s.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeStored(kind: "local" | "session", key: string): boolean {
  try {
    const s = store(kind === "local" ? "localStorage" : "sessionStorage");
    if (!s) return false;
    s.removeItem(key);
    return true;
  } catch {
    return false;
  }
}
