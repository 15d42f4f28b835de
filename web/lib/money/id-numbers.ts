// Numbers 0, 1, 2… for the ids met, in the order first met, for figures that look up an id for
// every record of a large shop.
//
// Records fresh from the database carry ids that the engine has never hashed: a Map first
// hashes the whole string, and an object key also enters it in the engine's table of strings,
// and either costs more than all the rest of the record's work. Ids are random UUIDs, so a few
// of their last characters spread them well enough; the id itself is compared only when those
// agree. Should a table's ids not spread so (a probe run grows long), it hashes whole ids from
// then on, so that no choice of ids makes a lookup slow.
//
// The space is kept from use to use (a large array made afresh lands on fresh memory pages,
// which cost more to touch than the lookups done in them) and only the part a use needs is
// cleared, so that a handful of ids costs a handful of work.

/** Past this many slots tried for one id, the sampled characters are taken not to spread. */
const LONG_RUN = 128;

function sampled(id: string): number {
  const n = id.length;
  if (n < 8) return whole(id);
  let h = Math.imul(id.charCodeAt(n - 1) | (id.charCodeAt(n - 2) << 8) | (id.charCodeAt(n - 3) << 16) | (id.charCodeAt(n - 4) << 24), 0x9e3779b1);
  h = Math.imul(h ^ (id.charCodeAt(n - 5) | (id.charCodeAt(n - 6) << 8) | (id.charCodeAt(n - 7) << 16) | (n << 24)), 0x85ebca6b);
  return h ^ (h >>> 15);
}

function whole(id: string): number {
  let h = id.length;
  for (let i = 0; i < id.length; i++) {
    h = Math.imul(h ^ id.charCodeAt(i), 0x9e3779b1);
    h = (h << 13) | (h >>> 19);
  }
  h = Math.imul(h ^ (h >>> 16), 0x85ebca6b);
  return h ^ (h >>> 13);
}

export class IdNumbers {
  // Pairs of a slot: the id's hash with its lowest bit set (0 for an empty slot), its number.
  private slots = new Int32Array(0);
  private mask = 0;
  // Four bits for each slot (eight or more for each id), set by the ids' hashes: most ids not
  // in the table are told so by this alone, a sixteenth of the slots' size.
  private seen = new Int32Array(0);
  private ids: string[] = [];
  // The slots before the table last grew, kept for the next time it grows.
  private spare = new Int32Array(0);
  private wholeIds = false;
  // What findMany read, kept only so that the reading is not left out as unused.
  private touched = 0;
  /** How many ids have a number. */
  size = 0;

  /**
   * With `copies`, the table keeps a copy of each id of its own: the first record's string can
   * lie anywhere in memory, the copies lie together, which counts for ids asked for again and
   * again (customers) and would not pay for ids asked for about once.
   */
  constructor(private readonly copies = false) {}

  /** Empty again, with room for about `expected` ids before it grows. */
  reset(expected: number): void {
    let count = 16;
    while (count < expected * 2) count *= 2;
    this.clear(count);
    this.size = 0;
    this.wholeIds = false;
  }

  /** Lets go of the ids (until the next reset), keeping the space. */
  release(): void {
    this.ids.fill(undefined as never, 0, this.size);
  }

  /** The id of number `n`. */
  id(n: number): string {
    return this.ids[n];
  }

  /** The hash the table files `id` under. */
  hash(id: string): number {
    return this.wholeIds ? whole(id) : sampled(id);
  }

  /** False when no id of hash `h` has a number; true when one may have. */
  mayHold(h: number): boolean {
    const bit = (h >>> 1) & (4 * this.mask + 3);
    return (this.seen[bit >>> 5] & (1 << (bit & 31))) !== 0;
  }

  /**
   * The numbers of `count` ids given with their hashes, −1 for those without one. In sweeps
   * over all of them rather than one id after the other, so that the memory they need (their
   * slots, then the ids to compare them with, all over the heap) is asked for many ids at once
   * and the waits overlap instead of adding up.
   */
  findMany(ids: string[], hashes: Int32Array, count: number, numbers: Int32Array): void {
    const slots = this.slots;
    const mask = this.mask;
    for (let j = 0; j < count; j++) {
      const h = hashes[j];
      const tag = h | 1;
      let n = -1;
      for (let i = (h >>> 1) & mask; ; i = (i + 1) & mask) {
        const t = slots[2 * i];
        if (t === 0) break;
        if (t === tag) {
          n = slots[2 * i + 1];
          break;
        }
      }
      numbers[j] = n;
    }
    // Reading each id's length brings it into the caches: a loop this small keeps many reads
    // under way at once, where a comparison waits for each before the next.
    let length = 0;
    for (let j = 0; j < count; j++) if (numbers[j] >= 0) length += this.ids[numbers[j]].length;
    this.touched = length;
    for (let j = 0; j < count; j++) {
      const n = numbers[j];
      // Another id of the same hash: the full search, which goes on past it.
      if (n >= 0 && this.ids[n] !== ids[j]) numbers[j] = this.find(ids[j]);
    }
  }

  /** The number of `id`, or −1 when it has none. */
  find(id: string): number {
    const h = this.wholeIds ? whole(id) : sampled(id);
    if (!this.mayHold(h)) return -1;
    const tag = h | 1;
    const slots = this.slots;
    const mask = this.mask;
    for (let i = (h >>> 1) & mask; ; i = (i + 1) & mask) {
      const t = slots[2 * i];
      if (t === 0) return -1;
      if (t === tag) {
        const n = slots[2 * i + 1];
        if (this.ids[n] === id) return n;
      }
    }
  }

  /** The number of `id`; a new id gets the next one (the size before the call). */
  add(id: string): number {
    const h = this.wholeIds ? whole(id) : sampled(id);
    const tag = h | 1;
    const slots = this.slots;
    const mask = this.mask;
    let i = (h >>> 1) & mask;
    let run = 0;
    for (; ; i = (i + 1) & mask, run++) {
      const t = slots[2 * i];
      if (t === 0) break;
      if (t === tag) {
        const n = slots[2 * i + 1];
        if (this.ids[n] === id) return n;
      }
    }
    const n = this.size++;
    // Joining makes a string of its own (a slice of a long string would only point into it).
    this.ids[n] = this.copies && id.length > 12 ? [id.slice(0, 12), id.slice(12)].join("") : id;
    if (run > LONG_RUN && !this.wholeIds) {
      this.wholeIds = true;
      this.clear(mask + 1);
      for (let k = 0; k < this.size; k++) this.place(whole(this.ids[k]) | 1, k);
      return n;
    }
    slots[2 * i] = tag;
    slots[2 * i + 1] = n;
    const bit = (h >>> 1) & (4 * mask + 3);
    this.seen[bit >>> 5] |= 1 << (bit & 31);
    if (this.size * 2 > mask + 1) this.grow();
    return n;
  }

  private clear(count: number): void {
    if (this.slots.length < 2 * count) this.slots = new Int32Array(2 * count);
    else this.slots.fill(0, 0, 2 * count);
    const words = count >>> 3;
    if (this.seen.length < words) this.seen = new Int32Array(words);
    else this.seen.fill(0, 0, words);
    this.mask = count - 1;
  }

  /** Twice the slots, placed by the hashes they keep (the ids are not read again). */
  private grow(): void {
    const from = this.slots;
    const used = 2 * (this.mask + 1);
    this.slots = this.spare;
    this.spare = from;
    this.clear(this.mask + 1 + this.mask + 1);
    for (let i = 0; i < used; i += 2) if (from[i] !== 0) this.place(from[i], from[i + 1]);
  }

  private place(tag: number, n: number): void {
    const slots = this.slots;
    const mask = this.mask;
    const bit = (tag >>> 1) & (4 * mask + 3);
    this.seen[bit >>> 5] |= 1 << (bit & 31);
    let i = (tag >>> 1) & mask;
    while (slots[2 * i] !== 0) i = (i + 1) & mask;
    slots[2 * i] = tag;
    slots[2 * i + 1] = n;
  }
}
