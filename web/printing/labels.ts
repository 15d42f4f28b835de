// Price and barcode labels: which labels a list asks for, how they fill A4 sticker sheets and
// the receipt printer, and in-store EAN-13 codes for products that have none.
import { currentDb } from "../data/db";
import { writeTransaction } from "../data/writer";
import { hasBarcode, isLowStock } from "../lib/money";
import { saveProduct } from "../lib/products/records";
import type { Product } from "../lib/products/types";
import { barcodeKind, ean13CheckDigit } from "./barcodes";
import type { ReceiptLine } from "./receipt-line";

export type LabelField = "name" | "price" | "barcode" | "shop" | "variant";
export type LabelFields = Record<LabelField, boolean>;
export const DEFAULT_LABEL_FIELDS: LabelFields = { name: true, price: true, barcode: true, shop: false, variant: true };

export interface LabelLayout {
  id: "3x8" | "4x10";
  columns: number;
  rows: number;
  /** Millimetres. */
  cellWidth: number;
  cellHeight: number;
}
export const labelLayouts: Record<LabelLayout["id"], LabelLayout> = {
  "3x8": { id: "3x8", columns: 3, rows: 8, cellWidth: 70, cellHeight: 37 },
  "4x10": { id: "4x10", columns: 4, rows: 10, cellWidth: 52.5, cellHeight: 29.7 },
};

export const MAX_COPIES = 500;
export const LABEL_SEPARATOR = "- - - - - - - - - - - - - - - -";

export type LabelProduct = Pick<Product, "id" | "name" | "barcode" | "sell_price"> & Partial<Pick<Product, "variant" | "units" | "deleted_at">>;
export interface LabelEntry<P extends LabelProduct = LabelProduct> {
  product: P;
  copies: number;
}

/** Products not yet chosen whose name holds the query, or one of whose barcodes is the query; at most 20. */
export function labelSearch<P extends Product>(products: P[], chosen: Set<string>, query: string): P[] {
  const q = query.trim();
  if (!q) return [];
  const lower = q.toLowerCase();
  return products.filter((p) => !chosen.has(p.id) && (p.name.toLowerCase().includes(lower) || hasBarcode(p, q))).slice(0, 20);
}

export function clampCopies(x: number): number {
  if (!Number.isFinite(x)) return 0;
  return Math.min(MAX_COPIES, Math.max(0, Math.round(x)));
}

export function labelName(product: LabelProduct, fields: LabelFields): string {
  return fields.variant && product.variant ? product.variant.base : product.name;
}

/** Pages of cells, a page only when it holds at least one label; `skip` fills used stickers. */
export function labelSheets<P extends LabelProduct>(entries: LabelEntry<P>[], layout: LabelLayout["id"], skip: number): (P | null)[][] {
  const { columns, rows } = labelLayouts[layout];
  const cells = columns * rows;
  const list: (P | null)[] = Array.from({ length: Math.min(Math.max(0, skip), cells - 1) }, () => null);
  for (const e of entries) for (let i = 0; i < e.copies; i++) list.push(e.product);
  const pages: (P | null)[][] = [];
  for (let at = 0; at < list.length; at += cells) {
    const page = list.slice(at, at + cells);
    if (page.some(Boolean)) pages.push(page);
  }
  return pages;
}

/** One label block per copy, one below the other, separated by a dashed line. */
export function labelReceiptLines(entries: LabelEntry[], fields: LabelFields, shopName: string, money: (x: number) => string): ReceiptLine[] {
  const lines: ReceiptLine[] = [];
  let first = true;
  for (const { product, copies } of entries) {
    for (let i = 0; i < copies; i++) {
      if (!first) lines.push({ left: LABEL_SEPARATOR, center: true });
      first = false;
      if (fields.shop && shopName) lines.push({ left: shopName, center: true });
      if (fields.name) lines.push({ left: labelName(product, fields), bold: true, center: true });
      if (fields.variant && product.variant) lines.push({ left: product.variant.label, center: true });
      if (fields.price) lines.push({ left: money(product.sell_price), bold: true, center: true });
      const code = String(product.barcode ?? "").trim();
      const kind = barcodeKind(code);
      if (fields.barcode && kind) lines.push({ left: "", center: true, barcode: { kind, data: code } });
    }
  }
  return lines;
}

export interface LabelPurchase {
  id: string;
  items: { product_id: string | null; qty: number; factor: number }[];
  status?: string;
  purchased_at: number;
  deleted_at?: number | null;
}

/** One label for every piece bought: ⌈qty × factor⌉ per line, summed per product. */
export function purchaseLabelCounts(purchase: LabelPurchase): Map<string, number> {
  const out = new Map<string, number>();
  for (const line of purchase.items ?? []) {
    if (!line.product_id) continue;
    const factor = Number(line.factor) > 0 ? Number(line.factor) : 1;
    out.set(line.product_id, (out.get(line.product_id) ?? 0) + Math.ceil(Number(line.qty) * factor));
  }
  for (const [id, n] of out) out.set(id, clampCopies(n));
  return out;
}

export function recentPurchases<T extends LabelPurchase>(purchases: T[]): T[] {
  return purchases
    .filter((p) => p.deleted_at == null && p.status !== "void")
    .sort((a, b) => b.purchased_at - a.purchased_at)
    .slice(0, 15);
}

export function lowStockLabelCounts(products: Product[], levels: ReadonlyMap<string, number>): Map<string, number> {
  return new Map(products.filter((p) => isLowStock(p, levels.get(p.id) ?? 0)).map((p) => [p.id, 1]));
}

export function usedBarcodes(products: LabelProduct[]): Set<string> {
  const used = new Set<string>();
  for (const p of products) for (const code of [p.barcode, ...(p.units ?? []).map((u) => u.barcode)]) {
    const c = String(code ?? "").trim();
    if (c) used.add(c);
  }
  return used;
}

export function randomTenDigits(): string {
  const n = globalThis.crypto.getRandomValues(new Uint32Array(2));
  return [...n].map((x) => String(x % 100_000).padStart(5, "0")).join("");
}

/** "20", ten digits and the check digit; 20 is the EAN-13 prefix for numbers used inside one shop. */
export function newInStoreBarcode(used: Set<string>, source: () => string = randomTenDigits): string {
  for (let i = 0; i < 100; i++) {
    const digits = source().replace(/\D/g, "").padStart(10, "0").slice(-10);
    const first12 = `20${digits}`;
    const code = first12 + ean13CheckDigit(first12);
    if (!used.has(code)) return code;
  }
  throw new Error("no_free_barcode");
}

/** Gives each of these products that has no barcode a new in-store one, all in one transaction. */
export async function assignInStoreBarcodes(ids: string[]): Promise<Map<string, string>> {
  return writeTransaction(async () => {
    const live = ((await currentDb().products.toArray()) as Product[]).filter((p) => p.deleted_at == null);
    const used = usedBarcodes(live);
    const byId = new Map(live.map((p) => [p.id, p]));
    const made = new Map<string, string>();
    for (const id of ids) {
      const product = byId.get(id);
      if (!product || String(product.barcode ?? "").trim() !== "") continue;
      const code = newInStoreBarcode(used);
      used.add(code);
      const { id: _id, business_id: _b, created_at: _c, updated_at: _u, deleted_at: _d, ...fields } = product as Product & Record<string, unknown>;
      await saveProduct({ ...fields, barcode: code }, id);
      made.set(id, code);
    }
    return made;
  });
}
