// What the business record needs from the language and region modules, in one place: the
// business kinds, the country table, phone display and the page's active kind and country.
import { isLanguage } from "../lib/i18n/languages";
import { setActiveIndustry } from "../lib/i18n/store";
import { applyIndustryPreset } from "../lib/industries/apply";
import { industryPreset } from "../lib/industries/presets";
import { countryOf, isCountryCode } from "../lib/region/countries";
import { setCountry } from "../lib/region/current";
import { localPhone } from "../lib/region/phone";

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

/** Stored phone digits in the form shown in the country. */
export function nationalPhone(digits: string, countryCode: string): string {
  return localPhone(digits, countryCode);
}

export function activateIndustry(kind: string | null | undefined): void {
  setActiveIndustry(kind);
}

export function activateCountry(code: string): void {
  setCountry(code);
}
