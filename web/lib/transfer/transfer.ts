// Moving stock from the open shop to another shop of the device. Each shop is a database of its
// own, so a move is two transactions; a pending record in the sending shop, written first and
// cleared with the sending side's movements, lets the next start finish a move that a closed
// page or a crash left half done (see settlePendingTransfers).
import { currentDb, getMeta, listShopDbs, newId, shopDb, type ShopDatabase, type SyncRecord } from "../../data/db";
import { copyProducts } from "../../data/scheduler/shops";
import { scheduleSync } from "../../data/sync-hook";
import { putRecordInto } from "../../data/writer";
import { roundMoney } from "../money";
import { matchTransferProduct } from "./match";
import { noteText, PENDING_PREFIX, transferMovement, undoReceivingSide, writeSendingSide, type PendingTransfer } from "./pending";

export const CHOOSE_ANOTHER_SHOP = "Choose another shop";
export const SHOP_NOT_HERE = "That shop is not on this phone";
export const ONLY_THE_OWNER = "Only the owner can";

export interface TransferLine {
  product_id: string;
  qty: number;
}

export interface TransferResult {
  moved: number;
  added: number;
}

// A test can hold a move between its two commits, to close the page there.
type BetweenCommits = (id: string) => Promise<void> | void;
const hookName = "__tellimoroBetweenTransferCommits";

async function businessOf(db: ShopDatabase): Promise<SyncRecord | null> {
  const id = await getMeta("business_id", db);
  if (typeof id !== "string" || !id) return null;
  const business = (await db.businesses.get(id)) as SyncRecord | undefined;
  return business ? { ...business, business_id: id } : null;
}

export async function transferStock(receivingDb: string, lines: TransferLine[], note: string): Promise<TransferResult> {
  const sending = currentDb();
  if (receivingDb === sending.name || !listShopDbs().includes(receivingDb)) throw new Error(CHOOSE_ANOTHER_SHOP);
  const receiving = shopDb(receivingDb);
  const from = await businessOf(sending);
  const to = await businessOf(receiving);
  if (!from || !to) throw new Error(SHOP_NOT_HERE);
  // Only a role written as owner counts: a database whose role was never written (an
  // interrupted download) is not the owner's to move stock into or out of.
  if ((await getMeta("role", sending)) !== "owner" || (await getMeta("role", receiving)) !== "owner") throw new Error(ONLY_THE_OWNER);

  const wanted = lines.map((l) => ({ product_id: l.product_id, qty: roundMoney(Number(l.qty) || 0) })).filter((l) => l.qty > 0);
  const found = (await sending.products.bulkGet(wanted.map((l) => l.product_id))) as (SyncRecord | undefined)[];
  const moving = wanted.flatMap((l, i) => (found[i] && found[i]!.deleted_at == null ? [{ ...l, product: found[i]! }] : []));
  const userName = await getMeta("user_name", sending);
  const trimmedNote = String(note ?? "").trim();
  const pending: PendingTransfer = {
    id: newId(),
    to: receivingDb,
    at: Date.now(),
    user: typeof userName === "string" ? userName : "",
    lines: moving.map((l) => ({ product_id: l.product_id, qty: l.qty })),
    note: trimmedNote,
  };
  const fromName = String(from.name ?? "");
  const toName = String(to.name ?? "");

  await sending.meta.put({ key: PENDING_PREFIX + pending.id, value: pending });
  let added = 0;
  try {
    // Stamped by the receiving shop's own clock, as its writes always are.
    await receiving.transaction("rw", [receiving.products, receiving.stock_movements, receiving.outbox, receiving.meta], async () => {
      const theirs = (await receiving.products.toArray()) as SyncRecord[];
      for (const line of moving) {
        let match = matchTransferProduct(theirs, line.product);
        if (!match) {
          const [copy] = copyProducts([line.product], to.business_id, pending.at);
          match = await putRecordInto(receiving, "products", { ...copy, recipe: null, track_stock: true });
          theirs.push(match);
          added += 1;
        }
        const m = transferMovement({ business_id: to.business_id, at: pending.at, product_id: match.id, qty: line.qty, ref_id: pending.id, note: noteText("←", fromName, trimmedNote), user: pending.user });
        await putRecordInto(receiving, "stock_movements", m);
      }
    });
  } catch (error) {
    // Nothing was written in either shop.
    await sending.meta.delete(PENDING_PREFIX + pending.id);
    throw error;
  }

  const hold = (globalThis as Record<string, unknown>)[hookName] as BetweenCommits | undefined;
  if (typeof hold === "function") await hold(pending.id);

  try {
    // A start in another tab may have settled the move while it was between its commits: the
    // side it wrote has the same ids as this one.
    await writeSendingSide(sending, pending, from.business_id, toName);
  } catch (error) {
    await undoReceivingSide(receiving, pending.id);
    await sending.meta.delete(PENDING_PREFIX + pending.id);
    throw error;
  }
  scheduleSync();
  return { moved: pending.lines.length, added };
}
