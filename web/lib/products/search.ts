import { hasBarcode } from "../money";
import type { Product } from "./types";

// Lower-cased names, kept per record object: the live query hands out the same objects until
// a product changes, so a typed letter does not lower-case the whole catalogue again.
const lowered = new WeakMap<object, string>();

function lowerName(product: Pick<Product, "name">): string {
  let name = lowered.get(product);
  if (name === undefined) {
    name = String(product.name ?? "").toLowerCase();
    lowered.set(product, name);
  }
  return name;
}

/** The search text as compared: trimmed and lower-cased. */
export function searchKey(query: string): string {
  return String(query ?? "").trim().toLowerCase();
}

/** A name that contains the text, or the text as one of the product's barcodes. */
export function matchesProduct(product: Pick<Product, "name" | "barcode" | "units" | "base_unit" | "sell_price" | "id">, query: string): boolean {
  const key = searchKey(query);
  if (!key) return true;
  return lowerName(product).includes(key) || hasBarcode(product, query);
}

type Searchable = Pick<Product, "name" | "barcode" | "units" | "base_unit" | "sell_price" | "id"> & { category?: string };

/**
 * The products that match, in the order given (the live list is ordered by name). The stock
 * sheet also finds products by their category.
 */
export function searchProducts<P extends Searchable>(products: P[], query: string, opts: { category?: boolean } = {}): P[] {
  const key = searchKey(query);
  if (!key) return products;
  const code = String(query ?? "").trim();
  return products.filter(
    (p) => lowerName(p).includes(key) || hasBarcode(p, code) || (opts.category === true && String(p.category ?? "").toLowerCase().includes(key)),
  );
}
