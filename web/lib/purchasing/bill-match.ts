// Matching a bill read from a photo to the shop's products and suppliers. The reader gives the
// written names, units and prices; these functions decide which records they mean.
import { productUnits, roundMoney } from "../money";
import type { Product } from "../products/types";
import type { PurchaseLine, Supplier } from "./types";

export interface BillLine {
  name: string;
  unit: string;
  qty: number;
  cost: number;
  unsure: boolean;
}

export interface BillReading {
  lines: BillLine[];
  total: number;
  supplier: string;
  reference: string;
}

export function normalizeName(text: string): string {
  return String(text ?? "").trim().replace(/\s+/g, " ").toLowerCase();
}

const UNIT_WORD = /^(kg|g|gm|mg|l|lt|ltr|ml|cl|m|cm|mm|pc|pcs|kgs)$/;

/** A name's words in lower case; a number and the unit written after it make one word ("2 KG" → "2kg"). */
export function billNameTokens(text: string): string[] {
  const words = normalizeName(text).split(/[^a-z0-9.]+/).map((w) => w.replace(/^\.+|\.+$/g, "")).filter(Boolean);
  const out: string[] = [];
  for (let i = 0; i < words.length; i++) {
    const next = words[i + 1];
    if (/^\d+(\.\d+)?$/.test(words[i]) && next !== undefined && UNIT_WORD.test(next)) {
      out.push(words[i] + next);
      i++;
    } else out.push(words[i]);
  }
  return out;
}

/** The same normalised name at once, else the best share of common words above a half. */
export function matchBillProduct<P extends Pick<Product, "name">>(products: P[], name: string): P | undefined {
  const wanted = normalizeName(name);
  const same = products.find((p) => normalizeName(p.name) === wanted);
  if (same) return same;
  const words = new Set(billNameTokens(name));
  if (words.size === 0) return undefined;
  let best: P | undefined;
  let bestShare = 0.5;
  for (const p of products) {
    const theirs = new Set(billNameTokens(p.name));
    if (theirs.size === 0) continue;
    let common = 0;
    for (const w of theirs) if (words.has(w)) common++;
    const share = common / Math.max(words.size, theirs.size);
    if (share > bestShare) {
      best = p;
      bestShare = share;
    }
  }
  return best;
}

const unitKey = (s: string) => s.trim().toLowerCase().replace(/s$/, "");

/** The product's unit named as written (plural or not), else its base unit. */
export function matchBillUnit(product: Product, written: string): { name: string; factor: number } {
  const units = productUnits(product);
  const hit = units.find((u) => unitKey(u.name) === unitKey(written)) ?? units[0];
  return { name: hit.name, factor: hit.factor };
}

/** Same normalised name, else the first whose name of 4 or more letters holds, or is held in, the name read. */
export function matchBillSupplier<S extends Pick<Supplier, "name">>(suppliers: S[], read: string): S | undefined {
  const wanted = normalizeName(read);
  if (!wanted) return undefined;
  return (
    suppliers.find((s) => normalizeName(s.name) === wanted) ??
    suppliers.find((s) => {
      const n = normalizeName(s.name);
      return n.length >= 4 && (n.includes(wanted) || wanted.includes(n));
    })
  );
}

export interface CheckedBillLine {
  ticked: boolean;
  product: Product | null;
  unit: { name: string; factor: number } | null;
  qty: number;
  /** NaN while the field is empty. */
  cost: number;
}

/** The ticked lines with a product, a unit and a quantity above 0, as purchase lines. */
export function billLinesToAdd(lines: CheckedBillLine[]): PurchaseLine[] {
  const out: PurchaseLine[] = [];
  for (const l of lines) {
    if (!l.ticked || !l.product || !l.unit || !(l.qty > 0)) continue;
    const cost = Number.isFinite(l.cost) ? roundMoney(l.cost) : 0;
    out.push({ product_id: l.product.id, name: l.product.name, unit: l.unit.name, factor: l.unit.factor, qty: l.qty, cost, line_total: roundMoney(l.qty * cost) });
  }
  return out;
}

/** Whether the printed total is off from the lines to add by 1 or more. */
export function billTotalDiffers(printed: number, lines: PurchaseLine[]): boolean {
  if (!(printed > 0) || lines.length === 0) return false;
  const sum = roundMoney(lines.reduce((s, l) => s + l.line_total, 0));
  return Math.abs(printed - sum) >= 1;
}
