import { greatestStamp, noteSeen } from "../clock";
import { currentDb, getMeta, newToken, syncTables, type OutboxRow, type ShopDatabase, type SyncRecord, type SyncTable } from "../db";
import { receiptToken } from "../receipt-token";
import { readRefusals, refusalKey, refusals, REFUSALS_KEY, storeRefusals, type Refusal } from "../refusals";
import { RemoteFailure, type Remote, type RemoteRow } from "../remote/adapter";
import { stripServerColumns } from "./pull";

export const PUSH_BATCH = 200;

/** Money out goes after the layaways, whose cancelling's refund it may be, and the returns before them. */
const REFUNDS_AFTER: SyncTable = "layaways";

/**
 * Tables only the backend writes; the device pulls them and never sends them. Outbox rows that
 * name them (left by an older re-homing) are cleared with the push's others, unsent.
 */
export const pulledOnlyTables: ReadonlySet<SyncTable> = new Set<SyncTable>(["mpesa_inbox", "etims_invoices"]);

/**
 * The tables in the order they are sent: the synchronised order, except that a sale's payments
 * go before the sale, so that the backend sees what was paid when it judges whether a helper
 * who may not sell on credit left the sale owed; that stock movements go after the sales,
 * returns, layaways and production runs they follow, so that the backend finds the record
 * behind each movement when it judges a helper's; and that stocktakes go just before them, so
 * that the backend knows which approval of a count stays before it is sent the corrections of
 * another. Money out (`isMoneyOut`) goes after the layaways, before the movements.
 */
export const pushOrder: readonly SyncTable[] = (() => {
  const moved = new Set<SyncTable>(["payments", "stocktakes", "stock_movements"]);
  const order: SyncTable[] = syncTables.filter((t) => !moved.has(t) && !pulledOnlyTables.has(t));
  order.splice(order.indexOf("sales"), 0, "payments");
  order.splice(order.indexOf(REFUNDS_AFTER) + 1, 0, "stocktakes", "stock_movements");
  return order;
})();

/** The tables whose records a stock movement names as its cause, sent before the movements. */
const MOVEMENT_CAUSES: readonly SyncTable[] = ["sales", "returns", "layaways", "production_runs", "stocktakes"];

/**
 * Money going out that is no gift card's: a return's refund or a cancelled layaway's, and the
 * owner's payments to suppliers. It is sent after the returns and layaways (`REFUNDS_AFTER`),
 * so that the backend finds what a helper's refund gives back before it judges the refund. A
 * card's money back goes with the other payments: the backend counts it when it judges a return.
 */
export function isMoneyOut(row: Record<string, unknown>): boolean {
  return row.direction === "out" && !row.gift_card_id;
}

/**
 * Requests a table may spend, beyond its batches, on narrowing refused batches down to the
 * rows the backend refuses. One bad row among 200 takes about 16; a batch in which every row
 * is refused would take 399, so past this the rest stays queued for the next push.
 */
export const SPLIT_BUDGET = 40;

/** The backend's refusal of a sale whose receipt token another sale holds; the device mends it. */
export const RECEIPT_TOKEN_TAKEN = "receipt_token_taken";

export interface PushFailure {
  table: SyncTable;
  message: string;
  /**
   * When the backend refused some rows and took the others: the ids of the records refused
   * with this message. Absent when the table failed as a whole.
   */
  records?: string[];
  /**
   * The backend's rules refused these records for good, and the device noted each of them
   * (web/data/refusals.ts) for the backup screen and badge. A record the backend holds is back
   * on the device as the backend holds it and leaves the outbox (its change undone); one the
   * backend never stored stays queued, and is sent again at every push, apart from the others,
   * until it lands. Without it, the records stay queued to be sent again, and the run failed.
   */
  final?: true;
}

export interface PushResult {
  pushed: number;
  failed: PushFailure[];
}

/**
 * The failures that leave the run failed: all but the refusals the device noted, which the
 * backup screen and badge show until they clear, and which sending again would not change.
 */
export function unsettledFailures(failed: readonly PushFailure[]): PushFailure[] {
  return failed.filter((f) => !f.final);
}

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

interface Refused {
  ids: string[];
  message: string;
  final: boolean;
}

interface Sent {
  landed: string[];
  refused: Refused[];
}

/**
 * Sends rows in one request; when the backend refuses them for a reason that some rows carry,
 * sends each half on its own, down to the rows it refuses. A refusal of the request as a whole
 * is thrown. Answers the rows that landed and the refused ones. Only a row refused on its own
 * is known to be refused: a group left when the budget runs out may hold good rows too.
 */
async function sendNarrowing(remote: Remote, table: SyncTable, rows: SyncRecord[], budget: { left: number }): Promise<Sent> {
  try {
    await remote.upsert(table, rows);
    return { landed: rows.map((r) => r.id), refused: [] };
  } catch (e) {
    if (!(e instanceof RemoteFailure && e.belongsToRows)) throw e;
    if (rows.length === 1 || budget.left < 2) {
      return { landed: [], refused: [{ ids: rows.map((r) => r.id), message: e.message, final: rows.length === 1 && e.byRule }] };
    }
    budget.left -= 2;
    const half = Math.ceil(rows.length / 2);
    const a = await sendNarrowing(remote, table, rows.slice(0, half), budget);
    const b = await sendNarrowing(remote, table, rows.slice(half), budget);
    return { landed: [...a.landed, ...b.landed], refused: [...a.refused, ...b.refused] };
  }
}

async function sendInBatches(remote: Remote, table: SyncTable, rows: SyncRecord[], budget: { left: number }, into: Sent): Promise<void> {
  for (let i = 0; i < rows.length; i += PUSH_BATCH) {
    const sent = await sendNarrowing(remote, table, rows.slice(i, i + PUSH_BATCH), budget);
    into.landed.push(...sent.landed);
    into.refused.push(...sent.refused);
  }
}

/**
 * Gives the sales whose receipt token another sale holds a token of their own (made from their
 * business and id; a random one when that is the token refused), in place, and answers them as
 * they now stand. Only the token changes: an edit made meanwhile stays, and so does its outbox
 * row. The sale's link on this device changes with it; the old one was never this sale's.
 */
async function mendReceiptTokens(db: ShopDatabase, ids: string[]): Promise<SyncRecord[]> {
  return db.transaction("rw", db.sales, async () => {
    const mended: SyncRecord[] = [];
    for (const id of ids) {
      const sale = await db.sales.get(id);
      if (!sale) continue;
      const own = receiptToken(String(sale.business_id), sale.id);
      const token = sale.receipt_token === own ? newToken() : own;
      await db.sales.update(id, { receipt_token: token });
      mended.push({ ...sale, receipt_token: token });
    }
    return mended;
  });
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
 * backend refused and does not hold. A failure of `businesses` stops the push and keeps the
 * whole outbox: the backend would refuse the shop's other rows until it knows the business.
 *
 * A refusal that belongs to some rows (an unknown column, a failed check) holds back only
 * those rows: the others of their batch still land, so one bad record does not stall its
 * table. Any other failure fails the table as a whole.
 *
 * A record the backend's rules refuse (a helper's missing right, the owner's own work) would
 * be refused again as it stands. When the backend holds the record, the device takes the
 * backend's copy in place of its own, so that it ends with what the backend kept, and the
 * record leaves the outbox. When the backend holds nothing of it, it stays on the device and
 * in the outbox: it is never backed up until it lands, and so it is sent again at every push,
 * after the table's other rows. Either way the device notes it for the backup screen. A sale
 * refused for a receipt token another sale holds is given its own token and sent again at
 * once. A sale whose payments did not land waits with them: judged without them it could be
 * refused as owed. Returns, layaways and money out wait likewise, and money out also waits for
 * the returns and layaways sent before it; a stock movement waits for the sale, return, layaway,
 * production run or stocktake behind it.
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
  // Records refused before and still not backed up: sent after the others of their table, so
  // that narrowing their refusal down costs the others nothing.
  const refusedBefore = new Set((await refusals(db)).filter((r) => !r.undone).map(refusalKey));

  const result: PushResult = { pushed: 0, failed: [] };
  const failedTables = new Set<SyncTable>();
  const keptIds = new Map<SyncTable, Set<string>>();
  const finalIds = new Map<SyncTable, Set<string>>();
  const messages = new Map<string, string>();
  // Records that landed, and records named by the outbox that no longer exist on the device.
  const settled = new Set<string>();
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
      // Rows as they stand now: several changes of a record since the last push travel as one.
      const found = await db.syncTable(table).bulkGet([...ids]);
      rows = found.filter((r) => r !== undefined);
      if (rows.length < ids.size) {
        const present = new Set(rows.map((r) => r.id));
        for (const id of ids) if (!present.has(id)) settled.add(refusalKey({ table, id }));
      }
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
    if (table === "stock_movements") {
      // A movement waits with the record behind it when that record is still to be sent: the
      // backend judges a helper's movement by that record.
      const waiting = new Set<string>();
      for (const t of MOVEMENT_CAUSES) for (const id of (failedTables.has(t) ? idsByTable.get(t) : keptIds.get(t)) ?? []) waiting.add(id);
      const held = rows.filter((r) => typeof r.ref_id === "string" && waiting.has(r.ref_id));
      if (held.length) {
        addTo(keptIds, table, held.map((r) => r.id));
        rows = rows.filter((r) => !held.includes(r));
      }
    }
    const budget = { left: SPLIT_BUDGET };
    const sent: Sent = { landed: [], refused: [] };
    const again = (r: SyncRecord) => refusedBefore.has(refusalKey({ table, id: r.id }));
    try {
      await sendInBatches(remote, table, rows.filter((r) => !again(r)), budget, sent);
      await sendInBatches(remote, table, rows.filter(again), budget, sent);
      if (table === "sales") {
        const taken = sent.refused.filter((r) => r.final && r.message === RECEIPT_TOKEN_TAKEN);
        if (taken.length) {
          sent.refused = sent.refused.filter((r) => !taken.includes(r));
          const mended = await mendReceiptTokens(db, taken.flatMap((r) => r.ids));
          await sendInBatches(remote, table, mended, budget, sent);
        }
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
    result.pushed += sent.landed.length;
    for (const id of sent.landed) settled.add(refusalKey({ table, id }));
    if (sent.refused.length) {
      // One failure per message and kind, naming the records it concerns.
      const byMessage = new Map<string, Refused>();
      for (const r of sent.refused) {
        const key = `${r.final ? "final" : "kept"}:${r.message}`;
        const entry = byMessage.get(key);
        if (entry) entry.ids.push(...r.ids);
        else byMessage.set(key, { ...r, ids: [...r.ids] });
      }
      for (const r of byMessage.values()) {
        result.failed.push({ table, message: r.message, records: r.ids, ...(r.final ? { final: true as const } : {}) });
        addTo(r.final ? finalIds : keptIds, table, r.ids);
        if (r.final) for (const id of r.ids) messages.set(refusalKey({ table, id }), r.message);
      }
      if (step === "payments") {
        const kept = keptIds.get("payments");
        paymentsWaiting ||= rows.some((r) => kept?.has(r.id));
        for (const r of rows) if (kept?.has(r.id) && typeof r.sale_id === "string") waitingSales.add(r.sale_id);
      }
      // The shop's other rows wait for a business row the backend may yet take; one it refused
      // by its rules is taken back from the backend below, and the rest go on.
      if (table === "businesses" && sent.refused.some((r) => !r.final)) return result;
    }
  }

  // Records refused for good whose backend copies could not be read stay queued, to be sent
  // and refused again, and their copies read then. Of the others, those the backend holds are
  // taken back from it; those it never stored stay queued.
  const copies = await backendCopies(remote, db, finalIds);
  const undone = new Map<SyncTable, Set<string>>();
  for (const [table, ids] of finalIds) {
    const held = copies.get(table);
    if (!held) {
      addTo(keptIds, table, ids);
      finalIds.delete(table);
      continue;
    }
    const stored = new Set(held.map((r) => r.id));
    for (const id of ids) addTo(stored.has(id) ? undone : keptIds, table, [id]);
  }
  for (const f of result.failed) if (f.final && !copies.has(f.table)) delete f.final;

  // Rows queued while the push ran were not read above and stay for the next push. A failed
  // table keeps all its rows, also those of batches that were accepted: sending them again is
  // harmless.
  const done = outbox.filter((r) => !failedTables.has(r.table) && !keptIds.get(r.table)?.has(r.record_id)).map((r) => r.seq!);
  const now = Date.now();
  const tables = [...copies.keys()];
  await db.transaction("rw", [db.outbox, db.meta, ...tables.map((t) => db.syncTable(t))], async () => {
    if (done.length) await db.outbox.bulkDelete(done);
    // A change made on the device while the push ran is newer than the refusal: it stays.
    const waiting = new Set<string>();
    if (tables.length) {
      await db.outbox.each((row) => {
        if (copies.has(row.table)) waiting.add(refusalKey({ table: row.table, id: row.record_id }));
      });
    }
    for (const [table, rows] of copies) {
      const ids = undone.get(table);
      const back = rows.filter((r) => ids?.has(r.id) && !waiting.has(refusalKey({ table, id: r.id }))).map((r) => stripServerColumns(r) as SyncRecord);
      noteSeen(db, greatestStamp(back));
      if (back.length) await db.syncTable(table).bulkPut(back);
    }
    const before = readRefusals((await db.meta.get(REFUSALS_KEY))?.value);
    const after = notedRefusals(before, settled, finalIds, undone, messages, now);
    if (after) await storeRefusals(db, after);
  });
  return result;
}

/**
 * The device's notes of refused records brought up to date, or null when they stay as they
 * are: a record that landed or is gone is backed up (a note that its change was undone stays
 * until the user has seen it); a record refused for good now is noted with its reason, undone
 * or not backed up.
 */
function notedRefusals(
  before: Refusal[],
  settled: Set<string>,
  finalIds: Map<SyncTable, Set<string>>,
  undone: Map<SyncTable, Set<string>>,
  messages: Map<string, string>,
  now: number,
): Refusal[] | null {
  const fresh = new Map<string, Refusal>();
  for (const [table, ids] of finalIds) {
    for (const id of ids) {
      const key = refusalKey({ table, id });
      const message = messages.get(key) ?? "";
      fresh.set(key, { table, id, message, at: now, ...(undone.get(table)?.has(id) ? { undone: true as const } : {}) });
    }
  }
  if (fresh.size === 0 && !before.some((r) => !r.undone && settled.has(refusalKey(r)))) return null;
  const kept = before.filter((r) => {
    const key = refusalKey(r);
    if (fresh.has(key)) return false;
    return r.undone || !settled.has(key);
  });
  // A record refused again for the same reason keeps the time it was first refused.
  const first = new Map(before.filter((r) => !r.undone).map((r) => [refusalKey(r), r]));
  const noted = [...fresh.entries()].map(([key, r]) => {
    const old = first.get(key);
    return old && !r.undone && old.message === r.message ? { ...r, at: old.at } : r;
  });
  return [...kept, ...noted];
}
