// Stock batches with their expiry dates. What is on hand is taken to be the goods received
// last, so the newest batches are filled first.
import { roundQuantity, type ProductLike } from "../money";
import { DAY_MS } from "./cash-up";

export interface ExpiryMovement {
  product_id: string;
  qty: number;
  reason: string;
  moved_at: number;
  expires_at?: number | null;
  batch?: string;
  deleted_at?: number | null;
}

export interface ExpiryBatch<P extends ProductLike = ProductLike> {
  product: P;
  qty: number;
  expiresAt: number;
  batch: string;
}

export function expiryBatches<P extends ProductLike & { id: string; track_expiry?: boolean }>(products: P[], movements: ExpiryMovement[], levels: ReadonlyMap<string, number>): ExpiryBatch<P>[] {
  const byProduct = new Map<string, ExpiryMovement[]>();
  for (const m of movements) {
    if (m.deleted_at != null || !(m.qty > 0) || (m.reason !== "purchase" && m.reason !== "opening")) continue;
    const list = byProduct.get(m.product_id);
    if (list) list.push(m);
    else byProduct.set(m.product_id, [m]);
  }
  const out: ExpiryBatch<P>[] = [];
  for (const product of products) {
    if (product.deleted_at != null || !product.track_expiry) continue;
    let remaining = levels.get(product.id) ?? 0;
    const batches = (byProduct.get(product.id) ?? []).slice().sort((a, b) => b.moved_at - a.moved_at);
    for (const b of batches) {
      if (!(remaining > 0)) break;
      const take = Math.min(b.qty, remaining);
      remaining = roundQuantity(remaining - take);
      if (b.expires_at != null) out.push({ product, qty: roundQuantity(take), expiresAt: b.expires_at, batch: b.batch ?? "" });
    }
  }
  return out.sort((a, b) => a.expiresAt - b.expiresAt);
}

/** Batches expiring within the days, those already expired included. */
export function expiringSoon<B extends { expiresAt: number }>(batches: B[], now: number, days = 30): B[] {
  return batches.filter((b) => b.expiresAt <= now + days * DAY_MS);
}
