import { currentDb } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { writeContext, writeTransaction } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import { formatAmount, roundMoney } from "../money";
import { addMovement } from "./movements";

export type AdjustReason = "adjust" | "loss";

async function liveMovements(productId: string): Promise<{ id: string; qty?: unknown }[]> {
  const rows = await currentDb().stock_movements.where("product_id").equals(productId).toArray();
  return rows.filter((row) => row.deleted_at == null);
}

function sumOf(rows: readonly { qty?: unknown }[]): number {
  let sum = 0;
  for (const row of rows) sum = roundMoney(sum + Number(row.qty));
  return sum;
}

/** Stock on hand of one product from its live movements, as they stand in this transaction. */
export async function stockOnHand(productId: string): Promise<number> {
  return sumOf(await liveMovements(productId));
}

/**
 * A count sets the stock from what the device knew of it: the same count made on two devices
 * that knew the same movements is one correction once they sync (the later count standing),
 * not two corrections that take the difference off twice. A count made after any other
 * movement is a correction of its own. Each count keeps its own activity entry: both people
 * did count.
 */
function countId(productId: string, known: readonly { id: string }[]): string {
  return derivedId("stock-count", productId, ...known.map((m) => m.id).sort());
}

async function change(productId: string, changeFrom: (before: number) => number, note: string, reason: AdjustReason, once = false): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const known = await liveMovements(productId);
    const before = sumOf(known);
    const delta = roundMoney(changeFrom(before));
    if (!Number.isFinite(delta) || delta === 0) return;
    const product = await currentDb().products.get(productId);
    const id = once ? countId(productId, known) : undefined;
    await addMovement(ctx, { ...(id ? { id } : {}), product_id: productId, qty: delta, reason, ref_id: null, note: String(note ?? "").trim() });
    const name = typeof product?.name === "string" ? product.name : "";
    const unit = typeof product?.base_unit === "string" ? product.base_unit : "";
    const after = roundMoney(before + delta);
    const summary =
      reason === "loss"
        ? translateForLog("otLogStockLoss", { qty: formatAmount(-delta), unit, name })
        : translateForLog("otLogStockAdjust", { name, before: formatAmount(before), after: formatAmount(after), unit });
    await logActivity(ctx, {
      action: "stock_adjust",
      target_type: "product",
      target_id: productId,
      summary,
      details: { name, reason, change: delta, note: String(note ?? "").trim(), before: { qty: before }, after: { qty: after } },
    });
  });
}

/** Adds `quantity` to the stock (a loss always takes |quantity| out); 0 writes nothing. */
export function adjustStock(productId: string, quantity: number, note: string, reason: AdjustReason = "adjust"): Promise<void> {
  const delta = reason === "loss" ? -Math.abs(quantity) : quantity;
  return change(productId, () => delta, note, reason);
}

/**
 * Sets the stock to what was counted on the shelf. The change is worked out inside the write
 * from the stock as it stands there, not from the figure the screen showed: a sale made on
 * another screen between showing and saving would otherwise be counted twice.
 */
export function countStock(productId: string, counted: number, note: string): Promise<void> {
  return change(productId, (before) => roundMoney(counted) - before, note, "adjust", true);
}
