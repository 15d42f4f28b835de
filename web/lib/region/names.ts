import { countryList, countryOf, type Country } from "./countries";
import { isLanguage, type Language } from "../i18n/languages";

const displayNames = new Map<string, Intl.DisplayNames | null>();

function namesFor(language: string): Intl.DisplayNames | null {
  if (!displayNames.has(language)) {
    let made: Intl.DisplayNames | null = null;
    try {
      made = new Intl.DisplayNames([language, "en"], { type: "region" });
    } catch {
      made = null;
    }
    displayNames.set(language, made);
  }
  return displayNames.get(language)!;
}

/** The country's name in the language, from the platform; the table's English name when it cannot. */
export function countryName(code: string, language: Language | string | null | undefined): string {
  const lang = isLanguage(language) ? language : "en";
  const country = countryOf(code);
  try {
    const name = namesFor(lang)?.of(country.code);
    // Platforms without data for a region answer with the code itself.
    if (name && name !== country.code) return name;
  } catch {
    // fall through to the table's name
  }
  return country.name;
}

/** The 54 countries in the language's alphabetical order of their shown names. */
export function sortedCountries(language: Language | string | null | undefined): Country[] {
  const lang = isLanguage(language) ? language : "en";
  let collator: Intl.Collator;
  try {
    collator = new Intl.Collator(lang);
  } catch {
    collator = new Intl.Collator("en");
  }
  return countryList
    .map((country) => ({ country, name: countryName(country.code, lang) }))
    .sort((a, b) => collator.compare(a.name, b.name))
    .map((entry) => entry.country);
}
