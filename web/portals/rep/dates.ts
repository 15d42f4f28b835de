// Dates as the sales team counts them: Nairobi's calendar (UTC + 3 h, no summer time).
const HOUR = 3_600_000;
const DAY = 24 * HOUR;

export function nairobiToday(now = Date.now()): string {
  return new Date(now + 3 * HOUR).toISOString().slice(0, 10);
}

export function daysAhead(days: number, now = Date.now()): string {
  return nairobiToday(now + days * DAY);
}

/** Days left in the month, today included. */
export function daysLeftInMonth(now = Date.now()): number {
  const [y, m, d] = nairobiToday(now).split("-").map(Number);
  const last = new Date(Date.UTC(y, m, 0)).getUTCDate();
  return last - d + 1;
}

/** Whole days from a bare date to today: 0 today, 1 for yesterday, negative ahead. */
export function daysLate(date: string, now = Date.now()): number {
  return Math.round((Date.parse(`${nairobiToday(now)}T00:00:00Z`) - Date.parse(`${date.slice(0, 10)}T00:00:00Z`)) / DAY);
}

const locale = (lang: "en" | "sw") => (lang === "sw" ? "sw-KE" : "en-KE");

/** Day, short month and year; a bare date is read at 09:00 UTC so that it stays its day. */
export function formatDate(value: string | number, lang: "en" | "sw"): string {
  const text = String(value);
  const when = /^\d{4}-\d{2}-\d{2}$/.test(text) ? Date.parse(`${text}T09:00:00Z`) : typeof value === "number" ? value : Date.parse(text);
  if (!Number.isFinite(when)) return "";
  return new Intl.DateTimeFormat(locale(lang), { day: "numeric", month: "short", year: "numeric", timeZone: "Africa/Nairobi" }).format(when);
}

/** A year-month as long month and year. */
export function formatMonth(period: string, lang: "en" | "sw"): string {
  const when = Date.parse(`${period.slice(0, 7)}-15T09:00:00Z`);
  if (!Number.isFinite(when)) return period;
  return new Intl.DateTimeFormat(locale(lang), { month: "long", year: "numeric", timeZone: "Africa/Nairobi" }).format(when);
}
