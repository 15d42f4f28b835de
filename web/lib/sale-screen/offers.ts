// The shop's saved discounts that the till offers: live today, for the whole sale or for the
// products they name.
import { isDiscountLive, savedDiscountApplies } from "../selling/amount-right";
import type { DiscountChoice } from "./discounts";

export interface SavedDiscount {
  id: string;
  name: string;
  kind: "percent" | "amount";
  value: number;
  applies_to: "sale" | "items";
  product_ids: string[];
  categories: string[];
  on: boolean;
  starts?: string | null;
  ends?: string | null;
}

export { isDiscountLive };

export function saleOffers(list: SavedDiscount[] | null | undefined, now: number): SavedDiscount[] {
  return (list ?? []).filter((d) => d.applies_to === "sale" && isDiscountLive(d, now));
}

/** Typed items get no offers; a product matches by its id, its variant group or its category. */
export function itemOffers(
  list: SavedDiscount[] | null | undefined,
  product: { id: string; category?: string; variant?: { group: string } } | null | undefined,
  now: number,
): SavedDiscount[] {
  if (!product) return [];
  return (list ?? []).filter((d) => isDiscountLive(d, now) && savedDiscountApplies(d, product));
}

export function offerFromSaved(d: SavedDiscount): DiscountChoice {
  return { kind: d.kind, value: d.value, reason: d.name, saved_id: d.id };
}
