// What to buy again and how much: enough to reach twice the low level, at least what was bought
// last time, in whole units of the last purchase.
import type { ProductLike } from "../money";

export interface ReorderPurchase {
  id: string;
  supplier_id?: string | null;
  supplier_name?: string;
  status: string;
  purchased_at: number;
  items: { product_id: string | null; qty: number; unit?: string; factor?: number }[];
  deleted_at?: number | null;
}

export interface ReorderSuggestion<P extends ProductLike = ProductLike> {
  product: P;
  onHand: number;
  suggested: number;
  supplierId: string | null;
  supplierName: string;
  unit: string;
  factor: number;
}

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

export function reorderSuggestions<P extends ProductLike & { id: string }>(products: P[], levels: ReadonlyMap<string, number>, purchases: ReorderPurchase[]): ReorderSuggestion<P>[] {
  const last = new Map<string, { purchase: ReorderPurchase; qty: number; unit: string; factor: number }>();
  const open = purchases.filter((p) => p.deleted_at == null && p.status === "open").sort((a, b) => a.purchased_at - b.purchased_at);
  for (const purchase of open) {
    for (const line of purchase.items ?? []) {
      if (line.product_id) last.set(line.product_id, { purchase, qty: line.qty, unit: line.unit ?? "", factor: line.factor && line.factor > 0 ? line.factor : 1 });
    }
  }
  const out: ReorderSuggestion<P>[] = [];
  for (const product of products) {
    if (product.deleted_at != null || !product.track_stock) continue;
    const onHand = levels.get(product.id) ?? 0;
    const low = product.low_stock_level ?? 0;
    if (onHand > low) continue;
    const line = last.get(product.id);
    const f = line?.factor ?? 1;
    const need = Math.max(2 * low - onHand, 1);
    const before = line ? line.qty * line.factor : 0;
    out.push({
      product,
      onHand,
      suggested: Math.ceil(Math.max(need, before) / f) * f,
      supplierId: line?.purchase.supplier_id ?? null,
      supplierName: line?.purchase.supplier_name ?? "",
      unit: line?.unit || product.base_unit,
      factor: f,
    });
  }
  return out.sort((a, b) => collator.compare(a.product.name ?? "", b.product.name ?? ""));
}
