import { cachedDateFormatter, formatTimeWith } from "../i18n/format";
import type { Language } from "../i18n/languages";
import { isShowableTime, NO_VALUE } from "../../data/basics/bounds";

const two = (n: number) => String(n).padStart(2, "0");

/** The local day as "YYYY-MM-DD"; a dash for a time no date holds. */
export function isoDay(time: number | Date): string {
  const d = new Date(time);
  if (!isShowableTime(d.getTime())) return NO_VALUE;
  return `${String(d.getFullYear()).padStart(4, "0")}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

/** The local 24-hour clock as "HH:MM"; a dash for a time no date holds. */
export function clockTime(time: number | Date): string {
  const d = new Date(time);
  if (!isShowableTime(d.getTime())) return NO_VALUE;
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
}

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const CLOCK = /^(\d{2}):(\d{2})$/;

/**
 * The local time of a day and a clock in milliseconds; undefined when either is missing or
 * names no real moment (a 25th hour, 31 April): the platform would otherwise roll such
 * values over into another day.
 */
export function joinDateTime(day: string | null | undefined, clock: string | null | undefined): number | undefined {
  if (!day || !clock) return undefined;
  const d = DAY.exec(day.trim());
  const c = CLOCK.exec(clock.trim());
  if (!d || !c) return undefined;
  const [year, month, date, hour, minute] = [+d[1], +d[2], +d[3], +c[1], +c[2]];
  if (month < 1 || month > 12 || date < 1 || hour > 23 || minute > 59) return undefined;
  const result = new Date(year, month - 1, date, hour, minute);
  const time = result.getTime();
  const sameFields =
    result.getFullYear() === year &&
    result.getMonth() === month - 1 &&
    result.getDate() === date &&
    result.getHours() === hour &&
    result.getMinutes() === minute;
  if (!Number.isFinite(time) || !sameFields) return undefined;
  return time;
}

export function formatTime(time: number | Date, language: Language | string | null | undefined): string {
  return formatTimeWith(cachedDateFormatter("time", language, { hour: "2-digit", minute: "2-digit", hourCycle: "h23" }), time);
}

/** Short weekday, day and short month, e.g. "Tue 5 Mar". */
export function formatDay(time: number | Date, language: Language | string | null | undefined): string {
  return formatTimeWith(cachedDateFormatter("day", language, { weekday: "short", day: "numeric", month: "short" }), time);
}

export function formatDayTime(time: number | Date, language: Language | string | null | undefined): string {
  const day = formatDay(time, language);
  return day === NO_VALUE ? day : `${day}, ${formatTime(time, language)}`;
}

/** Local midnight of the first of the month (moved by `offset` months), and of the month after. */
export function monthRange(time: number | Date, offset = 0): { from: number; to: number } {
  const d = new Date(time);
  const from = new Date(d.getFullYear(), d.getMonth() + offset, 1);
  const to = new Date(d.getFullYear(), d.getMonth() + offset + 1, 1);
  return { from: from.getTime(), to: to.getTime() };
}

export { formatDate, formatDateTime } from "../i18n/format";
