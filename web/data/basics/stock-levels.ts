// Stock on hand: the sum of each product's live movements, in its base unit.
import { roundQuantity } from "./amounts";

/** Quantity on hand in base units; products without a live movement are absent (read as 0). */
export function stockLevels(movements: readonly { product_id: string; qty: number; deleted_at?: number | null }[]): Map<string, number> {
  const levels = new Map<string, number>();
  for (const movement of movements) {
    if (movement.deleted_at != null) continue;
    levels.set(movement.product_id, roundQuantity((levels.get(movement.product_id) ?? 0) + movement.qty));
  }
  return levels;
}
