import type { SaleLike } from "./types";

// Working space kept between calls: a large array made afresh lands on fresh memory pages,
// which cost more to touch than the sorting done in them.
function grown(array: Uint32Array<ArrayBuffer>, size: number): Uint32Array<ArrayBuffer> {
  if (array.length >= size) return array;
  return new Uint32Array(Math.max(size, array.length * 2, 1024));
}

const TWO_26 = 2 ** 26;
// Digits of 13 bits (8,192 counters, which stay in the near caches), read from the two 26-bit
// parts of a time's offset from the oldest: [part (0 low, 1 high), shift, bits]. Three digits
// span seventeen years of milliseconds.
const DIGITS = [
  [0, 0, 13],
  [0, 13, 13],
  [1, 0, 13],
  [1, 13, 14],
] as const;
let radixLow = new Uint32Array(0);
let radixHigh = new Uint32Array(0);
let radixOrder = new Uint32Array(0);
let radixNext = new Uint32Array(0);
let radixCounts: Uint32Array | undefined;

/**
 * Positions 0…n−1 of `times` oldest first, equal times in position order; nothing when they are
 * in that order already. Newest first (the order of the live views) is turned round in one go.
 * Times are whole milliseconds, so a radix sort (stable, linear) does the rest; anything else
 * falls back to the library's stable sort. The answer is working space: read it before the
 * next call.
 */
export function timeOrder(times: ArrayLike<number>, n = times.length): Uint32Array | undefined {
  let min = Infinity;
  let max = -Infinity;
  let sorted = true;
  let newestFirst = true;
  for (let i = 0; i < n; i++) {
    const t = times[i];
    if (!Number.isSafeInteger(t)) {
      const order = Array.from({ length: n }, (_, k) => k).sort((a, b) => times[a] - times[b]);
      return Uint32Array.from(order);
    }
    if (t < max) sorted = false;
    if (t > min) newestFirst = false;
    if (t < min) min = t;
    if (t > max) max = t;
  }
  if (sorted) return undefined;
  if (newestFirst) {
    radixOrder = grown(radixOrder, n);
    let at = 0;
    // Runs of equal times from the last, each in the order given.
    for (let end = n; end > 0; ) {
      let start = end - 1;
      while (start > 0 && times[start - 1] === times[end - 1]) start--;
      for (let i = start; i < end; i++) radixOrder[at++] = i;
      end = start;
    }
    return radixOrder;
  }
  radixLow = grown(radixLow, n);
  radixHigh = grown(radixHigh, n);
  radixOrder = grown(radixOrder, n);
  radixNext = grown(radixNext, n);
  radixCounts ??= new Uint32Array(1 << 14);
  const low = radixLow;
  const high = radixHigh;
  const counts = radixCounts;
  // Offsets from the oldest time fit in 53 bits: two 26-bit parts.
  for (let i = 0; i < n; i++) {
    const key = times[i] - min;
    const h = Math.floor(key / TWO_26);
    high[i] = h;
    low[i] = key - h * TWO_26;
  }
  const range = max - min;
  let order = radixOrder;
  let next = radixNext;
  for (let i = 0; i < n; i++) order[i] = i;
  for (const [which, shift, bits] of DIGITS) {
    if (2 ** (which * 26 + shift) > range) break;
    const half = which === 0 ? low : high;
    const mask = (1 << bits) - 1;
    counts.fill(0, 0, mask + 1);
    for (let i = 0; i < n; i++) counts[(half[i] >>> shift) & mask]++;
    let at = 0;
    for (let d = 0; d <= mask; d++) {
      const c = counts[d];
      counts[d] = at;
      at += c;
    }
    for (let i = 0; i < n; i++) {
      const j = order[i];
      next[counts[(half[j] >>> shift) & mask]++] = j;
    }
    const swap = order;
    order = next;
    next = swap;
  }
  return order;
}

/** The sales oldest first, equal times in the order given. */
export function inTimeOrder<S extends Pick<SaleLike, "sold_at">>(sales: S[]): S[] {
  const times = new Float64Array(sales.length);
  for (let i = 0; i < sales.length; i++) times[i] = sales[i].sold_at;
  const order = timeOrder(times);
  if (!order) return sales;
  const list = new Array<S>(sales.length);
  for (let i = 0; i < sales.length; i++) list[i] = sales[order[i]];
  return list;
}

