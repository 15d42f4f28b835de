import type { WriteContext } from "../../data/writer";
import { addStockMovement, type MovementInput } from "../selling/stock";

export interface MovementFields extends Omit<MovementInput, "ref_id"> {
  /** Null for corrections by hand and opening stock. */
  ref_id: string | null;
}

/** One movement row inside the caller's write transaction; a change that rounds to 0 writes nothing. */
export async function addMovement(ctx: WriteContext, fields: MovementFields): Promise<void> {
  await addStockMovement(ctx, fields as MovementInput);
}

export interface StockMovement {
  id: string;
  product_id: string;
  qty: number;
  reason: string;
  ref_id: string | null;
  note: string;
  moved_at: number;
  created_by: string;
  expires_at: number | null;
  batch: string;
  deleted_at: number | null;
}
