// What the stock screens show, worked out from the live products and movements.
import { isLowStock, parseQuantity, roundMoney } from "../money";
import { searchProducts } from "../products/search";
import type { Product } from "../products/types";
import type { StockMovement } from "./movements";

export type Levels = ReadonlyMap<string, number>;

export const onHand = (levels: Levels | undefined, id: string): number => levels?.get(id) ?? 0;

/** The stock list's rows: live products, only the low ones with `low`, then the search. */
export function stockListRows(products: Product[], levels: Levels, opts: { search?: string; low?: boolean }): Product[] {
  // The search runs on the list as the live data gives it, so that it answers from the list's
  // index; the filters after it keep the order and give the same rows.
  let rows = searchProducts(products, opts.search ?? "");
  if (rows.some((p) => p.deleted_at != null)) rows = rows.filter((p) => p.deleted_at == null);
  if (opts.low) rows = rows.filter((p) => isLowStock(p, onHand(levels, p.id)));
  return rows;
}

export const HISTORY_ROWS = 30;

/** The product's live movements with a quantity, newest first, at most 30. */
export function stockHistory(movements: StockMovement[], productId: string): StockMovement[] {
  return movements
    .filter((m) => m.product_id === productId && m.deleted_at == null && Number(m.qty) !== 0)
    .sort((a, b) => b.moved_at - a.moved_at)
    .slice(0, HISTORY_ROWS);
}

export interface InventoryRow {
  product: Product;
  stock: number;
  low: boolean;
  costValue: number;
  sellValue: number;
}

export type InventorySort = "name" | "lowest" | "value";

export function inventoryRows(products: Product[], levels: Levels): InventoryRow[] {
  return products
    .filter((p) => p.deleted_at == null && p.track_stock)
    .map((product) => {
      const stock = onHand(levels, product.id);
      const counted = Math.max(stock, 0);
      return {
        product,
        stock,
        low: isLowStock(product, stock),
        costValue: roundMoney(counted * (Number(product.cost_price) || 0)),
        sellValue: roundMoney(counted * (Number(product.sell_price) || 0)),
      };
    });
}

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

export function sortInventory(rows: InventoryRow[], sort: InventorySort): InventoryRow[] {
  const byName = (a: InventoryRow, b: InventoryRow) => collator.compare(a.product.name, b.product.name);
  const order =
    sort === "lowest"
      ? (a: InventoryRow, b: InventoryRow) => a.stock - b.stock || byName(a, b)
      : sort === "value"
        ? (a: InventoryRow, b: InventoryRow) => b.costValue - a.costValue || byName(a, b)
        : byName;
  return [...rows].sort(order);
}

export interface InventorySummary {
  count: number;
  low: number;
  out: number;
  costTotal: number;
  sellTotal: number;
  /** Products in stock whose buying price is missing, which leaves the buying value short. */
  missingCost: number;
  tone: "good" | "warn" | "bad";
}

export function inventorySummary(rows: InventoryRow[]): InventorySummary {
  let low = 0;
  let out = 0;
  let costTotal = 0;
  let sellTotal = 0;
  let missingCost = 0;
  for (const row of rows) {
    if (row.low) low += 1;
    if (row.stock <= 0) out += 1;
    costTotal = roundMoney(costTotal + row.costValue);
    sellTotal = roundMoney(sellTotal + row.sellValue);
    if (row.stock > 0 && !(Number(row.product.cost_price) > 0)) missingCost += 1;
  }
  return { count: rows.length, low, out, costTotal, sellTotal, missingCost, tone: out > 0 ? "bad" : low > 0 ? "warn" : "good" };
}

export type CountMode = "count" | "loss";

/** The count sheet's quantity in the numbers of the interface's `language`, or the message key when it cannot be saved. */
export function readCountQuantity(mode: CountMode, text: string, language: string | null | undefined): { quantity: number } | { error: "quantityRequired" } {
  const typed = String(text ?? "").trim();
  const quantity = parseQuantity(typed, language);
  if (typed === "" || Number.isNaN(quantity) || (mode === "loss" && !(quantity > 0))) return { error: "quantityRequired" };
  return { quantity };
}

export type ListRow =
  | { kind: "product"; product: Product }
  | { kind: "group"; group: string; base: string; members: Product[] };

/**
 * Variants of one group gathered into one row, at the place of the group's first member; a
 * group of one product stays that product's own row.
 */
export function groupVariantRows(products: Product[]): ListRow[] {
  const groups = new Map<string, Product[]>();
  for (const p of products) {
    const g = p.variant?.group;
    if (g) groups.set(g, [...(groups.get(g) ?? []), p]);
  }
  const rows: ListRow[] = [];
  const placed = new Set<string>();
  for (const p of products) {
    const g = p.variant?.group;
    const members = g ? groups.get(g)! : undefined;
    if (!g || !members || members.length < 2) {
      rows.push({ kind: "product", product: p });
      continue;
    }
    if (placed.has(g)) continue;
    placed.add(g);
    rows.push({ kind: "group", group: g, base: members[0].variant?.base || members[0].name, members });
  }
  return rows;
}

/** The stock of a group's counted members, or null when none of them counts stock. */
export function groupStock(members: Product[], levels: Levels): number | null {
  const counted = members.filter((m) => m.track_stock);
  if (!counted.length) return null;
  let sum = 0;
  for (const m of counted) sum = roundMoney(sum + onHand(levels, m.id));
  return sum;
}
