import { isShowableTime, NO_VALUE } from "../../data/basics/bounds";
import { dateLocale, isLanguage, type Language } from "./languages";

const cache = new Map<string, Intl.DateTimeFormat>();

/** One formatter per kind and language, made on first use. */
export function cachedDateFormatter(
  kind: string,
  language: Language | string | null | undefined,
  options: Intl.DateTimeFormatOptions,
): Intl.DateTimeFormat {
  const lang: Language = isLanguage(language) ? language : "en";
  const id = `${kind}:${lang}`;
  let made = cache.get(id);
  if (!made) {
    made = new Intl.DateTimeFormat(dateLocale(lang), options);
    cache.set(id, made);
  }
  return made;
}

/**
 * A time as a formatter writes it; a time no date can hold (not a number, not finite, past what
 * a date reaches: a row an older backend let in) as a dash, where the formatter would throw and
 * take the page down with it.
 */
export function formatTimeWith(formatter: Intl.DateTimeFormat, time: number | Date): string {
  const ms = time instanceof Date ? time.getTime() : time;
  return isShowableTime(ms) ? formatter.format(ms) : NO_VALUE;
}

/** Numeric day, short month name and year, e.g. "5 Mar 2026". */
export function formatDate(time: number | Date, language: Language | string | null | undefined): string {
  return formatTimeWith(cachedDateFormatter("date", language, { day: "numeric", month: "short", year: "numeric" }), time);
}

export function formatDateTime(time: number | Date, language: Language | string | null | undefined): string {
  return formatTimeWith(cachedDateFormatter("datetime", language, {
    day: "numeric",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  }), time);
}
