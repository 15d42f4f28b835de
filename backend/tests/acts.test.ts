// The records of one act land together or wait together: a helper's till whose credit sale the
// backend refuses keeps the whole act (the sale, its payment, its stock movement) and nothing
// of it reaches the backend or the shop's other tills; once the owner gives the right back, the
// act lands whole. An act the backend refuses at a record it holds is undone
// whole on the till. The owner, and only the owner, reads what was refused from the helper.
// Tried through the project's writers and sync engine, and as hostile callers of `push_acts`.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { randomUUID } from "node:crypto";
import type { SupabaseClient } from "@supabase/supabase-js";
import { currentDb, DEVICE_USER_KEY, setMeta, syncTables } from "../../web/data/db";
import { refusals } from "../../web/data/refusals";
import { createRemote, type PushAct } from "../../web/data/remote/adapter";
import { pushOutbox, syncDatabase } from "../../web/data/sync";
import { ACT_MAX_ROWS, PUSH_BATCH } from "../../web/data/sync/push";
import { baseFields, putRecords, writeContext, writeTransaction } from "../../web/data/writer";
import { makeSale, voidSale } from "../../web/lib/selling";
import { saveHelper } from "../../web/lib/team/helpers";
import { anonClient, caughtUp, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";
import { backendRows, CUSTOMER, expectEveryTillAsBackend, shopWithTills, SUGAR, sugar, tillOf, tillRows, type Shop } from "./tills/shop";

type Who = Awaited<ReturnType<typeof signedIn>>;

const OWNER = 0;
const HELPER = 1;

let shop: Shop;
let owner: Who;
let helper: Who;

/** The helper's till: a phone of its own, signed in to the helper's account, with the shop pulled. */
async function addHelperTill(): Promise<void> {
  const name = `tellimoro-shop-helper-${shop.business.slice(0, 8)}`;
  shop.tills.push(tillOf(name, 0, helper.client));
  await shop.on(HELPER);
  for (const table of syncTables) await currentDb().syncTable(table).clear();
  await currentDb().outbox.clear();
  await currentDb().meta.clear();
  await setMeta("business_id", shop.business);
  await setMeta("role", "helper");
  await setMeta("user_name", "Juma");
  await setMeta("device_code", "H2");
  await setMeta(DEVICE_USER_KEY, helper.userId);
  await shop.sync(HELPER);
}

/** The owner sets the helper's credit right on the owner's till and backs it up. */
async function ownerSetsCredit(credit: boolean): Promise<void> {
  await shop.on(OWNER);
  await saveHelper(helper.userId, { can: { credit } });
  await shop.sync(OWNER);
}

/** One sync of till `i` that may have failures: what the push answered. */
async function syncWith(i: number) {
  await shop.on(i);
  return syncDatabase(shop.tills[i].remote, shop.business, currentDb());
}

const onBackend = async (table: string, where: string, params: unknown[]) =>
  (await sql(`SELECT id FROM public.${table} WHERE business_id = $1 AND ${where}`, [shop.business, ...params])).length;

async function ownerLog(client: SupabaseClient = owner.client) {
  return client.rpc("member_refusals", { p_business: shop.business });
}

beforeAll(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  owner = await signedIn("acts-owner");
  helper = await signedIn("acts-helper");
  shop = await shopWithTills([0], owner);
  await joinAsHelper(owner.client, shop.business, helper.client, "Juma");
  await addHelperTill();
});
afterAll(() => vi.useRealTimers());

describe("a helper's credit sale the backend refuses", { timeout: 120_000 }, () => {
  it("waits whole on the helper's till, reaches no other, and lands whole once the owner gives the right back", async () => {
    // The owner takes credit away; the helper's phone has not heard of it, but the backend
    // judges it as one that had (the change an hour old, the phone synced since).
    await ownerSetsCredit(false);
    await caughtUp(shop.business, helper.userId);
    await shop.on(HELPER);
    const sale = await makeSale({ kind: "sale", customer_id: CUSTOMER, customer_name: "Achieng", items: [sugar(3)], paid: 100, method: "cash" });
    const act = (await currentDb().outbox.toArray()).map((r) => `${r.table}:${r.record_id}`);
    expect(new Set(act.map((k) => k.split(":")[0]))).toEqual(new Set(["sales", "payments", "stock_movements"]));

    const refused = await syncWith(HELPER);
    expect(refused.failed).toEqual([{ table: "sales", message: "not_allowed", records: [sale.id], final: true }]);
    // Nothing of the act on the backend: no sale, no payment of it, no stock gone.
    expect([
      await onBackend("sales", "id = $2", [sale.id]),
      await onBackend("payments", "sale_id = $2", [sale.id]),
      await onBackend("stock_movements", "ref_id = $2", [sale.id]),
    ]).toEqual([0, 0, 0]);
    // On the till: the whole act still queued, noted by its sale with the rest waiting along.
    expect((await currentDb().outbox.toArray()).map((r) => `${r.table}:${r.record_id}`).sort()).toEqual([...act].sort());
    const [note] = await refusals();
    expect(note).toMatchObject({ table: "sales", id: sale.id, message: "not_allowed" });
    expect(note.along?.map((k) => `${k.table}:${k.id}`).sort()).toEqual(act.filter((k) => k !== `sales:${sale.id}`).sort());

    // The owner's till agrees with the backend; the helper's holds the backend's records and
    // the waiting act, nothing else.
    await shop.sync(OWNER);
    const waiting = new Set(act);
    for (const table of syncTables) {
      const kept = await backendRows(shop.business, table);
      expect(await tillRows(shop, OWNER, table), `${table} on the owner's till`).toEqual(kept);
      const mine = (await tillRows(shop, HELPER, table)).filter((r) => !waiting.has(`${table}:${r.id}`));
      expect(mine, `${table} on the helper's till`).toEqual(kept);
    }
    expect((await backendRows(shop.business, "stock_movements")).filter((m) => m.product_id === SUGAR).reduce((s, m) => s + Number(m.qty), 0)).toBe(500);

    // The owner hears of it, with who, what, why and how many rows waited with it.
    const { data: log, error } = await ownerLog();
    expect(error).toBeNull();
    expect(log).toEqual([expect.objectContaining({ user_id: helper.userId, name: "Juma", table: "sales", record_id: sale.id, reason: "not_allowed", right: "credit", rows: act.length })]);
    // Sent again while the right stays off, it waits again and is counted once more.
    expect((await syncWith(HELPER)).failed).toEqual(refused.failed);
    expect(((await ownerLog()).data as { times: number }[])[0].times).toBe(2);

    await ownerSetsCredit(true);
    expect((await syncWith(HELPER)).failed).toEqual([]);
    expect([
      await onBackend("sales", "id = $2", [sale.id]),
      await onBackend("payments", "sale_id = $2", [sale.id]),
      await onBackend("stock_movements", "ref_id = $2", [sale.id]),
    ]).toEqual([1, 1, 1]);
    expect([await refusals(), (await ownerLog()).data]).toEqual([[], []]);
    await shop.sync(OWNER);
    await shop.sync(HELPER);
    await expectEveryTillAsBackend(shop, "after the right came back");
  });
});

describe("an act refused at a record the backend holds", { timeout: 120_000 }, () => {
  it("is undone whole on the till: the sale as the backend holds it, its void's stock movement gone", async () => {
    await shop.on(OWNER);
    const sale = await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [sugar(2)], paid: 200, method: "cash" });
    await shop.sync(OWNER);
    await shop.sync(HELPER);
    // A helper's till that still believes it is the owner's voids the sale.
    await shop.on(HELPER);
    await setMeta("role", "owner");
    await voidSale(sale.id);
    await setMeta("role", "helper");
    const voidMoves = (await currentDb().stock_movements.where("ref_id").equals(sale.id).toArray()).filter((m) => m.reason === "void");
    expect(voidMoves.length).toBe(1);

    const [paid] = await currentDb().payments.where("sale_id").equals(sale.id).toArray();
    expect(paid.deleted_at).not.toBeNull();

    // Refused at its first record, the sale's payment taken back (which the backend holds).
    const result = await syncWith(HELPER);
    expect(result.failed).toEqual([{ table: "payments", message: "owner_only", records: [paid.id], final: true }]);
    expect(await refusals()).toEqual([{ table: "payments", id: paid.id, message: "owner_only", at: expect.any(Number), undone: true }]);
    expect([(await currentDb().sales.get(sale.id))?.status, (await currentDb().payments.get(paid.id))?.deleted_at]).toEqual(["open", null]);
    expect(await currentDb().stock_movements.get(voidMoves[0].id)).toBeUndefined();
    expect(await onBackend("stock_movements", "ref_id = $2 AND reason = 'void'", [sale.id])).toBe(0);
    await expectEveryTillAsBackend(shop, "after the void was undone");
  });
});

describe("an act larger than a request may carry", { timeout: 120_000 }, () => {
  it("goes in parts of a request each, and all of it lands", async () => {
    await shop.on(OWNER);
    const ctx = await writeContext();
    const note = `count ${randomUUID()}`;
    const moves = Array.from({ length: ACT_MAX_ROWS + 1 }, () => ({
      ...baseFields(ctx), product_id: SUGAR, qty: 0, reason: "adjust", ref_id: "", note, moved_at: ctx.now, created_by: "", expires_at: null, batch: "",
    }));
    await writeTransaction(() => putRecords("stock_movements", moves));
    let requests = 0;
    const remote = { ...shop.tills[OWNER].remote, pushActs: (acts: readonly PushAct[]) => (requests++, shop.tills[OWNER].remote.pushActs(acts)) };
    expect(await pushOutbox(remote, currentDb())).toEqual({ pushed: ACT_MAX_ROWS + 1, failed: [] });
    expect(requests).toBe(Math.ceil((ACT_MAX_ROWS + 1) / PUSH_BATCH));
    expect(await onBackend("stock_movements", "note = $2", [note])).toBe(ACT_MAX_ROWS + 1);
  });
});

/** An act of rows of `table`, as `push_acts` takes it. */
const act = (...rows: [string, Record<string, unknown>][]) => ({ rows: rows.map(([table, row]) => ({ table, row })) });

async function push(who: SupabaseClient, ...acts: ReturnType<typeof act>[]) {
  return who.rpc("push_acts", { p_acts: acts });
}

describe("push_acts as hostile callers", { timeout: 120_000 }, () => {
  let stranger: Who;
  let anonymous: SupabaseClient;
  let ownShop: string;

  beforeAll(async () => {
    stranger = await signedIn("acts-stranger");
    await newBusiness(stranger.client, "Duka la Mgeni");
    anonymous = anonClient();
    expect((await anonymous.auth.signInAnonymously()).error).toBeNull();
    ownShop = await newBusiness(anonymous, "Kibanda");
  });

  it("writes nothing into another shop, for a member of another shop, an anonymous session or no session", async () => {
    const before = (await ownerLog()).data;
    for (const [who, client] of [["stranger", stranger.client], ["anonymous", anonymous]] as const) {
      const sale = record(shop.business, { kind: "sale", status: "open", number: "INV-XX0001", items: [], total: 10 });
      const { data, error } = await push(client, act(["payments", record(shop.business, { direction: "in", sale_id: sale.id, amount: 10, method: "cash" })], ["sales", sale]));
      expect(error, who).toBeNull();
      expect(data.acts, who).toEqual([expect.objectContaining({ ok: false, table: "payments", code: "42501", message: expect.stringMatching(/row-level security/) })]);
      expect(await onBackend("sales", "id = $2", [sale.id])).toBe(0);
    }
    const { error } = await push(anonClient(), act(["customers", record(shop.business, { name: "X" })]));
    expect(error).not.toBeNull();
    // Nothing of theirs reached the shop's log either.
    expect((await ownerLog()).data).toEqual(before);
  });

  it("lands an anonymous session's act in its own shop, and refuses an act that reaches into another shop whole", async () => {
    const mine = record(ownShop, { name: "Wangu" });
    const theirs = record(shop.business, { name: "Wao" });
    const { data } = await push(anonymous, act(["customers", mine]), act(["customers", { ...mine, id: randomUUID() }], ["customers", theirs]));
    expect(data.acts.map((a: { ok: boolean }) => a.ok)).toEqual([true, false]);
    const [{ n }] = await sql<{ n: string }>("SELECT count(*) AS n FROM public.customers WHERE business_id = $1", [ownShop]);
    expect(Number(n)).toBe(1);
    expect(await onBackend("customers", "id = $2", [theirs.id])).toBe(0);
  });

  it("judges a helper's act by its rights: without credit an owed sale is refused and logged, with it the act lands", async () => {
    const owed = () => {
      const sale = record(shop.business, { kind: "sale", status: "open", number: "INV-H20099", customer_id: CUSTOMER, items: [sugar(1)], total: 100 });
      return { sale, act: act(["payments", record(shop.business, { direction: "in", sale_id: sale.id, customer_id: CUSTOMER, amount: 40, method: "cash" })], ["sales", sale]) };
    };
    await ownerSetsCredit(false);
    await caughtUp(shop.business, helper.userId);
    const refused = owed();
    const { data } = await push(helper.client, refused.act);
    expect(data.acts).toEqual([{ ok: false, table: "sales", id: refused.sale.id, code: "42501", message: "not_allowed" }]);
    expect(await onBackend("payments", "sale_id = $2", [refused.sale.id])).toBe(0);
    expect(((await ownerLog()).data as { record_id: string }[]).map((r) => r.record_id)).toContain(refused.sale.id);
    await ownerSetsCredit(true);
    const allowed = owed();
    expect((await push(helper.client, allowed.act)).data.acts).toEqual([{ ok: true }]);
    expect([await onBackend("sales", "id = $2", [allowed.sale.id]), await onBackend("payments", "sale_id = $2", [allowed.sale.id])]).toEqual([1, 1]);
  });

  it("names the record a rule judged as the act ended, and keeps it for the owner: a movement with no sale behind it", async () => {
    const sale = record(shop.business, { kind: "sale", status: "open", number: "INV-H20098", items: [sugar(1)], total: 100 });
    const loose = record(shop.business, { product_id: SUGAR, qty: -10, reason: "sale", ref_id: randomUUID(), moved_at: Date.now() });
    const whole = act(["payments", record(shop.business, { direction: "in", sale_id: sale.id, amount: 100, method: "cash" })], ["sales", sale]);
    const { data } = await push(helper.client, whole, act(["stock_movements", loose]));
    expect(data.acts).toEqual([{ ok: true }, { ok: false, table: "stock_movements", id: loose.id, code: "42501", message: "not_allowed" }]);
    expect([await onBackend("sales", "id = $2", [sale.id]), await onBackend("stock_movements", "id = $2", [loose.id])]).toEqual([1, 0]);
    expect(((await ownerLog()).data as { record_id: string }[]).map((r) => r.record_id)).toContain(loose.id);
  });

  it("refuses tables it does not write and columns a table does not have, and writes nothing of them", async () => {
    const members = async () => (await sql("SELECT user_id FROM public.members WHERE business_id = $1", [shop.business])).length;
    const count = await members();
    const tables = ["members", "mpesa_inbox", "etims_invoices", "app_private.sync_clocks", 'sales" (id) VALUES (1); --', "pg_authid", ""];
    for (const table of tables) {
      const { data, error } = await push(owner.client, act([table, { business_id: shop.business, user_id: stranger.userId, role: "owner", id: randomUUID(), updated_at: 1 }]));
      expect(error, table).toBeNull();
      expect(data.acts, table).toEqual([expect.objectContaining({ ok: false, code: "42P01" })]);
    }
    const coloured = record(shop.business, { name: "Rangi", colour: "red" });
    expect((await push(owner.client, act(["products", coloured]))).data.acts).toEqual([expect.objectContaining({ ok: false, code: "42703", message: expect.stringMatching(/'colour' column/) })]);
    expect([await members(), await onBackend("products", "id = $2", [coloured.id])]).toEqual([count, 0]);
    // Not a list of acts at all.
    expect((await owner.client.rpc("push_acts", { p_acts: { rows: [] } })).error?.code).toBe("22023");
  });
});

describe("the log of what was refused", { timeout: 120_000 }, () => {
  it("is read and cleared by the owner alone: not by the helper, another shop's owner or an anonymous session", async () => {
    const { data: entries } = await ownerLog();
    expect((entries as unknown[]).length).toBeGreaterThan(0);
    const ids = (entries as { id: number }[]).map((e) => e.id);
    const otherOwner = await signedIn("acts-other-owner");
    await newBusiness(otherOwner.client, "Duka Jingine");
    const anonymous = anonClient();
    expect((await anonymous.auth.signInAnonymously()).error).toBeNull();
    await newBusiness(anonymous, "Kibanda Changu");
    for (const [who, client] of [["helper", helper.client], ["other shop's owner", otherOwner.client], ["anonymous session", anonymous], ["no session", anonClient()]] as const) {
      const read = await ownerLog(client);
      expect([read.data, read.error?.code !== undefined], who).toEqual([null, true]);
      const cleared = await client.rpc("clear_member_refusals", { p_business: shop.business, p_ids: ids });
      expect(cleared.error, who).not.toBeNull();
      // The log itself is not a table anyone reaches.
      expect((await client.from("member_refusals").select("*")).data ?? [], who).toEqual([]);
    }
    expect(((await ownerLog()).data as unknown[]).length).toBe(ids.length);
    expect((await owner.client.rpc("clear_member_refusals", { p_business: shop.business, p_ids: ids })).data).toBe(ids.length);
    expect((await ownerLog()).data).toEqual([]);
  });
});
