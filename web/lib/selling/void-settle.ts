// A sale voided on one till is voided with what that till held of it. On a network that fails
// between tables, a till can hold a sale and not yet its stock movements: its void then reverses
// nothing, and the movements that arrive later would leave the goods sold with the sale void.
// Once any till holds both, the work after its pull reverses what the void did not, with the
// same ids the void itself gives its reversals, so that every till writes one reversal between
// them.
import { currentDb, getMeta } from "../../data/db";
import { clearNotedKeys, notedKeys, voidNotes } from "../../data/sync/notes";
import { writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { reversalId } from "./layaway-settle";
import { addStockMovement } from "./stock";
import type { Sale, StockMovement } from "./types";

/** Reverses, inside the caller's write, a voided sale's movements that have no reversal yet; answers how many. */
export async function settleVoidInside(ctx: WriteContext, saleId: string): Promise<number> {
  const db = currentDb();
  const sale = (await db.sales.get(saleId)) as Sale | undefined;
  if (!sale || sale.kind !== "sale" || sale.status !== "void") return 0;
  const movements = (await db.stock_movements.where("ref_id").equals(sale.id).toArray()) as StockMovement[];
  const present = new Set(movements.map((m) => m.id));
  let reversed = 0;
  for (const m of movements) {
    if (m.deleted_at != null || m.reason !== "sale" || present.has(reversalId(m.id))) continue;
    await addStockMovement(ctx, { id: reversalId(m.id), product_id: m.product_id, qty: -m.qty, reason: "void", ref_id: sale.id, note: sale.number });
    reversed += 1;
  }
  return reversed;
}

/**
 * Settles the voided sales that the last pulls brought news of, in one write, and clears their
 * notes. Reversing stock is the owner's work: a helper's phone leaves it to the owner's.
 */
export async function settlePulledVoids(): Promise<number> {
  const db = currentDb();
  const ids = await notedKeys(db, voidNotes);
  if (ids.length === 0) return 0;
  if ((await getMeta("role", db)) !== "helper") {
    const ctx = await writeContext();
    const reversed = await writeTransaction(async () => {
      let n = 0;
      for (const id of ids) n += await settleVoidInside(ctx, id);
      return n;
    });
    await clearNotedKeys(db, voidNotes, ids);
    return reversed;
  }
  await clearNotedKeys(db, voidNotes, ids);
  return 0;
}
