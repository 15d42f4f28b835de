// Averages on the insight pages: an empty period reads 0, never "NaN".

export function average(total: number, count: number): number {
  const t = Number(total);
  const n = Number(count);
  return n > 0 && Number.isFinite(t) ? t / n : 0;
}
