// The hidden way into the phone check: five quick taps on the version line.

export interface TapCount {
  count: number;
  /** Time of the previous tap. */
  last: number;
}

export const TAP_GAP_MS = 1_500;
export const TAPS_TO_OPEN = 5;

/** The count after a tap at `now`, and whether this tap was the fifth (the count then restarts). */
export function countTap(prev: TapCount, now: number): { next: TapCount; open: boolean } {
  const count = now - prev.last < TAP_GAP_MS ? prev.count + 1 : 1;
  if (count >= TAPS_TO_OPEN) return { next: { count: 0, last: now }, open: true };
  return { next: { count, last: now }, open: false };
}
