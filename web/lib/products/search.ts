import { barcodeForms, hasBarcode } from "../money";
import type { Product } from "./types";

// Lower-cased names, kept per record object: the live data hands out the same objects until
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

// ---------------------------------------------------------------------------------------------
// The catalogue's index, made once per product list the live data hands out (a new list only
// when a product changed) from what is kept per record: names and categories lower-cased in
// flat columns beside the list, and every barcode to the positions that carry it.

interface Hits {
  key: string;
  category: boolean;
  /** Positions whose name (or category) contains `key`, ascending. */
  at: Int32Array;
}

export interface CatalogueIndex {
  names: string[];
  categories: string[];
  /** Barcode → positions in the list carrying it (product's own or a unit's), ascending. */
  codes: Map<string, number[]>;
  last?: Hits;
}

const codesOf = new WeakMap<object, string[]>();

function productCodes(product: Searchable): string[] {
  let codes = codesOf.get(product);
  if (!codes) {
    const found: string[] = [];
    if (product.barcode) found.push(product.barcode);
    for (const unit of product.units ?? []) if (unit.barcode && !found.includes(unit.barcode)) found.push(unit.barcode);
    codes = found;
    codesOf.set(product, codes);
  }
  return codes;
}

const lowerCategory = new WeakMap<object, string>();

function categoryOf(product: Searchable): string {
  let c = lowerCategory.get(product);
  if (c === undefined) {
    c = String(product.category ?? "").toLowerCase();
    lowerCategory.set(product, c);
  }
  return c;
}

const indexes = new WeakMap<object, CatalogueIndex>();

export function catalogueIndex(products: Searchable[]): CatalogueIndex {
  let index = indexes.get(products);
  if (!index) {
    const n = products.length;
    const names = new Array<string>(n);
    const categories = new Array<string>(n);
    const codes = new Map<string, number[]>();
    for (let i = 0; i < n; i++) {
      const p = products[i];
      names[i] = lowerName(p);
      categories[i] = categoryOf(p);
      for (const code of productCodes(p)) {
        const at = codes.get(code);
        if (at) at.push(i);
        else codes.set(code, [i]);
      }
    }
    index = { names, categories, codes };
    indexes.set(products, index);
  }
  return index;
}

/** Positions whose name (or category) contains the key; a longer key looks only at the last hits. */
function textHits(index: CatalogueIndex, key: string, category: boolean): Int32Array {
  const last = index.last;
  const { names, categories } = index;
  const out: number[] = [];
  const test = (i: number) => names[i].includes(key) || (category && categories[i].includes(key));
  if (last && last.category === category && key.includes(last.key)) {
    for (const i of last.at) if (test(i)) out.push(i);
  } else {
    for (let i = 0; i < names.length; i++) if (test(i)) out.push(i);
  }
  const at = Int32Array.from(out);
  index.last = { key, category, at };
  return at;
}

/**
 * The products that match, in the order given (the live list is ordered by name). The stock
 * sheet also finds products by their category.
 */
export function searchProducts<P extends Searchable>(products: P[], query: string, opts: { category?: boolean } = {}): P[] {
  const key = searchKey(query);
  if (!key) return products;
  const index = catalogueIndex(products);
  const text = textHits(index, key, opts.category === true);
  const byCode = positionsOfCode(index, query);
  const out: P[] = [];
  if (!byCode) {
    for (const i of text) out.push(products[i]);
    return out;
  }
  // Both lists are ascending: merged, each position once.
  let a = 0;
  let b = 0;
  while (a < text.length || b < byCode.length) {
    const i = b >= byCode.length || (a < text.length && text[a] <= byCode[b]) ? text[a++] : byCode[b++];
    if (out.length && out[out.length - 1] === products[i]) continue;
    out.push(products[i]);
  }
  return out;
}

/** Positions carrying the code in any of its forms, ascending; undefined when none does. */
function positionsOfCode(index: CatalogueIndex, code: string): number[] | undefined {
  const found = barcodeForms(code).flatMap((form) => index.codes.get(form) ?? []);
  if (!found.length) return undefined;
  return [...new Set(found)].sort((a, b) => a - b);
}

/**
 * The first live product in list order that carries the code, or nothing; the code as read
 * before its other form (a UPC-A code saved as EAN-13, or the reverse).
 */
export function productByCode<P extends Searchable & { deleted_at?: number | null }>(products: P[], code: string): P | undefined {
  const index = catalogueIndex(products);
  for (const form of barcodeForms(code)) {
    for (const i of index.codes.get(form) ?? []) if (products[i].deleted_at == null) return products[i];
  }
  return undefined;
}
