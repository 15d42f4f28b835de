import { barcodeForms, hasBarcode } from "../money";
import type { Product } from "./types";

// What a search compares of a record (its name and category lower-cased, its barcodes), kept
// per record object: the live data hands out the same objects until a product changes, so a
// new list after one save, or a typed letter, does not work the whole catalogue out again.
interface Keys {
  name: string;
  category: string;
  codes: string[];
}

const keysOf = new WeakMap<object, Keys>();

function keys(product: Searchable): Keys {
  let k = keysOf.get(product);
  if (k === undefined) {
    const codes: string[] = [];
    if (product.barcode) codes.push(product.barcode);
    for (const unit of product.units ?? []) if (unit.barcode && !codes.includes(unit.barcode)) codes.push(unit.barcode);
    k = { name: String(product.name ?? "").toLowerCase(), category: String(product.category ?? "").toLowerCase(), codes };
    keysOf.set(product, k);
  }
  return k;
}

/** The search text as compared: trimmed and lower-cased. */
export function searchKey(query: string): string {
  return String(query ?? "").trim().toLowerCase();
}

/** A name that contains the text, or the text as one of the product's barcodes. */
export function matchesProduct(product: Pick<Product, "name" | "barcode" | "units" | "base_unit" | "sell_price" | "id">, query: string): boolean {
  const key = searchKey(query);
  if (!key) return true;
  return keys(product).name.includes(key) || hasBarcode(product, query);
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

interface Building {
  index: CatalogueIndex;
  /** Positions up to here are in. */
  next: number;
}

const indexes = new WeakMap<object, CatalogueIndex>();
const building = new WeakMap<object, Building>();

function startBuilding(products: Searchable[]): Building {
  const b: Building = { index: { names: [], categories: [], codes: new Map() }, next: 0 };
  building.set(products, b);
  return b;
}

function grow(products: Searchable[], b: Building, until: number): void {
  const { names, categories, codes } = b.index;
  for (let i = b.next; i < until; i++) {
    const k = keys(products[i]);
    names.push(k.name);
    categories.push(k.category);
    for (const code of k.codes) {
      const at = codes.get(code);
      if (at) at.push(i);
      else codes.set(code, [i]);
    }
  }
  b.next = until;
}

function finish(products: Searchable[], b: Building): CatalogueIndex {
  grow(products, b, products.length);
  building.delete(products);
  indexes.set(products, b.index);
  return b.index;
}

export function catalogueIndex(products: Searchable[]): CatalogueIndex {
  // A build begun when the list arrived is finished here, from where it had got to.
  return indexes.get(products) ?? finish(products, building.get(products) ?? startBuilding(products));
}

/** Products indexed per step of a build off the keystroke's path: a few milliseconds' work. */
const PIECE = 4000;

let preparing: Searchable[] | null = null;

/**
 * Builds the catalogue's index of a list as it arrives, a piece at a time between other work,
 * so that the first letter typed finds it made: over 50,000 products the build cost the first
 * keystroke well over 100 ms. A later list takes the place of one still being built.
 */
export function prepareCatalogue(products: Searchable[]): void {
  if (indexes.has(products) || building.has(products)) return;
  preparing = products;
  const b = startBuilding(products);
  const step = () => {
    // Finished by a search meanwhile, or replaced by a newer list.
    if (preparing !== products || building.get(products) !== b) return;
    const until = Math.min(products.length, b.next + PIECE);
    if (until === products.length) {
      finish(products, b);
      preparing = null;
      return;
    }
    grow(products, b, until);
    setTimeout(step, 0);
  };
  setTimeout(step, 0);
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
