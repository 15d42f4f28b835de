import { formatDate } from "../../lib/i18n/format";
import { formatDay } from "../../lib/region/dates";
import { startOfDay } from "../../lib/money";

type T = (key: string) => string;

/** Today, Yesterday, a short weekday and date this year, else the medium date. */
export function dayHeading(day: number, now: number, t: T, language: string): string {
  const today = startOfDay(now);
  if (day === today) return t("dayToday");
  if (day === startOfDay(today - 12 * 3_600_000)) return t("dayYesterday");
  if (new Date(day).getFullYear() === new Date(now).getFullYear()) return formatDay(day, language);
  return formatDate(day, language);
}

