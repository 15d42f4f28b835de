// What the business record needs from the language and region modules, in one place: the
// business kinds, the country table, phone display and the page's active kind and country.
import { setActiveIndustry } from "../lib/i18n/store";
import { industryPreset } from "../lib/industries/presets";
import { countryOf, isCountryCode } from "../lib/region/countries";
import { setCountry } from "../lib/region/current";

export interface KindPreset {
  preset: string;
  modules: Record<string, boolean>;
  customer_fields: { id: string; label: string }[];
  price_levels: { id: string; name: string }[];
}

/**
 * The kind's preset over the business's current fields and levels.
 * TODO(kinds): use `applyIndustryPreset` once it lands; until then a kind sets its modules
 * and keeps the business's fields and levels as they are.
 */
export function kindPreset(
  kind: string,
  _language: string,
  fields: { id: string; label: string }[],
  levels: { id: string; name: string }[],
  _makeId: () => string,
): KindPreset {
  const p = industryPreset(kind);
  return { preset: kind, modules: { ...p.modules }, customer_fields: [...fields], price_levels: [...levels] };
}

export function customModules(): Record<string, boolean> {
  return { ...industryPreset("custom").modules };
}

export { countryOf, isCountryCode };

/**
 * Stored phone digits in the form shown in the country.
 * TODO(region): use `localPhone` once it lands.
 */
export function nationalPhone(digits: string, countryCode: string): string {
  if (!digits) return "";
  const c = countryOf(countryCode);
  if (digits.startsWith(c.dial) && digits.length === c.dial.length + c.nsn) {
    return (c.trunk ? "0" : "") + digits.slice(c.dial.length);
  }
  return "+" + digits;
}

export function activateIndustry(kind: string | null | undefined): void {
  setActiveIndustry(kind);
}

export function activateCountry(code: string): void {
  setCountry(code);
}
