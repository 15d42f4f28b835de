// The periods of the profit report. They end now, not at midnight: a report of today counts what
// was sold so far.
import { DAY_MS } from "../insights";

export type ReportPeriod = "today" | "week" | "month" | "last";

const midnightOf = (time: number) => {
  const d = new Date(time);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
};

/** `to` exclusive. */
export function reportPeriod(period: ReportPeriod, now: number): { from: number; to: number } {
  const midnight = midnightOf(now);
  const d = new Date(now);
  switch (period) {
    case "today":
      return { from: midnight, to: now + 1 };
    case "week":
      // Half a day past the midnight six days back, then that day's midnight: right across a
      // 23- or 25-hour day.
      return { from: midnightOf(midnight - 6 * DAY_MS + DAY_MS / 2), to: now + 1 };
    case "month":
      return { from: new Date(d.getFullYear(), d.getMonth(), 1).getTime(), to: now + 1 };
    case "last":
      return { from: new Date(d.getFullYear(), d.getMonth() - 1, 1).getTime(), to: new Date(d.getFullYear(), d.getMonth(), 1).getTime() };
  }
}
