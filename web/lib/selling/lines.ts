import { lineTotal, roundMoney, type UnitChoice } from "../money";
import type { SaleLine } from "./types";

export function saleLine(
  product: { id: string; name: string } | null | undefined,
  name: string,
  unit: Pick<UnitChoice, "name" | "factor">,
  qty: number,
  price: number,
): SaleLine {
  return {
    product_id: product ? product.id : null,
    name: product ? product.name : name,
    unit: unit.name,
    factor: unit.factor,
    qty,
    price,
    line_total: lineTotal(qty, price),
  };
}

/** A sale-wide discount is never below 0 nor above what the lines add up to. */
export function saleDiscountFields(input: {
  items: Pick<SaleLine, "line_total">[];
  discount?: number | null;
  discount_reason?: string | null;
}): { discount: number | null; discount_reason: string | null } {
  let sum = 0;
  for (const line of input.items) sum += line.line_total;
  const lines = roundMoney(sum);
  const d = roundMoney(Math.min(Math.max(Number(input.discount ?? 0) || 0, 0), lines));
  if (d > 0) return { discount: d, discount_reason: String(input.discount_reason ?? "").trim() };
  return { discount: null, discount_reason: null };
}

/** "note · reason", or the reason alone; an empty reason leaves the note as it was. */
export function extendNote(note: string | null | undefined, reason: string | null | undefined): string {
  const why = String(reason ?? "").trim();
  if (!why) return note ?? "";
  const kept = String(note ?? "").trim();
  return kept ? `${kept} \u00b7 ${why}` : why;
}
