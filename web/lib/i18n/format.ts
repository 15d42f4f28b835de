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

/** Numeric day, short month name and year, e.g. "5 Mar 2026". */
export function formatDate(time: number | Date, language: Language | string | null | undefined): string {
  return cachedDateFormatter("date", language, { day: "numeric", month: "short", year: "numeric" }).format(time);
}

export function formatDateTime(time: number | Date, language: Language | string | null | undefined): string {
  return cachedDateFormatter("datetime", language, {
    day: "numeric",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  }).format(time);
}
