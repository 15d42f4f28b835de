import { currentDb, syncTables, type OutboxRow, type ShopDatabase, type SyncTable } from "../db";
import type { Remote } from "../remote/adapter";

export const PUSH_BATCH = 200;

export interface PushFailure {
  table: SyncTable;
  message: string;
}

export interface PushResult {
  pushed: number;
  failed: PushFailure[];
}

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/**
 * Sends the current row of every record the outbox names, table by table in push order, and
 * clears the outbox rows it read, except those of tables that failed. A failure of `businesses`
 * stops the push and keeps the whole outbox: the backend would refuse the shop's other rows
 * until it knows the business.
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
  for (const table of syncTables) {
    const ids = idsByTable.get(table);
    if (!ids) continue;
    // Rows as they stand now: several changes of a record since the last push travel as one.
    const rows = (await db.syncTable(table).bulkGet([...ids])).filter((r) => r !== undefined);
    try {
      for (let i = 0; i < rows.length; i += PUSH_BATCH) await remote.upsert(table, rows.slice(i, i + PUSH_BATCH));
      result.pushed += rows.length;
    } catch (e) {
      result.failed.push({ table, message: messageOf(e) });
      failedTables.add(table);
      if (table === "businesses") return result;
    }
  }

  // Rows queued while the push ran were not read above and stay for the next push. A failed
  // table keeps all its rows, also those of batches that were accepted: sending them again is
  // harmless.
  const done = outbox.filter((r) => !failedTables.has(r.table)).map((r) => r.seq!);
  if (done.length) await db.outbox.bulkDelete(done);
  return result;
}
