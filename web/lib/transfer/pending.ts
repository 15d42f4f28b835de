// The record of a move that the sending shop keeps until its own side is written, and the two
// writes that settle it: the sending side's movements, or the receiving side undone.
import { newId, type ShopDatabase, type SyncRecord } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { putRecordInto, softDeleteIn } from "../../data/writer";

export const PENDING_PREFIX = "pending_transfer:";

interface TransferLine {
  product_id: string;
  qty: number;
}

/** What the sending shop keeps about a move until its own movements are written. */
export interface PendingTransfer {
  id: string;
  to: string;
  at: number;
  user: string;
  /** The sending side's movements: product of the sending shop, quantity moved. */
  lines: TransferLine[];
  note: string;
}

export function noteText(arrow: string, shop: string, note: string): string {
  return `${arrow} ${shop}${note ? ` · ${note}` : ""}`;
}

export function transferMovement(p: { id?: string; business_id: string; at: number; product_id: string; qty: number; ref_id: string; note: string; user: string }): SyncRecord {
  return {
    id: p.id ?? newId(),
    business_id: p.business_id,
    created_at: p.at,
    updated_at: p.at,
    deleted_at: null,
    product_id: p.product_id,
    qty: p.qty,
    reason: "transfer",
    ref_id: p.ref_id,
    note: p.note,
    moved_at: p.at,
    created_by: p.user,
    expires_at: null,
    batch: "",
  };
}

/**
 * Writes the sending side of a move and clears its pending record, in one transaction. Settling
 * a move left half done (`whilePending`) writes nothing once the record is gone: another page (a
 * second tab, a start while the move was between its commits) has settled it already. Answers
 * whether it wrote. The movements' ids follow from the move, so that two writes of it are one
 * side: the move itself writes its side even when a settling dropped the record meanwhile.
 */
export async function writeSendingSide(db: ShopDatabase, pending: PendingTransfer, businessId: string, receivingName: string, whilePending = false): Promise<boolean> {
  return db.transaction("rw", [db.stock_movements, db.outbox, db.meta], async () => {
    if (whilePending && !(await db.meta.get(PENDING_PREFIX + pending.id))) return false;
    for (const [i, line] of pending.lines.entries()) {
      const m = transferMovement({ id: derivedId("transfer-out", pending.id, i), business_id: businessId, at: pending.at, product_id: line.product_id, qty: -line.qty, ref_id: pending.id, note: noteText("→", receivingName, pending.note), user: pending.user });
      await putRecordInto(db, "stock_movements", m);
    }
    await db.meta.delete(PENDING_PREFIX + pending.id);
    return true;
  });
}

/** Marks a move's incoming movements deleted, each with its outbox row. */
export async function undoReceivingSide(db: ShopDatabase, transferId: string, now = Date.now()): Promise<void> {
  await db.transaction("rw", [db.stock_movements, db.outbox, db.meta], async () => {
    const incoming = (await db.stock_movements.where("ref_id").equals(transferId).toArray()) as SyncRecord[];
    for (const m of incoming) {
      if (m.deleted_at == null && m.reason === "transfer") await softDeleteIn(db, "stock_movements", m.id, now);
    }
  });
}

