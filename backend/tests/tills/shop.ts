// Tills of one shop in one test process: each its own shop database and its own clock, the
// project's writers writing to the till chosen, and the project's sync engine between each till
// and the local backend. What a till does is what its screens call.
import { expect, vi } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { currentDb, setMeta, syncTables, type SyncRecord, type SyncTable } from "../../../web/data/db";
import { installMemoryStorage } from "../../../web/data/testing/memory-storage";
import { createRemote, type PushAct, type Remote } from "../../../web/data/remote/adapter";
import { pulledActNotes, stripServerColumns, syncDatabase } from "../../../web/data/sync";
import { settlePulledActs } from "../../../web/lib/after-sync";
import { putRecord, writeTransaction } from "../../../web/data/writer";
import { DEVICE_A, onDevice } from "../../../web/lib/selling/testing/devices";
import { anonClient, newBusiness, signedIn, sql } from "../helpers";

export interface Till {
  name: string;
  /** How far this till's clock is off, in ms. */
  offset: number;
  remote: Remote;
  /** A remote whose `nth` request fails: before it is sent, or (`lost`) after the backend committed it. */
  failing(nth: number, lost: boolean): Remote;
  /** A remote that hears no answer for acts holding rows of `tables`: they are committed, and fail. */
  losing(tables: readonly SyncTable[]): Remote;
}

/**
 * A till's clock: how far it is off, and whether the till has pushed once already at the start,
 * so that it knows how far its clock is from the backend's (a till that never pushed does not).
 */
export interface TillClock {
  offset: number;
  measured?: boolean;
}

export interface Shop {
  business: string;
  tills: Till[];
  /**
   * From now on the writers write on till `i`, by its clock, in a page opened afresh over its
   * database (a second tab, the app reopened): nothing the page before it held in memory is
   * left. With `samePage`, a till already chosen goes on in the page it is in.
   */
  on(i: number, opts?: { samePage?: boolean }): Promise<void>;
  /** One synchronisation of till `i` as the scheduler runs it: push, pull, then the settling after a good run. */
  sync(i: number, remote?: Remote): Promise<void>;
  /** The same, through a remote that may fail: what fails is left to be sent again, as on a till. */
  trySync(i: number, remote: Remote): Promise<void>;
  /** Every till syncs, round after round, until what each sent and settled has reached the others. */
  syncAll(): Promise<void>;
}

export type Owner = Awaited<ReturnType<typeof signedIn>>;

export const SUGAR = "p-sugar";
export const CUSTOMER = "c-achieng";

/** Each till's clock: the real time moved by its offset, standing still between two calls. */
function clockOf(offset: number): () => number {
  return () => vi.getRealSystemTime() + offset;
}

/**
 * A remote that sends through `send` and loses answers as a network does: the requests of acts
 * that `fails` picks fail before they are sent, or (`lost`) after the backend committed them. A
 * lost answer tells the till nothing, not even the backend's clock: the committed call goes
 * through `aside`, whose measure is thrown away.
 */
function failingRemote(send: Remote, aside: Remote, fails: (acts: readonly PushAct[]) => boolean, lost: boolean): Remote {
  return {
    ...send,
    async pushActs(acts) {
      if (!fails(acts)) return send.pushActs(acts);
      if (!lost) throw new Error("connection reset before sending");
      await aside.pushActs(acts);
      throw new Error("connection reset before the answer");
    },
  };
}

/** A till named `name` whose clock is `offset` off, syncing as the session of `client`. */
export function tillOf(name: string, offset: number, client: SupabaseClient): Till {
  const remote = createRemote(client, clockOf(offset));
  const aside = () => createRemote(client, clockOf(offset));
  return {
    name,
    offset,
    remote,
    failing: (nth, lost) => {
      let calls = 0;
      return failingRemote(remote, aside(), () => ++calls === nth, lost);
    },
    losing: (tables) => failingRemote(remote, aside(), (acts) => acts.some((a) => a.rows.some((r) => tables.includes(r.table as SyncTable))), true),
  };
}

/**
 * A shop with one till per clock, signed in to the owner's account; the first till sets the
 * shop up (sugar with 500 in stock, one customer) and every till has synced it. A till whose
 * clock is `measured` has pushed once since (a customer of its own), the first one always.
 * Call with fake timers for Date.
 */
export async function shopWithTills(clocks: readonly (number | TillClock)[], account?: Owner): Promise<Shop> {
  const specs = clocks.map((c) => (typeof c === "number" ? { offset: c, measured: false } : { measured: false, ...c }));
  const offsets = specs.map((c) => c.offset);
  installMemoryStorage();
  const owner = account ?? (await signedIn("tills-owner"));
  const business = await newBusiness(owner.client, "Duka la Saa");
  const clients: SupabaseClient[] = [owner.client];
  for (let i = 1; i < offsets.length; i++) {
    const client = anonClient();
    expect((await client.auth.signInWithPassword({ email: owner.email, password: "pass-word-123" })).error).toBeNull();
    clients.push(client);
  }
  const tills: Till[] = offsets.map((offset, i) => tillOf(i === 0 ? DEVICE_A : `tellimoro-shop-till-${i + 1}-${business.slice(0, 8)}`, offset, clients[i]));

  let current = -1;
  const on = async (i: number, opts: { samePage?: boolean } = {}) => {
    if (!(opts.samePage && current === i)) await onDevice(tills[i].name);
    current = i;
    vi.setSystemTime(clockOf(tills[i].offset)());
  };
  // Answers whether the till had anything to send or settled anything.
  const syncOnce = async (i: number, remote: Remote = tills[i].remote) => {
    await on(i);
    const waiting = await currentDb().outbox.count();
    const result = await syncDatabase(remote, business, currentDb(), pulledActNotes);
    expect(result.failed, `till ${i + 1}`).toEqual([]);
    return (await settlePulledActs()) > 0 || waiting > 0;
  };
  const sync = async (i: number, remote?: Remote) => {
    await syncOnce(i, remote);
  };
  const trySync = async (i: number, remote: Remote) => {
    await on(i);
    try {
      const result = await syncDatabase(remote, business, currentDb(), pulledActNotes);
      // The scheduler settles only after a run with nothing failed.
      if (result.failed.length === 0) await settlePulledActs();
    } catch {
      // A failed pull: the next run reads the table again.
    }
  };
  const syncAll = async () => {
    // Until a round in which no till had anything to send: then each pulled all the others sent.
    for (let round = 0; round < 8; round++) {
      let busy = false;
      for (let i = 0; i < tills.length; i++) if (await syncOnce(i)) busy = true;
      if (!busy) return;
    }
    throw new Error("the tills never settled");
  };

  for (const [i] of tills.entries()) {
    await on(i);
    // A database left by an earlier file in this process under the first till's name.
    for (const table of syncTables) await currentDb().syncTable(table).clear();
    await currentDb().outbox.clear();
    await currentDb().meta.clear();
    await setMeta("business_id", business);
    await setMeta("role", "owner");
    await setMeta("user_name", `Till ${i + 1}`);
    await setMeta("device_code", `T${i + 2}`);
  }
  await on(0);
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: business, created_at: now, updated_at: now, deleted_at: null });
  await writeTransaction(async () => {
    await putRecord("businesses", {
      id: business, created_at: now, updated_at: now, deleted_at: null, name: "Duka la Saa", phone: "", kra_pin: "", address: "", receipt_footer: "",
      currency: "KES", preset: "shop", modules: {}, customer_fields: [], vat_enabled: false, vat_rate: 16, price_levels: [], settings: { country: "KE" },
    });
    await putRecord("products", {
      ...base(SUGAR), name: "Sugar", barcode: "", base_unit: "kg", sell_price: 100, cost_price: 80, low_stock_level: 5, track_stock: true,
      units: [], level_prices: {}, track_expiry: false, tax_code: "", track_serial: false, warranty_months: 0, category: "", variant: null, recipe: null,
    });
    await putRecord("customers", { ...base(CUSTOMER), name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
    await putRecord("stock_movements", { ...base(`${business}-opening`), product_id: SUGAR, qty: 500, reason: "opening", ref_id: "", note: "", moved_at: now, created_by: "", expires_at: null, batch: "" });
  });
  const shop: Shop = { business, tills, on, sync, trySync, syncAll };
  await syncAll();
  const measured = specs.flatMap((c, i) => (c.measured && i > 0 ? [i] : []));
  for (const i of measured) {
    await on(i);
    const at = Date.now();
    await putRecord("customers", { ...base(`c-till-${i + 1}`), created_at: at, updated_at: at, name: `Till ${i + 1}`, phone: "", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
    await sync(i);
  }
  if (measured.length) await syncAll();
  return shop;
}

export const sugar = (qty: number, price = 100) => ({ product_id: SUGAR, name: "Sugar", unit: "kg", factor: 1, qty, price, line_total: qty * price });

function byId(a: { id: string }, b: { id: string }): number {
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** The rows of `table` that till `i` holds, by id. */
export async function tillRows(shop: Shop, i: number, table: SyncTable): Promise<SyncRecord[]> {
  await shop.on(i);
  return (await currentDb().syncTable(table).toArray()).sort(byId);
}

/** The rows of `table` the backend holds for the shop, as a device stores them, by id. */
export async function backendRows(business: string, table: SyncTable): Promise<SyncRecord[]> {
  const rows = await sql<{ r: Record<string, unknown> }>(
    `SELECT row_to_json(t) AS r FROM public.${table} t WHERE ${table === "businesses" ? "id" : "business_id"} = $1`,
    [business],
  );
  return rows.map((x) => stripServerColumns(x.r) as SyncRecord).sort(byId);
}

/** Every till holds what the backend holds, record for record, with nothing left to send. */
export async function expectEveryTillAsBackend(shop: Shop, label = ""): Promise<void> {
  const kept = new Map<SyncTable, SyncRecord[]>();
  for (const table of syncTables) kept.set(table, await backendRows(shop.business, table));
  for (const [i] of shop.tills.entries()) {
    await shop.on(i);
    for (const table of syncTables) {
      expect((await currentDb().syncTable(table).toArray()).sort(byId), `${table} on till ${i + 1} ${label}`).toEqual(kept.get(table));
    }
    expect(await currentDb().outbox.count(), `outbox of till ${i + 1} ${label}`).toBe(0);
  }
}

const live = <T extends { deleted_at?: unknown }>(rows: readonly T[]) => rows.filter((r) => r.deleted_at == null);

/**
 * What would show an act done by halves in the records the backend holds: a voided sale whose
 * stock did not come back, a void's stock movement beside a sale that stands, a completed
 * layaway without its sale, a layaway's standing sale beside a layaway that is not completed.
 */
export async function halfActs(business: string): Promise<string[]> {
  const [sales, movements, layaways] = await Promise.all([backendRows(business, "sales"), backendRows(business, "stock_movements"), backendRows(business, "layaways")]);
  const saleById = new Map(sales.map((s) => [s.id, s]));
  const problems: string[] = [];
  const voidMoves = new Map<string, number>();
  const soldMoves = new Map<string, number>();
  for (const m of live(movements)) {
    if (m.reason === "void") voidMoves.set(m.ref_id, (voidMoves.get(m.ref_id) ?? 0) + Number(m.qty));
    if (m.reason === "sale") soldMoves.set(m.ref_id, (soldMoves.get(m.ref_id) ?? 0) + Number(m.qty));
  }
  for (const s of sales) {
    if (s.kind !== "sale") continue;
    const voided = s.status === "void" || s.deleted_at != null;
    const back = voidMoves.get(s.id) ?? 0;
    const sold = soldMoves.get(s.id) ?? 0;
    if (voided && Math.abs(back + sold) > 1e-9) problems.push(`sale ${s.number} voided, its stock not back (${sold} sold, ${back} back)`);
    if (!voided && back !== 0) problems.push(`sale ${s.number} stands beside its void's stock movement`);
  }
  for (const l of live(layaways)) {
    const standing = live(sales).filter((s) => s.layaway_id === l.id && s.status !== "void");
    if (l.status === "completed" && !standing.some((s) => s.id === l.sale_id)) problems.push(`layaway ${l.number} completed without its sale`);
    if (l.status !== "completed" && standing.length) problems.push(`layaway ${l.number} ${l.status} beside its sale`);
  }
  return problems;
}
