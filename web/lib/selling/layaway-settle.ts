// A layaway cancelled on one till and paid off on another before either synced: both acts
// arrive everywhere once both have synced. One rule settles them on every device, as it does
// on the backend: the completion stays. The customer paid the rest and left with the goods,
// so the goods cannot also be back on the shelf nor the deposit handed back as if the layaway
// had ended unsold. The cancelling is undone by the ordinary writers: its stock coming back is
// reversed and its refund cancelled, each with its outbox row, and the activity log says so.
//
// Every record the undoing writes takes its id from what it undoes (derived-id.ts), so two
// devices that settle the same layaway write one undoing between them.
import { currentDb, getMeta } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { clearNotedKeys, layawayNotes, notedKeys } from "../../data/sync/notes";
import { putRecord, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { roundMoney } from "../money";
import { layawayOpening, layawaySaleId, paidSoFar, type Layaway } from "./layaway";
import { cancelPaymentInside } from "./payments";
import { addStockMovement } from "./stock";
import type { Payment, Sale, StockMovement } from "./types";

type SaleLike = Pick<Sale, "id" | "kind" | "status" | "deleted_at" | "layaway_id">;

/**
 * The sale that a layaway became and that still stands, or null: a live, open sale made from
 * it. Should there be more than one (two openings completed on two devices), the layaway's own
 * choice stands, else the smallest id, the same on every device.
 */
export function standingCompletion<S extends SaleLike>(layaway: Pick<Layaway, "id" | "sale_id">, sales: readonly (S | undefined)[]): S | null {
  const live = sales.filter((s): s is S => !!s && s.deleted_at == null && s.kind === "sale" && s.status === "open" && s.layaway_id === layaway.id);
  if (live.length === 0) return null;
  return live.find((s) => s.id === layaway.sale_id) ?? live.sort((a, b) => (a.id < b.id ? -1 : 1))[0];
}

/** What a cancelling left that a standing completion undoes: goods put back, money handed back. */
export function cancellingLeftovers(movements: readonly StockMovement[], payments: readonly Payment[]) {
  return {
    stockBack: movements.filter((m) => m.deleted_at == null && m.reason === "layaway" && m.qty > 0),
    refunds: payments.filter((p) => p.deleted_at == null && p.direction === "out"),
  };
}

/** The id of the movement that reverses `movementId`. */
export function reversalId(movementId: string): string {
  return derivedId("reversal", movementId);
}

/**
 * Settles one layaway inside the caller's write: when a completion stands, the layaway is
 * completed by it, a cancelling is undone, and every payment of the layaway belongs to that
 * sale (so that what was paid beyond the total is the customer's credit). Answers whether
 * anything was written.
 */
export async function settleLayawayInside(ctx: WriteContext, id: string): Promise<boolean> {
  const db = currentDb();
  const layaway = (await db.layaways.get(id)) as Layaway | undefined;
  // Only an ended layaway has two endings to settle. An open one beside a sale that stands is
  // one whose sale was voided on a device whose void this device has not all pulled yet.
  if (!layaway || layaway.deleted_at != null || layaway.status === "open") return false;
  const { payments } = await paidSoFar(layaway);
  // Its sales: the one it names, those its payments name, and the one its present opening
  // became, which a completion without payments (a total of 0) leaves as the only trace.
  const opening = layawaySaleId(layaway.id, await layawayOpening(layaway.id));
  const saleIds = [...new Set([layaway.sale_id, opening, ...payments.map((p) => p.sale_id)].filter((s): s is string => !!s))];
  const sale = standingCompletion(layaway, saleIds.length ? ((await db.sales.bulkGet(saleIds)) as (Sale | undefined)[]) : []);
  if (!sale) return false;

  let wrote = false;
  const movements = (await db.stock_movements.where("ref_id").equals(layaway.id).toArray()) as StockMovement[];
  const { stockBack, refunds } = cancellingLeftovers(movements, payments);
  const present = new Set(movements.map((m) => m.id));
  let reversed = 0;
  for (const m of stockBack) {
    const undo = reversalId(m.id);
    if (present.has(undo)) continue;
    await addStockMovement(ctx, { id: undo, product_id: m.product_id, qty: -m.qty, reason: "void", ref_id: layaway.id, note: layaway.number });
    reversed += 1;
  }
  const reason = translateForLog("lgUndoReason", { sale: sale.number });
  let refunded = 0;
  for (const p of refunds) {
    await cancelPaymentInside(ctx, p, reason);
    refunded = roundMoney(refunded + p.amount);
  }
  if (reversed > 0 || refunds.length > 0) {
    wrote = true;
    await logActivity(ctx, {
      id: derivedId("layaway-cancel-undone", layaway.id, sale.id),
      action: "layaway_cancel_undone",
      target_type: "layaway",
      target_id: layaway.id,
      summary: translateForLog("otLogLayawayCancelUndone", { number: layaway.number, sale: sale.number, refund: (await summaryMoney())(refunded) }),
      details: { sale_id: sale.id, number: layaway.number, refund: refunded, reversed },
    });
  }

  if (layaway.status !== "completed" || layaway.sale_id !== sale.id || (layaway.cancel_fee ?? 0) !== 0) {
    wrote = true;
    await putRecord("layaways", { ...layaway, status: "completed", sale_id: sale.id, cancel_fee: 0, closed_at: sale.sold_at, updated_at: ctx.now });
  }
  for (const p of payments) {
    if (p.deleted_at != null || p.direction !== "in" || p.sale_id === sale.id) continue;
    wrote = true;
    await putRecord("payments", { ...p, sale_id: sale.id, updated_at: ctx.now });
  }
  return wrote;
}

/**
 * Settles the layaways that the last pulls brought news of (web/data/sync/notes.ts), each in a
 * write of its own, and clears their notes. The undoing cancels payments and reverses stock,
 * which is the owner's work: a helper's phone leaves it to the owner's.
 */
export async function settlePulledLayaways(): Promise<number> {
  const db = currentDb();
  const ids = await notedKeys(db, layawayNotes);
  if (ids.length === 0) return 0;
  if ((await getMeta("role", db)) === "helper") {
    await clearNotedKeys(db, layawayNotes, ids);
    return 0;
  }
  let settled = 0;
  const ctx = await writeContext();
  for (const id of ids) if (await writeTransaction(() => settleLayawayInside(ctx, id))) settled += 1;
  await clearNotedKeys(db, layawayNotes, ids);
  return settled;
}
