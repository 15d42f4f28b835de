// What the business record needs of the languages, the countries and the business kinds, in one
// place: the kind's defaults, the country table, phone display and the page's kind and country.
import { countryOf, isCountryCode } from "./basics/countries";
import { setCountry } from "./basics/current-country";
import { tellBusinessKind } from "./basics/current-kind";
import { industryPreset } from "./basics/industries";
import { applyIndustryPreset } from "./basics/industry-apply";
import { isLanguage } from "./basics/languages";
import { formatPhone, localPhone } from "./basics/phone";

export interface KindPreset {
  preset: string;
  modules: Record<string, boolean>;
  customer_fields: { id: string; label: string }[];
  price_levels: { id: string; name: string }[];
}

/** The kind's modules, and the business's fields and levels with the kind's missing ones added. */
export function kindPreset(
  kind: string,
  language: string,
  fields: { id: string; label: string }[],
  levels: { id: string; name: string }[],
  makeId: () => string,
): KindPreset {
  const p = applyIndustryPreset(kind, isLanguage(language) ? language : "en", fields, levels, makeId);
  return {
    preset: p.preset,
    modules: { ...p.modules },
    customer_fields: p.customer_fields,
    price_levels: p.price_levels,
  };
}

export function customModules(): Record<string, boolean> {
  return { ...industryPreset("custom").modules };
}

export { countryOf, isCountryCode };

/** Stored phone digits as the country writes them, for the shop's own number. */
export function nationalPhone(digits: string, countryCode: string): string {
  return formatPhone(localPhone(digits, countryCode), countryCode);
}

export function activateIndustry(kind: string | null | undefined): void {
  tellBusinessKind(kind);
}

export function activateCountry(code: string): void {
  setCountry(code);
}
