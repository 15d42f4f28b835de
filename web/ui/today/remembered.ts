import { dateLocale } from "../../lib/i18n/languages";

// Figures remembered between visits of a screen. The live lists keep their identity until
// they change, so a figure of the same lists is the one worked out last time: going back to
// Today works nothing out again, where a useMemo would start afresh with every mount.

/** `fn` that answers its last result again while every argument is the same (by identity). */
export function remembered<A extends readonly unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let last: { args: A; result: R } | undefined;
  return (...args: A) => {
    if (last && last.args.length === args.length && last.args.every((a, i) => Object.is(a, args[i]))) return last.result;
    const result = fn(...args);
    last = { args, result };
    return result;
  };
}

const dateFormats = new Map<string, Intl.DateTimeFormat>();

/**
 * One formatter per language and options: making one costs far more than formatting with it.
 * Dates follow the interface's date locale, as on every other page (English with the day first).
 */
export function dateFormat(language: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${language}|${JSON.stringify(options)}`;
  let f = dateFormats.get(key);
  if (!f) {
    f = new Intl.DateTimeFormat(dateLocale(language), options);
    dateFormats.set(key, f);
  }
  return f;
}
