// Dropping repeated names from a list: the first of each name wins, compared without case. A
// file of thousands of rows is checked name by name, so names are told apart by a hash of their
// lower-case form, made without making that form; a reader that has a name's characters at hand
// as codes hashes them there and hands the hashes over with the items.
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

/** Names compared without case, as their lower-case forms would be. */
class NameSet {
  private readonly hashes: Int32Array;
  private readonly slots: Int32Array;
  private readonly names: string[] = [];

  /** Room for `most` names, at most half full, so that a free slot is always found. */
  constructor(most: number) {
    let size = 16;
    while (size < most * 2) size *= 2;
    this.hashes = new Int32Array(size);
    this.slots = new Int32Array(size);
  }

  /** Adds the name whose `nameHash` is `hash`, or answers false when the same name without case is in already. */
  add(name: string, hash: number): boolean {
    const mask = this.slots.length - 1;
    for (let at = hash & mask; ; at = (at + 1) & mask) {
      const slot = this.slots[at];
      if (slot === 0) {
        this.names.push(name);
        this.slots[at] = this.names.length;
        this.hashes[at] = hash;
        return true;
      }
      if (this.hashes[at] === hash && sameWithoutCase(this.names[slot - 1], name)) return false;
    }
  }
}

/**
 * Drops nameless items and repeats (the first wins, compared without case), then cuts to
 * `limit`. `hashes`, when given, holds each item's `nameHash`.
 */
export function distinctItems(items: ListItem[], limit: number, hashes?: Int32Array): ListItem[] {
  const seen = new NameSet(Math.min(items.length, limit));
  const out: ListItem[] = [];
  for (let i = 0; i < items.length; i++) {
    const item = items[i];
    if (!item.name || !seen.add(item.name, hashes ? hashes[i] : nameHash(item.name))) continue;
    out.push(item);
    if (out.length >= limit) break;
  }
  return out;
}
