import { currentDb } from "../../data/db";
import { baseFields, putRecord, type WriteContext } from "../../data/writer";
import { roundQuantity } from "../money";
import type { StockMovement } from "./types";

export interface MovementInput {
  /** Given when the movement is written once per record it follows from (derived-id.ts). */
  id?: string;
  product_id: string;
  qty: number;
  reason: string;
  ref_id: string;
  note: string;
  expires_at?: number | null;
  batch?: string;
}

/**
 * One signed change of stock in base units, kept to the precision quantities have (weighed
 * goods move by the gram); a change that rounds to 0 writes nothing.
 */
export async function addStockMovement(ctx: WriteContext, input: MovementInput): Promise<StockMovement | undefined> {
  const { id, ...fields } = input;
  const qty = roundQuantity(fields.qty);
  if (qty === 0 || !Number.isFinite(qty)) return undefined;
  const movement: StockMovement = {
    ...baseFields(ctx),
    ...(id ? { id } : {}),
    expires_at: null,
    batch: "",
    ...fields,
    qty,
    moved_at: ctx.now,
    created_by: ctx.created_by,
  };
  return putRecord("stock_movements", movement);
}

/** The ids whose product counts stock; a deleted product that counts stock still counts. */
export async function trackedProductIds(ids: (string | null | undefined)[]): Promise<Set<string>> {
  const wanted = [...new Set(ids.filter((id): id is string => typeof id === "string" && id !== ""))];
  const tracked = new Set<string>();
  if (!wanted.length) return tracked;
  const products = await currentDb().products.bulkGet(wanted);
  for (const product of products) if (product?.track_stock) tracked.add(product.id);
  return tracked;
}
