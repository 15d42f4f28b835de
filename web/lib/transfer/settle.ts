// Moves that a closed page or a crash left between their two commits, finished at the next
// start: when the receiving shop holds the move's stock, the sending shop's movements are
// written now; when it holds none, the move never happened and its record goes.
import { getMeta, listShopDbs, shopDb, type SyncRecord } from "../../data/db";
import { viewSession } from "../../data/view-session";
import { PENDING_PREFIX, writeSendingSide, type PendingTransfer } from "./pending";

/** Settles every pending move on the device; answers how many it finished. */
export async function settlePendingTransfers(): Promise<number> {
  const names = listShopDbs();
  if (viewSession() || names.length < 2) return 0;
  let finished = 0;
  for (const name of names) {
    const db = shopDb(name);
    const entries = await db.meta.where("key").startsWith(PENDING_PREFIX).toArray();
    for (const entry of entries) {
      const pending = entry.value as PendingTransfer;
      const receiving = names.includes(pending?.to) ? shopDb(pending.to) : null;
      const arrived = receiving
        ? ((await receiving.stock_movements.where("ref_id").equals(pending.id).toArray()) as SyncRecord[]).some((m) => m.deleted_at == null && m.reason === "transfer")
        : false;
      const businessId = await getMeta("business_id", db);
      if (!arrived || typeof businessId !== "string") {
        await db.meta.delete(entry.key);
        continue;
      }
      const to = await getMeta("business_id", receiving!);
      const toBusiness = typeof to === "string" ? ((await receiving!.businesses.get(to)) as SyncRecord | undefined) : undefined;
      if (await writeSendingSide(db, pending, businessId, String(toBusiness?.name ?? ""), true)) finished += 1;
    }
  }
  return finished;
}
