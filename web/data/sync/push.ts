import { greatestStamp, noteSeen } from "../clock";
import { currentDb, getMeta, newToken, syncTables, type OutboxRow, type ShopDatabase, type SyncRecord, type SyncTable } from "../db";
import { receiptToken } from "../receipt-token";
import { readRefusals, refusalKey, REFUSALS_KEY, storeRefusals, type RecordKey, type Refusal } from "../refusals";
import type { ActOutcome, PushAct, Remote, RemoteRow } from "../remote/adapter";
import { stripServerColumns } from "./pull";

/** Rows a request carries, in whole acts: an act of more rows goes alone. */
export const PUSH_BATCH = 200;

/**
 * The most rows one act may carry. A larger one (a stocktake approved over a whole shop) is
 * sent in parts of `PUSH_BATCH` rows, each landing on its own, so that no request outgrows
 * what the backend takes in one body.
 */
export const ACT_MAX_ROWS = 5_000;

/**
 * Tables only the backend writes; the device pulls them and never sends them. Outbox rows that
 * name them (left by an older re-homing) are cleared with the push's others, unsent.
 */
export const pulledOnlyTables: ReadonlySet<SyncTable> = new Set<SyncTable>(["mpesa_inbox", "etims_invoices"]);

/**
 * The order of the tables within an act, and of acts by their first record: the synchronised
 * order, except that a sale's payments go before the sale, so that the backend sees what was
 * paid when it judges whether a helper who may not sell on credit left the sale owed; and that
 * stocktakes go before the stock movements, so that the backend knows which approval of a
 * count stays before it is sent the corrections of another. Money out (`isMoneyOut`) goes
 * later still.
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

/** The backend's refusal of a sale whose receipt token another sale holds; the device mends it. */
export const RECEIPT_TOKEN_TAKEN = "receipt_token_taken";

/** Times one push mends the receipt tokens of an act and sends it again. */
const TOKEN_MENDS = 3;

export interface PushFailure {
  table: SyncTable;
  message: string;
  /**
   * When the backend refused some acts and took the others: the ids of the records at which
   * it refused them with this message (each act waits whole). Absent when the request failed
   * as a whole, or the backend refused the caller rather than the records.
   */
  records?: string[];
  /**
   * The backend's rules refused these acts for good, and the device noted each of them
   * (web/data/refusals.ts) for the backup screen and badge. An act whose refused record the
   * backend holds is undone on the device: its records are back as the backend holds them (those
   * it never held are gone), and it leaves the outbox. One whose refused record the backend
   * never stored stays queued whole, and is sent again at every push until it lands. Without
   * `final`, the acts stay queued to be sent again, and the run failed.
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

/** Where each table's records go in an act; money out after the layaways. */
const STEP = (() => {
  const steps = new Map<SyncTable, number>();
  pushOrder.forEach((t, i) => steps.set(t, i));
  return steps;
})();
const MONEY_OUT_STEP = pushOrder.indexOf(REFUNDS_AFTER) + 0.5;

function stepOf(table: SyncTable, row: SyncRecord): number {
  return table === "payments" && isMoneyOut(row) ? MONEY_OUT_STEP : (STEP.get(table) ?? Infinity);
}

/** One record of a unit, as it stands on the device now. */
interface Part {
  table: SyncTable;
  row: SyncRecord;
}

/**
 * The changes the push sends to land together: the acts of the outbox joined where they share
 * a record (a sale and its void, both waiting: the sale's current row is the void's), with
 * their records in sending order.
 */
interface Unit {
  seqs: number[];
  keys: Set<string>;
  parts: Part[];
  first: number;
  minSeq: number;
  business: boolean;
}

/** The outbox rows grouped into units, each unit's record keys in the order first queued. */
function outboxUnits(outbox: readonly OutboxRow[]): Unit[] {
  const parent = new Map<string, string>();
  const find = (x: string): string => {
    let root = x;
    while (parent.get(root) !== root) root = parent.get(root)!;
    for (let n = x; n !== root; ) {
      const next = parent.get(n)!;
      parent.set(n, root);
      n = next;
    }
    return root;
  };
  const node = (x: string) => {
    if (!parent.has(x)) parent.set(x, x);
    return x;
  };
  for (const row of outbox) {
    const rec = node(`r:${refusalKey({ table: row.table, id: row.record_id })}`);
    if (row.act) {
      const a = find(node(`a:${row.act}`));
      const b = find(rec);
      if (a !== b) parent.set(b, a);
    }
  }
  const units = new Map<string, Unit>();
  for (const row of outbox) {
    const key = refusalKey({ table: row.table, id: row.record_id });
    const root = find(`r:${key}`);
    let unit = units.get(root);
    if (!unit) units.set(root, (unit = { seqs: [], keys: new Set(), parts: [], first: Infinity, minSeq: row.seq!, business: false }));
    unit.seqs.push(row.seq!);
    unit.keys.add(key);
  }
  return [...units.values()];
}

/** Units in requests of at most `PUSH_BATCH` rows each; those with the business row alone, first. */
function requests(units: readonly Unit[]): Unit[][] {
  const out: Unit[][] = [];
  let batch: Unit[] = [];
  let rows = 0;
  for (const unit of units) {
    const n = unit.parts.length;
    if (batch.length && (rows + n > PUSH_BATCH || batch[0].business !== unit.business)) {
      out.push(batch);
      batch = [];
      rows = 0;
    }
    batch.push(unit);
    rows += n;
  }
  if (batch.length) out.push(batch);
  return out;
}

/** A unit as the acts sent for it: one, or parts of `PUSH_BATCH` rows when it is too large for one. */
function actsOf(unit: Unit): PushAct[] {
  const rows = unit.parts.map((p) => ({ table: p.table, row: p.row }));
  if (rows.length <= ACT_MAX_ROWS) return [{ rows }];
  const acts: PushAct[] = [];
  for (let i = 0; i < rows.length; i += PUSH_BATCH) acts.push({ rows: rows.slice(i, i + PUSH_BATCH) });
  return acts;
}

type Refused = Extract<ActOutcome, { ok: false }>;

/** What the backend made of a unit: landed, refused at one record, or not reached (the request failed). */
type Outcome = { ok: true } | { ok: false; refusal: Refused } | { ok: false; failed: string };

/** Sends units in one request (a unit sent in parts, in a request per part); answers the outcome of each. */
async function send(remote: Remote, units: readonly Unit[]): Promise<Outcome[]> {
  const acts = units.map(actsOf);
  let answers: ActOutcome[] = [];
  try {
    if (acts.length === 1 && acts[0].length > 1) {
      for (const part of acts[0]) answers.push(...(await remote.pushActs([part])));
    } else {
      answers = await remote.pushActs(acts.flat());
    }
  } catch (e) {
    const failed = messageOf(e);
    return units.map(() => ({ ok: false, failed }));
  }
  let i = 0;
  return acts.map((list) => {
    const mine = answers.slice(i, (i += list.length));
    const refused = mine.find((a): a is Refused => !a.ok);
    return refused ? { ok: false, refusal: refused } : { ok: true };
  });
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
 * The backend's copies of the records of acts it refused for good, by table; a table whose
 * copies could not be read is left out, so that its acts stay queued and are tried again.
 */
async function backendCopies(remote: Remote, db: ShopDatabase, keys: Map<SyncTable, Set<string>>): Promise<Map<SyncTable, RemoteRow[]>> {
  const copies = new Map<SyncTable, RemoteRow[]>();
  if (!remote.fetchRows || keys.size === 0) return copies;
  const businessId = await getMeta("business_id", db);
  if (typeof businessId !== "string" || !businessId) return copies;
  for (const [table, ids] of keys) {
    try {
      copies.set(table, await remote.fetchRows(table, businessId, [...ids]));
    } catch {
      // Queued again below.
    }
  }
  return copies;
}

interface FinalUnit {
  unit: Unit;
  table: SyncTable;
  id: string;
  message: string;
}

/**
 * Sends the current row of every record the outbox names, act by act, and clears the outbox
 * rows it read, except those of acts that did not land and are not undone. An act is the
 * records one write transaction changed (`OutboxRow.act`); acts that share a record travel
 * as one, since the record's current row holds both. Each lands whole or not at all: a helper's
 * credit sale refused leaves no payment or stock movement of it on the backend. Within an act
 * the records go in `pushOrder`; acts go in the order of their first record, then of their
 * changes, so that changes queued before acts were kept (each alone) go as the tables did.
 *
 * Records of the business row go first, in requests of their own: when one of them fails, the
 * push stops and keeps the whole outbox, since the backend would refuse the shop's other rows
 * until it knows the business.
 *
 * An act the backend refuses waits alone: the other acts of its request still land. One the
 * backend's rules refuse (a helper's missing right, the owner's own work) would be refused
 * again as it stands. When the backend holds the record it refused at, the act is undone on
 * the device: each of its records is taken back as the backend holds it, those it never held
 * leave the device, and the act leaves the outbox, so that the device ends with what the
 * backend kept. When the backend holds nothing of that record, the act stays on the device and
 * in the outbox whole: nothing of it is backed up until it lands, and so it is sent again at
 * every push. Either way the device notes it for the backup screen. A sale refused for a
 * receipt token another sale holds is given its own token and its act sent again at once.
 */
export async function pushOutbox(remote: Remote, db: ShopDatabase = currentDb()): Promise<PushResult> {
  const outbox: OutboxRow[] = await db.outbox.orderBy("seq").toArray();
  if (outbox.length === 0) return { pushed: 0, failed: [] };

  const units = outboxUnits(outbox);
  // Rows as they stand now: several changes of a record since the last push travel as one.
  const idsByTable = new Map<SyncTable, string[]>();
  for (const row of outbox) {
    let ids = idsByTable.get(row.table);
    if (!ids) idsByTable.set(row.table, (ids = []));
    ids.push(row.record_id);
  }
  const current = new Map<string, SyncRecord>();
  for (const [table, ids] of idsByTable) {
    if (pulledOnlyTables.has(table)) continue;
    const found = await db.syncTable(table).bulkGet([...new Set(ids)]);
    for (const r of found) if (r) current.set(refusalKey({ table, id: r.id }), r);
  }
  // Records that landed, and records named by the outbox that no longer exist on the device.
  const settled = new Set<string>();
  const order = new Map<string, number>();
  for (const unit of units) {
    for (const key of unit.keys) {
      const row = current.get(key);
      const table = key.slice(0, key.indexOf(":")) as SyncTable;
      if (!row) {
        if (!pulledOnlyTables.has(table)) settled.add(key);
        continue;
      }
      order.set(key, order.size);
      unit.parts.push({ table, row });
    }
    unit.parts.sort((a, b) => stepOf(a.table, a.row) - stepOf(b.table, b.row) || order.get(refusalKey({ table: a.table, id: a.row.id }))! - order.get(refusalKey({ table: b.table, id: b.row.id }))!);
    unit.first = unit.parts.length ? stepOf(unit.parts[0].table, unit.parts[0].row) : Infinity;
    unit.business = unit.parts.some((p) => p.table === "businesses");
  }
  const sending = units.filter((u) => u.parts.length > 0).sort((a, b) => a.first - b.first || a.minSeq - b.minSeq);

  const result: PushResult = { pushed: 0, failed: [] };
  const kept = new Set<Unit>();
  const finals: FinalUnit[] = [];
  // One failure per table, message and kind, naming the records it concerns.
  const failures = new Map<string, PushFailure>();
  const fail = (table: SyncTable, message: string, record?: string, final = false) => {
    const key = `${table}\u0000${record === undefined ? "all" : final ? "final" : "kept"}\u0000${message}`;
    let f = failures.get(key);
    if (!f) {
      f = { table, message, ...(record === undefined ? {} : { records: [] }), ...(final ? { final: true as const } : {}) };
      failures.set(key, f);
      result.failed.push(f);
    }
    if (record !== undefined && !f.records!.includes(record)) f.records!.push(record);
  };

  for (const batch of requests(sending)) {
    let outcomes = await send(remote, batch);
    // Sales refused for a receipt token another sale holds: mended, their acts sent again.
    for (let round = 0; round < TOKEN_MENDS; round++) {
      const taken = batch.filter((u, i) => {
        const o = outcomes[i];
        return !o.ok && "refusal" in o && o.refusal.failure.message === RECEIPT_TOKEN_TAKEN && o.refusal.table === "sales" && o.refusal.id;
      });
      if (!taken.length) break;
      for (const unit of taken) {
        const id = (outcomes[batch.indexOf(unit)] as { refusal: Refused }).refusal.id!;
        const [mended] = await mendReceiptTokens(db, [id]);
        if (mended) unit.parts = unit.parts.map((p) => (p.table === "sales" && p.row.id === id ? { table: p.table, row: mended } : p));
      }
      const again = await send(remote, taken);
      outcomes = outcomes.map((o, i) => (taken.includes(batch[i]) ? again[taken.indexOf(batch[i])] : o));
    }

    let stop = false;
    batch.forEach((unit, i) => {
      const o = outcomes[i];
      if (o.ok) {
        result.pushed += unit.parts.length;
        for (const p of unit.parts) settled.add(refusalKey({ table: p.table, id: p.row.id }));
        return;
      }
      kept.add(unit);
      const firstTable = unit.parts[0].table;
      if ("failed" in o) {
        // The request failed as a whole: one failure for it, named by its first record.
        fail(batch[0].parts[0].table, o.failed);
        stop ||= unit.business;
        return;
      }
      const { failure } = o.refusal;
      const table = isSyncTableName(o.refusal.table) ? o.refusal.table : firstTable;
      const id = o.refusal.id ?? undefined;
      if (!failure.belongsToRows || id === undefined) {
        fail(table, failure.message);
        stop ||= unit.business;
      } else if (failure.byRule) {
        fail(table, failure.message, id, true);
        finals.push({ unit, table, id, message: failure.message });
      } else {
        fail(table, failure.message, id);
        // The shop's other rows wait for a business row the backend may yet take; one it
        // refused by its rules is taken back from the backend below, and the rest go on.
        stop ||= unit.business;
      }
    });
    if (stop) return result;
  }

  // Acts refused for good whose backend copies could not be read stay queued, to be sent and
  // refused again, and their copies read then. Of the others, those whose refused record the
  // backend holds are undone; the rest wait whole.
  const wanted = new Map<SyncTable, Set<string>>();
  for (const f of finals) {
    for (const p of f.unit.parts) {
      let ids = wanted.get(p.table);
      if (!ids) wanted.set(p.table, (ids = new Set()));
      ids.add(p.row.id);
    }
  }
  const copies = await backendCopies(remote, db, wanted);
  const held = new Map<string, RemoteRow>();
  for (const [table, rows] of copies) for (const r of rows) held.set(refusalKey({ table, id: r.id }), r);
  const readable = (f: FinalUnit) => f.unit.parts.every((p) => copies.has(p.table));
  const undone = finals.filter((f) => readable(f) && held.has(refusalKey(f)));
  const unread = new Set(finals.filter((f) => !readable(f)).map((f) => refusalKey(f)));
  for (const f of result.failed) {
    if (f.final && f.records!.some((id) => unread.has(refusalKey({ table: f.table, id })))) delete f.final;
  }
  for (const f of undone) kept.delete(f.unit);
  const noted = finals.filter((f) => readable(f));

  // Rows queued while the push ran were not read above and stay for the next push.
  const keptSeqs = new Set([...kept].flatMap((u) => u.seqs));
  const done = outbox.filter((r) => !keptSeqs.has(r.seq!)).map((r) => r.seq!);
  const now = Date.now();
  const undoneTables = [...new Set(undone.flatMap((f) => f.unit.parts.map((p) => p.table)))];
  await db.transaction("rw", [db.outbox, db.meta, ...undoneTables.map((t) => db.syncTable(t))], async () => {
    if (done.length) await db.outbox.bulkDelete(done);
    // A change made on the device while the push ran is newer than the refusal: it stays.
    const waiting = new Set<string>();
    if (undone.length) {
      await db.outbox.each((row) => {
        waiting.add(refusalKey({ table: row.table, id: row.record_id }));
      });
    }
    for (const table of undoneTables) {
      const back: SyncRecord[] = [];
      const gone: string[] = [];
      for (const f of undone) {
        for (const p of f.unit.parts) {
          if (p.table !== table) continue;
          const key = refusalKey({ table, id: p.row.id });
          if (waiting.has(key)) continue;
          const copy = held.get(key);
          if (copy) back.push(stripServerColumns(copy) as SyncRecord);
          else gone.push(p.row.id);
        }
      }
      noteSeen(db, greatestStamp(back));
      if (back.length) await db.syncTable(table).bulkPut(back);
      if (gone.length) await db.syncTable(table).bulkDelete(gone);
    }
    const before = readRefusals((await db.meta.get(REFUSALS_KEY))?.value);
    const after = notedRefusals(before, settled, noted, new Set(undone), now);
    if (after) await storeRefusals(db, after);
  });
  return result;
}

function isSyncTableName(name: string | null): name is SyncTable {
  return name !== null && STEP.has(name as SyncTable);
}

/**
 * The device's notes of refused acts brought up to date, or null when they stay as they are:
 * a record that landed or is gone is backed up (a note that its act was undone stays until the
 * user has seen it); an act refused for good now is noted by the record refused, with its
 * reason, undone or waiting with the others of its act.
 */
function notedRefusals(before: Refusal[], settled: Set<string>, finals: readonly FinalUnit[], undone: Set<FinalUnit>, now: number): Refusal[] | null {
  const fresh = new Map<string, Refusal>();
  for (const f of finals) {
    const key = refusalKey(f);
    const along: RecordKey[] = f.unit.parts.filter((p) => p.table !== f.table || p.row.id !== f.id).map((p) => ({ table: p.table, id: p.row.id }));
    fresh.set(key, {
      table: f.table,
      id: f.id,
      message: f.message,
      at: now,
      ...(undone.has(f) ? { undone: true as const } : along.length ? { along } : {}),
    });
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
