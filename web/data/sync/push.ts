import { currentDb, getMeta, syncTables, type OutboxRow, type ShopDatabase, type SyncRecord, type SyncTable } from "../db";
import { greatestStamp, noteSeen } from "../clock";
import { RemoteFailure, type Remote, type RemoteRow } from "../remote/adapter";
import { stripServerColumns } from "./pull";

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
 * corrections of another. Money out (`isMoneyOut`) goes later still.
 */
export const pushOrder: readonly SyncTable[] = (() => {
  const order: SyncTable[] = syncTables.filter((t) => t !== "payments" && t !== "stocktakes" && !pulledOnlyTables.has(t));
  order.splice(order.indexOf("sales"), 0, "payments");
  order.splice(order.indexOf("stock_movements"), 0, "stocktakes");
  return order;
})();

/**
 * Money going out that is no gift card's: a return's refund or a cancelled layaway's, and the
 * owner's payments to suppliers. It is sent after the returns and layaways (`REFUNDS_AFTER`),
 * so that the backend finds what a helper's refund gives back before it judges the refund. A
 * card's money back goes with the other payments: the backend counts it when it judges a return.
 */
export function isMoneyOut(row: Record<string, unknown>): boolean {
  return row.direction === "out" && !row.gift_card_id;
}

const REFUNDS_AFTER: SyncTable = "layaways";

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
   * with this message. Absent when the table failed as a whole.
   */
  records?: string[];
  /**
   * The backend's rules refused these records for good: they are no longer queued, and each
   * that the backend holds is back on the device as the backend holds it. Without it, the
   * records stay queued to be sent again.
   */
  final?: true;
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
  final: boolean;
}

/**
 * Sends rows in one request; when the backend refuses them for a reason that some rows carry,
 * sends each half on its own, down to the rows it refuses. A refusal of the request as a whole
 * is thrown. Answers the rows that landed and the refused ones. Only a row refused on its own
 * is known to be refused: a group left when the budget runs out may hold good rows too.
 */
async function sendNarrowing(remote: Remote, table: SyncTable, rows: SyncRecord[], budget: { left: number }): Promise<{ landed: number; refused: Refused[] }> {
  try {
    await remote.upsert(table, rows);
    return { landed: rows.length, refused: [] };
  } catch (e) {
    if (!(e instanceof RemoteFailure && e.belongsToRows)) throw e;
    if (rows.length === 1 || budget.left < 2) {
      return { landed: 0, refused: [{ ids: rows.map((r) => r.id), message: e.message, final: rows.length === 1 && e.byRule }] };
    }
    budget.left -= 2;
    const half = Math.ceil(rows.length / 2);
    const a = await sendNarrowing(remote, table, rows.slice(0, half), budget);
    const b = await sendNarrowing(remote, table, rows.slice(half), budget);
    return { landed: a.landed + b.landed, refused: [...a.refused, ...b.refused] };
  }
}

/**
 * The backend's copies of records it refused for good, by table; a table whose copies could
 * not be read is left out, so that its records stay queued and are tried again.
 */
async function backendCopies(remote: Remote, db: ShopDatabase, refused: Map<SyncTable, Set<string>>): Promise<Map<SyncTable, RemoteRow[]>> {
  const copies = new Map<SyncTable, RemoteRow[]>();
  if (!remote.fetchRows || refused.size === 0) return copies;
  const businessId = await getMeta("business_id", db);
  if (typeof businessId !== "string" || !businessId) return copies;
  for (const [table, ids] of refused) {
    try {
      copies.set(table, await remote.fetchRows(table, businessId, [...ids]));
    } catch {
      // Queued again below.
    }
  }
  return copies;
}

/**
 * Sends the current row of every record the outbox names, table by table in `pushOrder`, and
 * clears the outbox rows it read, except those of tables that failed and of records the
 * backend refused but may yet take. A failure of `businesses` stops the push and keeps the
 * whole outbox: the backend would refuse the shop's other rows until it knows the business.
 *
 * A refusal that belongs to some rows (an unknown column, a failed check) holds back only
 * those rows: the others of their batch still land, so one bad record does not stall its
 * table. Any other failure fails the table as a whole.
 *
 * A record the backend's rules refuse (a helper's missing right, the owner's own work) would
 * be refused at every push: it leaves the outbox, and the device takes the backend's copy of
 * it in place of its own, so that it ends with what the backend kept. A record the backend
 * never stored stays on the device as it is. A sale whose payments did not land waits with
 * them: judged without them it could be refused as owed. Returns, layaways and money out wait
 * likewise, and money out also waits for the returns and layaways sent before it.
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
  const keptIds = new Map<SyncTable, Set<string>>();
  const finalIds = new Map<SyncTable, Set<string>>();
  const addTo = (map: Map<SyncTable, Set<string>>, table: SyncTable, ids: Iterable<string>) => {
    let set = map.get(table);
    if (!set) map.set(table, (set = new Set()));
    for (const id of ids) set.add(id);
  };
  // Sales whose payments are still queued after the payments were sent.
  const waitingSales = new Set<string>();
  // Payments that may yet land: the returns and layaways judged by what was paid, and the
  // refunds judged by those, wait for them.
  let paymentsWaiting = false;
  let moneyOut: SyncRecord[] = [];
  const steps = pushOrder.flatMap((table) => (table === REFUNDS_AFTER ? [table, "money out" as const] : [table]));
  for (const step of steps) {
    const table: SyncTable = step === "money out" ? "payments" : step;
    const ids = idsByTable.get(table);
    if (!ids) continue;
    // Rows as they stand now: several changes of a record since the last push travel as one.
    let rows: SyncRecord[];
    if (step === "money out") {
      rows = moneyOut;
      const before = [REFUNDS_AFTER, "returns"] as const;
      const unsettled = (t: SyncTable) => failedTables.has(t) || (keptIds.get(t)?.size ?? 0) > 0 || (finalIds.get(t)?.size ?? 0) > 0;
      if (paymentsWaiting || before.some(unsettled)) {
        addTo(keptIds, table, rows.map((r) => r.id));
        continue;
      }
    } else {
      rows = (await db.syncTable(table).bulkGet([...ids])).filter((r) => r !== undefined);
      if (table === "payments") {
        moneyOut = rows.filter(isMoneyOut);
        rows = rows.filter((r) => !isMoneyOut(r));
      }
      if ((table === "returns" || table === REFUNDS_AFTER) && paymentsWaiting) {
        addTo(keptIds, table, rows.map((r) => r.id));
        continue;
      }
    }
    if (table === "sales" && waitingSales.size) {
      const held = rows.filter((r) => waitingSales.has(r.id)).map((r) => r.id);
      addTo(keptIds, table, held);
      rows = rows.filter((r) => !waitingSales.has(r.id));
    }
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
      if (step === "payments") {
        paymentsWaiting = true;
        for (const r of rows) if (typeof r.sale_id === "string") waitingSales.add(r.sale_id);
      }
      continue;
    }
    result.pushed += landed;
    if (refused.length) {
      // One failure per message and kind, naming the records it concerns.
      const byMessage = new Map<string, Refused>();
      for (const r of refused) {
        const key = `${r.final ? "final" : "kept"}:${r.message}`;
        const entry = byMessage.get(key);
        if (entry) entry.ids.push(...r.ids);
        else byMessage.set(key, { ...r, ids: [...r.ids] });
      }
      for (const r of byMessage.values()) {
        result.failed.push({ table, message: r.message, records: r.ids, ...(r.final ? { final: true as const } : {}) });
        addTo(r.final ? finalIds : keptIds, table, r.ids);
      }
      if (step === "payments") {
        const kept = keptIds.get("payments");
        paymentsWaiting ||= rows.some((r) => kept?.has(r.id));
        for (const r of rows) if (kept?.has(r.id) && typeof r.sale_id === "string") waitingSales.add(r.sale_id);
      }
      if (table === "businesses") return result;
    }
  }

  // Records refused for good whose backend copies could not be read stay queued, to be sent
  // and refused again, and their copies read then.
  const copies = await backendCopies(remote, db, finalIds);
  for (const [table, ids] of finalIds) if (!copies.has(table)) addTo(keptIds, table, ids);
  for (const f of result.failed) if (f.final && !copies.has(f.table)) delete f.final;

  // Rows queued while the push ran were not read above and stay for the next push. A failed
  // table keeps all its rows, also those of batches that were accepted: sending them again is
  // harmless.
  const done = outbox.filter((r) => !failedTables.has(r.table) && !keptIds.get(r.table)?.has(r.record_id)).map((r) => r.seq!);
  if (copies.size === 0) {
    if (done.length) await db.outbox.bulkDelete(done);
    return result;
  }
  const tables = [...copies.keys()];
  await db.transaction("rw", [db.outbox, ...tables.map((t) => db.syncTable(t))], async () => {
    if (done.length) await db.outbox.bulkDelete(done);
    // A change made on the device while the push ran is newer than the refusal: it stays.
    const waiting = new Set<string>();
    await db.outbox.each((row) => {
      if (copies.has(row.table)) waiting.add(`${row.table}:${row.record_id}`);
    });
    for (const [table, rows] of copies) {
      const back = rows.filter((r) => !waiting.has(`${table}:${r.id}`)).map((r) => stripServerColumns(r) as SyncRecord);
      noteSeen(db, greatestStamp(rows));
      if (back.length) await db.syncTable(table).bulkPut(back);
    }
  });
  return result;
}
