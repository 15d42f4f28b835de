import { roundMoney } from "./amounts";
import type { ReturnLike, SaleLine } from "./types";

/** Identifies one line of a sale when counting what came back. */
export function lineKey(line: Pick<SaleLine, "product_id" | "name" | "unit">): string {
  return `${line.product_id ?? line.name}|${line.unit}`;
}

export function returnedBySale(returns: ReturnLike[]): Map<string, number> {
  const totals = new Map<string, number>();
  for (const ret of returns) {
    if (ret.deleted_at != null) continue;
    totals.set(ret.sale_id, roundMoney((totals.get(ret.sale_id) ?? 0) + ret.total));
  }
  return totals;
}

export function returnedQuantities(returns: ReturnLike[], saleId: string): Map<string, number> {
  const quantities = new Map<string, number>();
  for (const ret of returns) {
    if (ret.deleted_at != null || ret.sale_id !== saleId) continue;
    for (const line of ret.items ?? []) {
      const key = lineKey(line);
      quantities.set(key, roundMoney((quantities.get(key) ?? 0) + line.qty));
    }
  }
  return quantities;
}

/**
 * What is still owed on the sale is settled by the returned goods first; only the rest may be
 * paid back.
 */
export function refundCap(returnTotal: number, stillOwed: number): number {
  const total = Math.max(returnTotal, 0);
  return roundMoney(Math.min(Math.max(total - Math.max(stillOwed, 0), 0), total));
}
