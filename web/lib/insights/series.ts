// Sales per local day and the periods the screens choose. Days are calendar days, counted on the
// date itself: stepping back whole 24-hour spans from a midnight lands a day off past a 23-hour
// day, and a bar would go missing each spring.
import { isRealSale, roundMoney, startOfDay, type SaleLike } from "../money";
import { DAY_MS } from "./cash-up";

export interface DayPoint {
  /** Local midnight starting the day. */
  start: number;
  /** Local midday-ish time of the day, for its label. */
  label: number;
  value: number;
}

export function dayStarts(now: number, days: number): number[] {
  const d = new Date(now);
  return Array.from({ length: days }, (_, i) => new Date(d.getFullYear(), d.getMonth(), d.getDate() - (days - 1 - i)).getTime());
}

/** One total per local day for the last `days` days, oldest first; `sales` newest first, as the live list keeps them. */
export function salesSeries(sales: readonly SaleLike[], now: number, days: number): DayPoint[] {
  const starts = dayStarts(now, days);
  const values = starts.map(() => 0);
  const oldest = starts[0];
  let k = starts.length - 1;
  for (const sale of sales) {
    if (sale.sold_at < oldest) break;
    if (!isRealSale(sale)) continue;
    while (k > 0 && starts[k] > sale.sold_at) k--;
    // A sale out of order (newer than the last one) still finds its own day.
    let j = k;
    while (j < starts.length - 1 && starts[j + 1] <= sale.sold_at) j++;
    values[j] += sale.total;
  }
  return starts.map((start, i) => ({ start, label: startOfDay(start + DAY_MS / 2), value: roundMoney(values[i]) }));
}

export type Period = "today" | "week" | "month" | "last" | "custom";

function localMidnight(y: number, m: number, d: number): number {
  return new Date(y, m, d).getTime();
}

/** A yyyy-mm-dd text as local midnight of that day; undefined when unreadable. */
export function readDay(text: string | undefined): number | undefined {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text ?? "");
  if (!m) return undefined;
  const t = localMidnight(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return Number.isFinite(t) ? t : undefined;
}

export function dayText(time: number): string {
  const d = new Date(time);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

/** Local time, `to` exclusive; midnight tomorrow by the calendar, not 24 hours on. */
export function periodRange(period: Period, now: number, custom?: { from?: string; to?: string }): { from: number; to: number } {
  const d = new Date(now);
  const [y, mo, day] = [d.getFullYear(), d.getMonth(), d.getDate()];
  switch (period) {
    case "today":
      return { from: localMidnight(y, mo, day), to: localMidnight(y, mo, day + 1) };
    case "week":
      return { from: localMidnight(y, mo, day - 6), to: localMidnight(y, mo, day + 1) };
    case "month":
      return { from: localMidnight(y, mo, 1), to: localMidnight(y, mo + 1, 1) };
    case "last":
      return { from: localMidnight(y, mo - 1, 1), to: localMidnight(y, mo, 1) };
    case "custom": {
      let a = readDay(custom?.from);
      let b = readDay(custom?.to);
      a ??= b ?? now;
      b ??= a;
      const lo = new Date(Math.min(a, b));
      const hi = new Date(Math.max(a, b));
      return { from: localMidnight(lo.getFullYear(), lo.getMonth(), lo.getDate()), to: localMidnight(hi.getFullYear(), hi.getMonth(), hi.getDate() + 1) };
    }
  }
}

export function saleDiscount(sale: Pick<SaleLike, "discount" | "items">): number {
  let sum = sale.discount ?? 0;
  for (const line of sale.items ?? []) sum += line.discount ?? 0;
  return roundMoney(sum);
}
