// A helper without the `prices` right sells a product only at a price the product has: its
// unit's price or one of that unit's price-level prices. Items typed by hand carry their own
// price, which every helper may give.
import { currentDb } from "../../data/db";
import { deviceMayDo, NOT_ALLOWED } from "../../data/right-check";
import { levelPrice, productUnits, type ProductLike } from "../money";
import type { SaleLine } from "./types";

/** Every price the product has for the named unit. */
export function knownPrices(product: ProductLike, unitName: string): number[] {
  const unit = productUnits(product).find((u) => u.name === unitName);
  if (!unit) return [];
  const levels = Object.keys(product.level_prices ?? {});
  return [unit.price, ...levels.map((level) => levelPrice(product, unit, level))];
}

/** True when the line sells its product at one of the product's own prices. */
export function lineAtKnownPrice(line: SaleLine, product: ProductLike | undefined): boolean {
  if (!line.product_id || !product) return true;
  return knownPrices(product, line.unit).some((price) => Math.abs(price - line.price) < 0.005);
}

const samePrice = (a: SaleLine, b: SaleLine) =>
  a.product_id === b.product_id && a.unit === b.unit && Math.abs(a.price - b.price) < 0.005;

/**
 * Throws "not_allowed" when a helper without the `prices` right changed a product's price.
 * Lines of the quote being edited or turned into a sale keep the price the owner gave them.
 */
export async function requirePriceRight(items: SaleLine[], earlier: SaleLine[] = []): Promise<void> {
  const ids = [...new Set(items.map((l) => l.product_id).filter((id): id is string => !!id))];
  if (!ids.length || (await deviceMayDo("prices"))) return;
  const products = new Map<string, ProductLike>();
  for (const p of await currentDb().products.bulkGet(ids)) if (p) products.set(p.id, p as unknown as ProductLike);
  for (const line of items) {
    if (earlier.some((old) => samePrice(old, line))) continue;
    if (!lineAtKnownPrice(line, line.product_id ? products.get(line.product_id) : undefined)) throw new Error(NOT_ALLOWED);
  }
}
