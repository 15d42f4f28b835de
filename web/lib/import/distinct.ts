// Dropping repeated names from a list: the first of each name wins, compared without case. A
// file of thousands of rows is checked name by name, so names are told apart by a hash of their
// lower-case form, made without making that form (a lower-cased copy and a set entry per name
// cost more than the rest of the check); a reader that has a name's characters at hand as codes
// hashes them there and hands the hashes over with the items.
import type { ListItem } from "./price-list";

const lowerAscii = (c: number) => (c >= 65 && c <= 90 ? c + 32 : c);

// FNV-1a over the lower-case codes, kept to 30 bits: a small integer is never boxed on its way
// between functions. A reader that hashes names as it reads them takes the same steps.
export const HASH_START = 0x811c9dc5;
export const HASH_PRIME = 0x01000193;
/** The hash after the ASCII code `c`. */
const hashStep = (h: number, c: number) => Math.imul(h ^ lowerAscii(c), HASH_PRIME);
export const hashEnd = (h: number) => h & 0x3fffffff;

/** A hash of the name's lower-case form. */
export function nameHash(name: string): number {
  let h = HASH_START;
  for (let i = 0; i < name.length; i++) {
    const c = name.charCodeAt(i);
    if (c >= 128) return hashOf(name.toLowerCase());
    h = hashStep(h, c);
  }
  return hashEnd(h);
}

function hashOf(lower: string): number {
  let h = HASH_START;
  for (let i = 0; i < lower.length; i++) h = hashStep(h, lower.charCodeAt(i));
  return hashEnd(h);
}

/** `nameHash(name)`, where codes[s, e) are the name's characters. */
export function codesNameHash(codes: ArrayLike<number>, s: number, e: number, name: string): number {
  let h = HASH_START;
  for (let i = s; i < e; i++) {
    const c = codes[i];
    if (c >= 128) return hashOf(name.toLowerCase());
    h = hashStep(h, c);
  }
  return hashEnd(h);
}

const isAscii = (text: string) => {
  for (let i = 0; i < text.length; i++) if (text.charCodeAt(i) >= 128) return false;
  return true;
};

function sameWithoutCase(a: string, b: string): boolean {
  if (!isAscii(a) || !isAscii(b)) return a.toLowerCase() === b.toLowerCase();
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (lowerAscii(a.charCodeAt(i)) !== lowerAscii(b.charCodeAt(i))) return false;
  return true;
}

function hashesOf(items: ListItem[]): Int32Array {
  const hashes = new Int32Array(items.length);
  for (let i = 0; i < items.length; i++) hashes[i] = nameHash(items[i].name);
  return hashes;
}

/**
 * Drops nameless items and repeats (the first wins, compared without case), then cuts to
 * `limit`. `hashes`, when given, holds each item's `nameHash`.
 */
export function distinctItems(items: ListItem[], limit: number, hashes?: Int32Array): ListItem[] {
  const of = hashes ?? hashesOf(items);
  let size = 16;
  while (size < Math.min(items.length, limit) * 2) size *= 2;
  // Each slot holds the place of a kept item plus one, 0 when free; kept at most half full, so a
  // free slot is always found. One table of places is half the memory of places and hashes, and
  // the memory of a fresh table is paid for page by page.
  const slots = new Int32Array(size);
  const mask = size - 1;
  const out: ListItem[] = [];
  rows: for (let i = 0; i < items.length; i++) {
    const name = items[i].name;
    if (!name) continue;
    const hash = of[i];
    let at = hash & mask;
    for (let slot = slots[at]; slot !== 0; at = (at + 1) & mask, slot = slots[at]) {
      if (of[slot - 1] === hash && sameWithoutCase(items[slot - 1].name, name)) continue rows;
    }
    slots[at] = i + 1;
    out.push(items[i]);
    if (out.length >= limit) break;
  }
  return out;
}
