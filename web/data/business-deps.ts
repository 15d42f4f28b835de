// What the business record needs from the language and region modules, in one place: the
// business kinds, the country table, phone display and the page's active kind and country.
// Until those modules land, the fallbacks below keep set-up working for a Kenyan shop of the
// custom kind.

export interface KindField {
  id: string;
  label: string;
}

export interface KindPreset {
  preset: string;
  modules: Record<string, boolean>;
  customer_fields: KindField[];
  price_levels: { id: string; name: string }[];
}

export interface CountryFacts {
  code: string;
  currency: string;
  vat: number;
}

const CUSTOM_MODULES: Record<string, boolean> = {
  stock: true,
  suppliers: true,
  quotes: true,
  barcode: true,
  expiry: true,
  deliveries: false,
  bookings: false,
  staff: false,
  serials: false,
  variants: false,
  production: false,
};

export function kindPreset(
  kind: string,
  _language: string,
  fields: KindField[],
  levels: { id: string; name: string }[],
  _makeId: () => string,
): KindPreset {
  return { preset: kind, modules: { ...CUSTOM_MODULES }, customer_fields: [...fields], price_levels: [...levels] };
}

export function customModules(): Record<string, boolean> {
  return { ...CUSTOM_MODULES };
}

export function countryFacts(_code: string | null | undefined): CountryFacts {
  return { code: "KE", currency: "KES", vat: 16 };
}

export function isKnownCountry(code: unknown): code is string {
  return code === "KE";
}

export function nationalPhone(digits: string, _country: string): string {
  if (!digits) return "";
  if (/^254\d{9}$/.test(digits)) return "0" + digits.slice(3);
  return "+" + digits;
}

export function activateIndustry(_kind: string | null | undefined): void {}

export function activateCountry(_code: string): void {}
