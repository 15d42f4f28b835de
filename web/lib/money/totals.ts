import { roundMoney } from "./amounts";
import type { SaleLine } from "./types";

export interface SaleTotals {
  subtotal: number;
  vat_rate: number;
  vat_amount: number;
  total: number;
}

export function lineTotal(qty: number, price: number): number {
  return roundMoney(qty * price);
}

/** Prices include VAT, so VAT is taken out of the total rather than added to it. */
export function saleTotals(
  lines: Pick<SaleLine, "line_total">[],
  vatOn: boolean,
  rate: number,
  discount = 0,
): SaleTotals {
  let sum = 0;
  for (const line of lines) sum += line.line_total;
  const total = roundMoney(Math.max(sum - Math.max(discount, 0), 0));
  if (!vatOn || !(rate > 0)) return { subtotal: total, vat_rate: 0, vat_amount: 0, total };
  const vat_amount = roundMoney((total * rate) / (100 + rate));
  return { subtotal: roundMoney(total - vat_amount), vat_rate: rate, vat_amount, total };
}
