// What the device's other shops hold of a group's products, for the owner's variant sheet.
import { shopDb, type SyncRecord } from "../../data/db";
import { listShops } from "../../data/scheduler/shops";
import { roundQuantity } from "../money";

export interface OtherShopStock {
  shop: string;
  /** Product id of this shop → stock there; only products that have a match there. */
  stock: Map<string, number>;
}

const key = (v: unknown) => String(v ?? "").trim().toLowerCase();

/** The product there with the same barcode, else the same name and base unit (both without case). */
export function matchInShop<T extends { id: string }>(theirs: T[], product: T): T | undefined {
  const field = (p: T, name: string) => key((p as Record<string, unknown>)[name]);
  const code = field(product, "barcode");
  if (code) {
    const byCode = theirs.find((p) => field(p, "barcode") === code);
    if (byCode) return byCode;
  }
  return theirs.find((p) => field(p, "name") === field(product, "name") && field(p, "base_unit") === field(product, "base_unit"));
}

export async function otherShopsStock(products: SyncRecord[]): Promise<OtherShopStock[]> {
  const out: OtherShopStock[] = [];
  for (const shop of await listShops()) {
    if (shop.open) continue;
    const db = shopDb(shop.db);
    const theirs = ((await db.products.toArray()) as SyncRecord[]).filter((p) => p.deleted_at == null);
    const matched = new Map<string, string>();
    for (const p of products) {
      const hit = matchInShop(theirs, p);
      if (hit) matched.set(p.id, hit.id);
    }
    const stock = new Map<string, number>();
    if (matched.size) {
      const moves = (await db.stock_movements.where("product_id").anyOf([...new Set(matched.values())]).toArray()) as SyncRecord[];
      const sums = new Map<string, number>();
      for (const m of moves) if (m.deleted_at == null) sums.set(m.product_id, roundQuantity((sums.get(m.product_id) ?? 0) + (Number(m.qty) || 0)));
      for (const [mine, there] of matched) stock.set(mine, Math.max(sums.get(there) ?? 0, 0));
    }
    out.push({ shop: shop.name, stock });
  }
  return out;
}
