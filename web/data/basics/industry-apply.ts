// A kind applied to a business: its tools, and its customer fields and price levels added to those
// the business has.
import { industryPreset, industryText, type IndustryId, type Modules, type Texts } from "./industries";
import type { Language } from "./languages";

export interface CustomerField {
  id: string;
  label: string;
}

export interface PriceLevel {
  id: string;
  name: string;
}

export interface AppliedPreset {
  preset: IndustryId;
  modules: Modules;
  customer_fields: CustomerField[];
  price_levels: PriceLevel[];
}

const norm = (text: string) => text.trim().toLowerCase();

// A business may have been set up in any of the four languages, so a kind's field counts as
// present when an existing label matches it in any of them; matching English and Kiswahili
// only would add "Emplacement de la boutique" again to a French shop on every re-apply.
function merge<T>(
  current: readonly T[],
  wanted: readonly Texts[],
  textOf: (item: T) => string,
  make: (text: string) => T,
  language: Language,
): T[] {
  const out = [...current];
  const present = new Set(current.map((item) => norm(textOf(item))));
  for (const texts of wanted) {
    const labels = Object.values(texts).map(norm);
    if (labels.some((label) => present.has(label))) continue;
    const text = industryText(texts, language);
    out.push(make(text));
    present.add(norm(text));
  }
  return out;
}

/**
 * The kind's switches over a business, keeping every field and price level it already has
 * and adding the kind's missing ones in `language`.
 */
export function applyIndustryPreset(
  kind: IndustryId | string,
  language: Language,
  fields: readonly CustomerField[] | null | undefined,
  levels: readonly PriceLevel[] | null | undefined,
  makeId: () => string,
): AppliedPreset {
  const preset = industryPreset(kind);
  return {
    preset: preset.id,
    modules: { ...preset.modules },
    customer_fields: merge(fields ?? [], preset.customer_fields, (f) => String(f.label ?? ""), (label) => ({ id: makeId(), label }), language),
    price_levels: merge(levels ?? [], preset.price_levels, (l) => String(l.name ?? ""), (name) => ({ id: makeId(), name }), language),
  };
}
