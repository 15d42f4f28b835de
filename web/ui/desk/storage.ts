// The side menu's width and open groups, kept across starts; storage that cannot be used is ignored.
// A viewing copy keeps them for its page only: it writes nothing of the administrator's device.
import { viewSession } from "../../data/view-session";

export const NARROW_KEY = "tellimoro.desk-menu-narrow";
export const GROUPS_KEY = "tellimoro.desk-groups";

const viewing = new Map<string, string>();

function read(key: string): string | null {
  if (viewing.has(key)) return viewing.get(key)!;
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  if (viewSession()) {
    viewing.set(key, value);
    return;
  }
  try {
    globalThis.localStorage?.setItem(key, value);
  } catch {
    // a full or blocked storage keeps today's choice for this page only
  }
}

export function readNarrow(): boolean {
  return read(NARROW_KEY) === "1";
}

export function writeNarrow(narrow: boolean): void {
  write(NARROW_KEY, narrow ? "1" : "0");
}

/** The groups the user opened; anything that is not a JSON list of texts counts as none. */
export function readOpenGroups(): string[] {
  const raw = read(GROUPS_KEY);
  if (!raw) return [];
  try {
    const v: unknown = JSON.parse(raw);
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : [];
  } catch {
    return [];
  }
}

export function writeOpenGroups(groups: string[]): void {
  write(GROUPS_KEY, JSON.stringify(groups));
}
