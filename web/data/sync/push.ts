import { currentDb, syncTables, type OutboxRow, type ShopDatabase, type SyncRecord, type SyncTable } from "../db";
import { RemoteFailure, type Remote } from "../remote/adapter";

export const PUSH_BATCH = 200;

/**
 * Tables only the backend writes; the device pulls them and never sends them. Outbox rows that
 * name them (left by an older re-homing) are cleared with the push's others, unsent.
 */
export const pulledOnlyTables: ReadonlySet<SyncTable> = new Set<SyncTable>(["mpesa_inbox", "etims_invoices"]);

/**
 * The tables in the order they are sent: the synchronised order, except that a sale's payments
 * go before the sale, so that the backend sees what was paid when it judges whether a helper
 * who may not sell on credit left the sale owed; and that stocktakes go before the stock
 * movements, so that the backend knows which approval of a count stays before it is sent the
 * corrections of another.
 */
export const pushOrder: readonly SyncTable[] = (() => {
  const order: SyncTable[] = syncTables.filter((t) => t !== "payments" && t !== "stocktakes" && !pulledOnlyTables.has(t));
  order.splice(order.indexOf("sales"), 0, "payments");
  order.splice(order.indexOf("stock_movements"), 0, "stocktakes");
  return order;
})();

/**
 * Requests a table may spend, beyond its batches, on narrowing refused batches down to the
 * rows the backend refuses. One bad row among 200 takes about 16; a batch in which every row
 * is refused would take 399, so past this the rest stays queued for the next push.
 */
export const SPLIT_BUDGET = 40;

export interface PushFailure {
  table: SyncTable;
  message: string;
  /**
   * When the backend refused some rows and took the others: the ids of the records refused
   * with this message, which alone stay queued. Absent when the table failed as a whole.
   */
  records?: string[];
}

export interface PushResult {
  pushed: number;
  failed: PushFailure[];
}

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

interface Refused {
  ids: string[];
  message: string;
}

/**
 * Sends rows in one request; when the backend refuses them for a reason that some rows carry,
 * sends each half on its own, down to the rows it refuses. A refusal of the request as a whole
 * is thrown. Answers the rows that landed and the refused ones.
 */
async function sendNarrowing(remote: Remote, table: SyncTable, rows: SyncRecord[], budget: { left: number }): Promise<{ landed: number; refused: Refused[] }> {
  try {
    await remote.upsert(table, rows);
    return { landed: rows.length, refused: [] };
  } catch (e) {
    if (!(e instanceof RemoteFailure && e.belongsToRows)) throw e;
    if (rows.length === 1 || budget.left < 2) return { landed: 0, refused: [{ ids: rows.map((r) => r.id), message: e.message }] };
    budget.left -= 2;
    const half = Math.ceil(rows.length / 2);
    const a = await sendNarrowing(remote, table, rows.slice(0, half), budget);
    const b = await sendNarrowing(remote, table, rows.slice(half), budget);
    return { landed: a.landed + b.landed, refused: [...a.refused, ...b.refused] };
  }
}

/**
 * Sends the current row of every record the outbox names, table by table in `pushOrder`, and
 * clears the outbox rows it read, except those of tables that failed and of records the
 * backend refused. A failure of `businesses` stops the push and keeps the whole outbox: the
 * backend would refuse the shop's other rows until it knows the business.
 *
 * A refusal that belongs to some rows (an unknown column, a failed check) holds back only
 * those rows: the others of their batch still land, so one bad record does not stall its
 * table. Any other failure fails the table as a whole.
 */
export async function pushOutbox(remote: Remote, db: ShopDatabase = currentDb()): Promise<PushResult> {
  const outbox: OutboxRow[] = await db.outbox.orderBy("seq").toArray();
  if (outbox.length === 0) return { pushed: 0, failed: [] };

  const idsByTable = new Map<SyncTable, Set<string>>();
  for (const row of outbox) {
    let ids = idsByTable.get(row.table);
    if (!ids) idsByTable.set(row.table, (ids = new Set()));
    ids.add(row.record_id);
  }

  const result: PushResult = { pushed: 0, failed: [] };
  const failedTables = new Set<SyncTable>();
  const refusedIds = new Map<SyncTable, Set<string>>();
  for (const table of pushOrder) {
    const ids = idsByTable.get(table);
    if (!ids) continue;
    // Rows as they stand now: several changes of a record since the last push travel as one.
    const rows = (await db.syncTable(table).bulkGet([...ids])).filter((r) => r !== undefined);
    const budget = { left: SPLIT_BUDGET };
    let landed = 0;
    const refused: Refused[] = [];
    try {
      for (let i = 0; i < rows.length; i += PUSH_BATCH) {
        const sent = await sendNarrowing(remote, table, rows.slice(i, i + PUSH_BATCH), budget);
        landed += sent.landed;
        refused.push(...sent.refused);
      }
    } catch (e) {
      result.failed.push({ table, message: messageOf(e) });
      failedTables.add(table);
      if (table === "businesses") return result;
      continue;
    }
    result.pushed += landed;
    if (refused.length) {
      // One failure per message, naming the records it holds back.
      const byMessage = new Map<string, string[]>();
      for (const r of refused) byMessage.set(r.message, [...(byMessage.get(r.message) ?? []), ...r.ids]);
      for (const [message, records] of byMessage) result.failed.push({ table, message, records });
      refusedIds.set(table, new Set(refused.flatMap((r) => r.ids)));
      if (table === "businesses") return result;
    }
  }

  // Rows queued while the push ran were not read above and stay for the next push. A failed
  // table keeps all its rows, also those of batches that were accepted: sending them again is
  // harmless.
  const done = outbox
    .filter((r) => !failedTables.has(r.table) && !refusedIds.get(r.table)?.has(r.record_id))
    .map((r) => r.seq!);
  if (done.length) await db.outbox.bulkDelete(done);
  return result;
}
