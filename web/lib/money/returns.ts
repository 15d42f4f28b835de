import { roundMoney, roundQuantity } from "./amounts";
import type { ReturnLike, SaleLike, SaleLine } from "./types";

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
      quantities.set(key, roundQuantity((quantities.get(key) ?? 0) + line.qty));
    }
  }
  return quantities;
}

/** What the live returns of a sale brought back of each line key: the quantity and its value. */
function returnedByKey(saleId: string, returns: readonly ReturnLike[]): Map<string, { qty: number; value: number }> {
  const back = new Map<string, { qty: number; value: number }>();
  for (const ret of returns) {
    if (ret.deleted_at != null || ret.sale_id !== saleId) continue;
    for (const line of ret.items ?? []) {
      const key = lineKey(line);
      const had = back.get(key) ?? { qty: 0, value: 0 };
      back.set(key, { qty: roundQuantity(had.qty + line.qty), value: had.value + line.line_total });
    }
  }
  return back;
}

/**
 * What the live returns of a sale brought back beyond what it sold, at the value they came back
 * at. Each device refuses to take back more than it knows is left, but two tills that had not
 * synced may each have taken back the same goods: both returns stand, their money having been
 * handed over, and the sale shows what came back past what was sold. A sale cancelled on
 * another device sold nothing against them, its cancelling having taken everything back. The
 * backend's mark (`returned_over`) also knows of returns this device has not pulled yet.
 */
export function returnedPastSold(sale: Pick<SaleLike, "id" | "status" | "deleted_at" | "items" | "returned_over">, returns: readonly ReturnLike[]): number {
  const sold = new Map<string, number>();
  if (sale.status !== "void" && sale.deleted_at == null) {
    for (const line of sale.items ?? []) sold.set(lineKey(line), roundQuantity((sold.get(lineKey(line)) ?? 0) + line.qty));
  }
  const back = returnedByKey(sale.id, returns);
  let over = 0;
  for (const [key, { qty, value }] of back) {
    const extra = roundQuantity(qty - (sold.get(key) ?? 0));
    if (extra > 0 && qty > 0) over += (extra * value) / qty;
  }
  return roundMoney(Math.max(over, Number(sale.returned_over) || 0, 0));
}

/**
 * What is still owed on the sale is settled by the returned goods first; only the rest may be
 * paid back.
 */
export function refundCap(returnTotal: number, stillOwed: number): number {
  const total = Math.max(returnTotal, 0);
  return roundMoney(Math.min(Math.max(total - Math.max(stillOwed, 0), 0), total));
}

/**
 * What one unit of a sold line was really charged: its line discount and its share of the sale
 * discount taken off (the share follows the line's part of the lines' sum). Unrounded, so that
 * a quantity times it gives the line's value to the cent.
 */
export function effectiveUnitPrice(line: SaleLine, sale: Pick<SaleLike, "items" | "discount">): number {
  const saleDiscount = Number(sale.discount) || 0;
  if (!(Number(line.discount) > 0) && !(saleDiscount > 0)) return line.price;
  if (!(line.qty > 0)) return 0;
  let sum = 0;
  for (const one of sale.items) sum += one.line_total;
  const share = saleDiscount > 0 && sum !== 0 ? line.line_total - (line.line_total * saleDiscount) / sum : line.line_total;
  return Math.max(share, 0) / line.qty;
}

/**
 * The lines of a return, the one that brings back the last of a sold line valued at what is
 * left of that line: what it was charged less what the sale's earlier returns gave back for it.
 * Units valued one at a time, each to the cent, would otherwise come back a cent short of (or
 * over) what was charged for the line.
 */
export function closeReturnedLines<L extends SaleLine>(sale: Pick<SaleLike, "id" | "items" | "discount">, earlier: readonly ReturnLike[], lines: L[]): L[] {
  const sold = new Map<string, { qty: number; charged: number }>();
  for (const line of sale.items) {
    const key = lineKey(line);
    const had = sold.get(key) ?? { qty: 0, charged: 0 };
    sold.set(key, { qty: roundQuantity(had.qty + line.qty), charged: had.charged + effectiveUnitPrice(line, sale) * line.qty });
  }
  const back = returnedByKey(sale.id, earlier);
  return lines.map((line) => {
    const key = lineKey(line);
    const of = sold.get(key);
    const had = back.get(key) ?? { qty: 0, value: 0 };
    const qty = roundQuantity(had.qty + line.qty);
    const out = of && line.qty > 0 && qty >= of.qty ? { ...line, line_total: roundMoney(Math.max(of.charged - had.value, 0)) } : line;
    back.set(key, { qty, value: had.value + out.line_total });
    return out;
  });
}
