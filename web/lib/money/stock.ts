import { formatAmount, roundMoney, roundQuantity } from "./amounts";
import type { MovementLike, ProductLike } from "./types";

/** Quantity on hand in base units; products without a live movement are absent (read as 0). */
export function stockLevels(movements: MovementLike[]): Map<string, number> {
  const levels = new Map<string, number>();
  for (const movement of movements) {
    if (movement.deleted_at != null) continue;
    levels.set(movement.product_id, roundQuantity((levels.get(movement.product_id) ?? 0) + movement.qty));
  }
  return levels;
}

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
