// Keeping the shop's saved discounts and the helpers' limit in the business settings.
import { updateSettings } from "../../data/business";
import { newId } from "../../data/db";
import { roundMoney } from "../money";
import type { SavedDiscount } from "./offers";

export type SavedDiscountError = "name" | "value" | "products" | "dates";

export function newSavedDiscount(): SavedDiscount {
  return { id: newId(), name: "", kind: "percent", value: 0, applies_to: "sale", product_ids: [], categories: [], on: true, starts: "", ends: "" };
}

export function checkSavedDiscount(d: SavedDiscount): Set<SavedDiscountError> {
  const errors = new Set<SavedDiscountError>();
  if (!String(d.name ?? "").trim()) errors.add("name");
  const v = Number(d.value);
  if (!(Number.isFinite(v) && v > 0) || (d.kind === "percent" && v > 100)) errors.add("value");
  if (d.applies_to === "items" && !(d.product_ids ?? []).length && !(d.categories ?? []).length) errors.add("products");
  if (d.starts && d.ends && d.ends < d.starts) errors.add("dates");
  return errors;
}

const unique = (list: readonly string[] | undefined) => [...new Set(list ?? [])];

/** The list with `d` cleaned up, in its old place when it was there, else at the end. */
export function upsertSavedDiscount(list: readonly SavedDiscount[], d: SavedDiscount): SavedDiscount[] {
  const items = d.applies_to === "items";
  const clean: SavedDiscount = {
    ...d,
    name: String(d.name ?? "").trim(),
    value: roundMoney(Number(d.value) || 0),
    product_ids: items ? unique(d.product_ids) : [],
    categories: items ? unique((d.categories ?? []).map((c) => String(c).trim()).filter(Boolean)) : [],
    starts: d.starts ?? "",
    ends: d.ends ?? "",
  };
  const at = list.findIndex((x) => x.id === d.id);
  if (at < 0) return [...list, clean];
  return list.map((x, i) => (i === at ? clean : x));
}

export async function saveDiscounts(list: SavedDiscount[]): Promise<void> {
  await updateSettings((s) => ({ ...s, discounts: list as never }));
}

const storedList = (discounts: unknown): SavedDiscount[] => (Array.isArray(discounts) ? (discounts as SavedDiscount[]) : []);

/**
 * Stores one saved discount into the list as it stands inside the write: the editor's copy of
 * the list may be older than a change another device synced in while it was open.
 */
export async function saveSavedDiscount(d: SavedDiscount): Promise<void> {
  await updateSettings((s) => ({ ...s, discounts: upsertSavedDiscount(storedList(s.discounts), d) as never }));
}

/** Takes one saved discount out of the list as it stands inside the write. */
export async function deleteSavedDiscount(id: string): Promise<void> {
  await updateSettings((s) => ({ ...s, discounts: storedList(s.discounts).filter((x) => x.id !== id) as never }));
}

export async function saveHelperDiscountCap(percent: number): Promise<void> {
  const value = Math.min(Math.max(roundMoney(percent), 0), 100);
  await updateSettings((s) => ({ ...s, helper_max_discount_pct: value }));
}

/** "{amount} off": the value with a percent sign, or as money. */
export function discountLabel(d: Pick<SavedDiscount, "kind" | "value">, money: (x: number) => string, t: (key: string, vars?: Record<string, unknown>) => string): string {
  return t("discOff", { amount: d.kind === "percent" ? `${d.value}%` : money(d.value) });
}
