import { formatAmount, roundMoney, roundQuantity } from "./amounts";
import type { ProductLike } from "./types";

// The levels are a plain sum, which the live data keeps up to date (web/data/basics/stock-levels.ts).
export { stockLevels } from "../../data/basics/stock-levels";

export function isLowStock(product: ProductLike, onHand: number): boolean {
  return Boolean(product.track_stock) && product.deleted_at == null && onHand <= (product.low_stock_level ?? 0);
}

/** "2 ctn + 4 pc": whole largest units first, the rest in the base unit. */
export function quantityText(product: ProductLike, qty: number): string {
  let largest: { name: string; factor: number } | undefined;
  for (const unit of product.units ?? []) {
    if (unit.factor > 1 && (!largest || unit.factor > largest.factor)) largest = unit;
  }
  if (!largest || qty < largest.factor) return `${formatAmount(qty)} ${product.base_unit}`;
  const count = Math.floor(qty / largest.factor);
  const rest = roundQuantity(qty - count * largest.factor);
  const text = `${formatAmount(count)} ${largest.name}`;
  return rest > 0 ? `${text} + ${formatAmount(rest)} ${product.base_unit}` : text;
}
