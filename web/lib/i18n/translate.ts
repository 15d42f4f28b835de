import { translationDictionaries } from "./dictionaries";
import { isLanguage, type Language } from "./languages";
import { industryOverride } from "./overrides/industry";
import { regionOverride } from "./overrides/region";

export type TranslateVars = Record<string, unknown>;

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

function has(map: object, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(map, key);
}

function wantsSingular(vars: TranslateVars): boolean {
  if (has(vars, "count") && vars.count !== undefined) return vars.count === 1;
  return vars.days === 1;
}

// A number in a text is grouped as money is, the Kenyan way whatever the language, so that
// "10,003 items found" reads like the amounts beside it.
const grouped = new Intl.NumberFormat("en-KE", { maximumFractionDigits: 6 });

function fill(text: string, vars: TranslateVars): string {
  return text.replace(PLACEHOLDER, (whole, name: string) => {
    if (!has(vars, name)) return whole;
    const value = vars[name];
    if (typeof value === "number") return Number.isFinite(value) ? grouped.format(value) : String(value);
    return value === undefined || value === null ? "" : String(value);
  });
}

/** The text of `key` in `table`; a key the table does not hold, however it is spelled, has none. */
function textOf(table: Record<string, string>, key: string): string | undefined {
  return has(table, key) ? table[key] : undefined;
}

/**
 * The text of `key` in `language`: the business kind's wording first, then the country's,
 * then the language's dictionary, then English. `{name}` placeholders are filled from `vars`;
 * a count (or, without one, days) of exactly 1 picks the key's `_one` twin from the same
 * source the text came from. An unknown language code reads as English.
 */
export function translate(language: Language | string | null | undefined, key: string, vars?: TranslateVars, industry?: string | null): string {
  const requested: Language = isLanguage(language) ? language : "en";
  const kindTexts = industry ? industryOverride(industry, key) : undefined;
  const ind = kindTexts?.[requested];
  const lang: Language = has(translationDictionaries[requested], key) ? requested : "en";
  const reg = lang === "en" || lang === "sw" ? regionOverride(key, lang) : undefined;
  const dict = translationDictionaries[lang];
  let text = ind ?? reg ?? textOf(dict, key) ?? textOf(translationDictionaries.en, key) ?? "";
  if (!vars) return text;
  if (wantsSingular(vars)) {
    const twinKey = `${key}_one`;
    const twin =
      ind !== undefined ? industryOverride(industry!, twinKey)?.[requested] : textOf(dict, twinKey);
    if (twin) text = twin;
  }
  return fill(text, vars);
}
