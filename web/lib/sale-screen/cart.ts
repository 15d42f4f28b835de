// The cart of the till: adding products, changing lines, repricing at a customer's level, and
// what the screen shows about each line.
import { barcodeForms, levelPrice, productUnits, roundMoney, type ProductLike, type UnitChoice } from "../money";
import { productByCode } from "../products/search";
import { saleLine } from "../selling/lines";
import { applyLineDiscount, type CartLine } from "./discounts";

export type CartProduct = ProductLike & { id: string; name: string; track_serial?: boolean; category?: string };

/** One more of a product and unit grows its line; otherwise a new line goes to the end. */
export function addToCart(lines: CartLine[], product: CartProduct, unit: UnitChoice, qty = 1, level = ""): CartLine[] {
  const at = lines.findIndex((line) => line.product_id === product.id && line.unit === unit.name);
  if (at >= 0) {
    const next = lines.slice();
    next[at] = applyLineDiscount({ ...lines[at], qty: roundQty(lines[at].qty + qty) });
    return next;
  }
  return [...lines, saleLine(product, product.name, unit, qty, levelPrice(product, unit, level))];
}

/** The product's base unit, the way the picker and the shelf add it. */
export function baseUnit(product: CartProduct): UnitChoice {
  return productUnits(product)[0];
}

/** The product and unit a barcode belongs to, among the given products. */
export function lookUpBarcode(products: CartProduct[], code: string): { product: CartProduct; unit: UnitChoice } | undefined {
  const wanted = String(code ?? "").trim();
  if (!wanted) return undefined;
  // The catalogue's index of the live list: a scan costs a map lookup, not a walk over every
  // product and unit. The first live product in list order with the code wins.
  const product = productByCode(products as never[], wanted) as CartProduct | undefined;
  if (!product) return undefined;
  const units = productUnits(product);
  for (const form of barcodeForms(wanted)) {
    const unit = units.find((u) => u.barcode === form);
    if (unit) return { product, unit };
  }
  return undefined;
}

/** A barcode among the products: the unit it belongs to (a carton's code adds a carton). */
export function addByBarcode(
  lines: CartLine[],
  products: CartProduct[],
  code: string,
  level = "",
): { lines: CartLine[]; found: boolean } {
  const hit = lookUpBarcode(products, code);
  if (!hit) return { lines, found: false };
  return { lines: addToCart(lines, hit.product, hit.unit, 1, level), found: true };
}

/** A typed item with no product: its own name and price, one of them. */
export function otherItemLine(name: string, price: number, unitEach: string): CartLine | null {
  const trimmed = String(name ?? "").trim();
  if (!trimmed || !(Number.isFinite(price) && price > 0)) return null;
  return saleLine(null, trimmed, { name: unitEach, factor: 1 }, 1, roundMoney(price));
}

function roundQty(q: number): number {
  return Math.round(q * 1e6) / 1e6;
}

/** The minus button: one fewer, and at one the line goes. */
export function stepDown(lines: CartLine[], index: number): CartLine[] {
  const line = lines[index];
  if (!line) return lines;
  if (line.qty <= 1) return lines.filter((_, i) => i !== index);
  return lines.map((l, i) => (i === index ? applyLineDiscount({ ...l, qty: roundQty(l.qty - 1) }) : l));
}

export function stepUp(lines: CartLine[], index: number): CartLine[] {
  return lines.map((l, i) => (i === index ? applyLineDiscount({ ...l, qty: roundQty(l.qty + 1) }) : l));
}

export interface LineEdit {
  qty?: number;
  price?: number;
  unit?: UnitChoice;
}

/** The line sheet's Done: a quantity counts above 0, a price at 0 or more; anything else is kept. */
export function editLine(line: CartLine, edit: LineEdit, product: CartProduct | undefined, level: string): CartLine {
  let next: CartLine = { ...line };
  if (edit.unit && product) {
    next = { ...next, unit: edit.unit.name, factor: edit.unit.factor, price: levelPrice(product, edit.unit, level) };
  }
  if (edit.qty !== undefined && Number.isFinite(edit.qty) && edit.qty > 0) next.qty = edit.qty;
  if (edit.price !== undefined && Number.isFinite(edit.price) && edit.price >= 0) next.price = roundMoney(edit.price);
  return applyLineDiscount(next);
}

/** A new price level: lines whose product and unit still exist take its price; typed items keep theirs. */
export function repriceLines(lines: CartLine[], products: Map<string, CartProduct>, level: string): CartLine[] {
  return lines.map((line) => {
    const product = line.product_id ? products.get(line.product_id) : undefined;
    if (!product) return line;
    const unit = productUnits(product).find((u) => u.name === line.unit);
    if (!unit) return line;
    return applyLineDiscount({ ...line, price: levelPrice(product, unit, level) });
  });
}

/** The on-hand quantity when this line asks for more than the shop holds, else nothing. */
export function stockShortfall(line: CartLine, product: CartProduct | undefined, onHand: ReadonlyMap<string, number> | undefined): number | null {
  if (!product || !product.track_stock) return null;
  const have = onHand?.get(product.id) ?? 0;
  return line.qty * line.factor > have ? have : null;
}

/** How many base units of a product are already in the cart. */
export function inCart(lines: CartLine[], productId: string): number {
  let n = 0;
  for (const line of lines) if (line.product_id === productId) n += line.qty * line.factor;
  return roundQty(n);
}

export const QUICK_PICK_WINDOW_MS = 2_592_000_000;

interface SoldLike {
  kind: string;
  status: string;
  sold_at: number;
  items: { product_id: string | null }[];
}

/** The six products most often on a sale line in the last 30 days, then the rest in list order. */
export function quickPickProducts<P extends { id: string }>(sales: SoldLike[], entries: P[], now: number, limit = 6, idsOf: (entry: P) => string[] = (e) => [e.id]): P[] {
  const counts = new Map<string, number>();
  for (const sale of sales) {
    if (sale.sold_at < now - QUICK_PICK_WINDOW_MS) break;
    if (sale.kind !== "sale" || sale.status !== "open") continue;
    for (const line of sale.items ?? []) if (line.product_id) counts.set(line.product_id, (counts.get(line.product_id) ?? 0) + 1);
  }
  // An entry scores what its products scored: a group of sizes counts the sales of every size.
  const scoreOf = (entry: P) => {
    let n = 0;
    for (const id of idsOf(entry)) n += counts.get(id) ?? 0;
    return n;
  };
  // The most sold first, then the rest in list order: only as far into the list as needed.
  const hot: { entry: P; i: number; score: number }[] = [];
  if (counts.size) {
    for (let i = 0; i < entries.length; i++) {
      const score = scoreOf(entries[i]);
      if (score) hot.push({ entry: entries[i], i, score });
    }
    hot.sort((a, b) => b.score - a.score || a.i - b.i);
  }
  const picks = hot.slice(0, limit).map((s) => s.entry);
  for (let i = 0; i < entries.length && picks.length < limit; i++) if (!scoreOf(entries[i])) picks.push(entries[i]);
  return picks;
}
