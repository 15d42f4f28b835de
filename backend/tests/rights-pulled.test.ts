// A helper whose phone pulled the owner's change of rights is judged by the new rights, though
// the phone wrote nothing since long before the change; what the phone wrote offline under the
// old rights still lands. Tried through the project's sync engine and, as a hostile helper
// would, with the helper's own session writing rows directly.
import "fake-indexeddb/auto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { syncDatabase } from "../../web/data/sync";
import type { Remote, RemoteRow } from "../../web/data/remote/adapter";
import { device, edit } from "../../tests/e2e/sync-helpers";
import { anonClient, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let shop: string;

const HOUR = 3_600_000;

beforeAll(async () => {
  owner = await signedIn("pulled-owner");
  helper = await signedIn("pulled-helper");
  shop = await newBusiness(owner.client, "Duka P");
  await joinAsHelper(owner.client, shop, helper.client, "Juma");
});

async function setCredit(can: boolean | undefined): Promise<void> {
  const settings = can === undefined ? {} : { helpers: { [helper.userId]: { name: "Juma", can: { credit: can } } } };
  const { error } = await owner.client.from("businesses").upsert([{ id: shop, name: "Duka P", created_at: 1, updated_at: Date.now(), deleted_at: null, settings }]);
  expect(error).toBeNull();
}

/** Everything the backend noted of this shop's changes, its members' joining and the helper's writes, moved `ms` into the past. */
async function aged(ms: number): Promise<void> {
  await sql("UPDATE app_private.settings_history SET replaced_ms = replaced_ms - $2 WHERE business_id = $1", [shop, ms]);
  await sql("UPDATE app_private.helper_contacts SET at_ms = at_ms - $2 WHERE business_id = $1", [shop, ms]);
  await sql("UPDATE public.members SET created_at = created_at - make_interval(secs => $2 / 1000.0) WHERE business_id = $1", [shop, ms]);
}

const owedSale = (n: number) => record(shop, { kind: "sale", status: "open", number: `INV-JU000${n}`, customer_id: null, items: [{ product_id: null, name: "Soda", unit: "pc", factor: 1, qty: 1, price: 60, line_total: 60 }], total: 60 });

async function stored(id: unknown, business = shop): Promise<boolean> {
  return (await sql("SELECT 1 FROM public.sales WHERE business_id = $1 AND id = $2", [business, id])).length > 0;
}

describe("a helper's credit right taken away", () => {
  it("stops credit sales once the helper's phone pulled it, and keeps what the phone sold offline before", async () => {
    await setCredit(undefined);
    const phone = await device(helper.client, helper.userId, shop);
    // The phone last wrote two hours ago, and has the rights as they then were.
    await edit(phone.db, "sales", owedSale(1) as { id: string });
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
    await aged(HOUR);
    // An hour ago the owner took the credit right away; the phone, offline, sold on credit.
    await setCredit(false);
    await aged(HOUR);
    const offline = owedSale(2);
    await edit(phone.db, "sales", offline as { id: string });

    // Back online: the offline sale lands, and the phone pulls the new rights.
    expect((await syncDatabase(phone.remote, shop, phone.db)).failed).toEqual([]);
    expect(await stored(offline.id)).toBe(true);
    expect(((await phone.db.businesses.get(shop))?.settings as { helpers: object }).helpers).toEqual({ [helper.userId]: { name: "Juma", can: { credit: false } } });

    // The helper now writes a credit sale with the phone's own session: refused, nothing stored.
    const direct = owedSale(3);
    const { error } = await helper.client.from("sales").upsert([direct]);
    expect(error?.message).toBe("not_allowed");
    expect(await stored(direct.id)).toBe(false);

    // A helper cannot take back what the phone said it holds.
    const before = await sql("SELECT stamp FROM app_private.member_pulls WHERE business_id = $1 AND user_id = $2", [shop, helper.userId]);
    expect((await helper.client.rpc("note_pulled", { p_business: shop, p_stamp: "2000-01-01T00:00:00.000000Z" })).error).toBeNull();
    expect(await sql("SELECT stamp FROM app_private.member_pulls WHERE business_id = $1 AND user_id = $2", [shop, helper.userId])).toEqual(before);
    expect((await helper.client.from("sales").upsert([owedSale(4)])).error?.message).toBe("not_allowed");

    // Given back, the right holds again.
    await setCredit(true);
    expect((await helper.client.from("sales").upsert([owedSale(5)])).error).toBeNull();
  });

  it("is said only by a member of the shop, with a stamp", async () => {
    const stranger = await signedIn("pulled-stranger");
    const cases: [SupabaseClient, unknown, RegExp][] = [
      [stranger.client, "2026-01-01T00:00:00.000000Z", /not_member/],
      [helper.client, "yesterday", /bad_stamp/],
      [helper.client, null, /bad_stamp/],
    ];
    for (const [who, stamp, refusal] of cases) {
      expect((await who.rpc("note_pulled", { p_business: shop, p_stamp: stamp })).error?.message).toMatch(refusal);
    }
    expect(await sql("SELECT 1 FROM app_private.member_pulls WHERE user_id = $1", [stranger.userId])).toEqual([]);
  });
});

/** A shop whose helper's phone last wrote an hour ago, with the rights as they then were; the owner has just taken the credit right away. */
async function quietHelperAfterChange(tag: string) {
  const boss = await signedIn(`${tag}-owner`);
  const juma = await signedIn(`${tag}-helper`);
  const business = await newBusiness(boss.client, "Duka Q");
  await joinAsHelper(boss.client, business, juma.client, "Juma");
  const sale = (n: number) => record(business, { kind: "sale", status: "open", number: `INV-JQ000${n}`, customer_id: null, items: [{ product_id: null, name: "Soda", unit: "pc", factor: 1, qty: 1, price: 60, line_total: 60 }], total: 60 });
  const credit = async (can: boolean) => {
    const settings = { helpers: { [juma.userId]: { name: "Juma", can: { credit: can } } } };
    expect((await boss.client.from("businesses").upsert([{ id: business, name: "Duka Q", created_at: 1, updated_at: Date.now(), deleted_at: null, settings }])).error).toBeNull();
  };
  await credit(true);
  const phone = await device(juma.client, juma.userId, business);
  await edit(phone.db, "sales", sale(1) as { id: string });
  expect((await syncDatabase(phone.remote, business, phone.db)).failed).toEqual([]);
  await sql("UPDATE app_private.helper_contacts SET at_ms = at_ms - $2 WHERE business_id = $1", [business, HOUR]);
  await sql("UPDATE app_private.settings_history SET replaced_ms = replaced_ms - $2 WHERE business_id = $1", [business, HOUR]);
  await sql("UPDATE public.members SET created_at = created_at - make_interval(secs => $2 / 1000.0) WHERE business_id = $1", [business, 2 * HOUR]);
  await credit(false);
  const sell = async (n: number) => {
    const row = sale(n);
    const { error } = await juma.client.from("sales").upsert([row]);
    return error?.message ?? "stored";
  };
  return { boss, juma, business, phone, sale, sell, credit };
}

const creditOf = (rows: unknown, userId: string) => (rows as { settings?: { helpers?: Record<string, { can?: { credit?: boolean } }> } }[] | null)?.map((r) => r.settings?.helpers?.[userId]?.can?.credit);

describe("what a helper was served of the shop's rules", () => {
  it("judges a helper who read the new rules by them, though it never says so", async () => {
    const { juma, business, sell } = await quietHelperAfterChange("served");
    // The table shows the helper no rules it is not yet judged by.
    const read = await juma.client.from("businesses").select("settings").eq("id", business);
    expect(read.error).toBeNull();
    expect(creditOf(read.data, juma.userId)).toEqual([]);
    // Having read nothing, it is judged as a phone offline all along would be.
    expect(await sell(2)).toBe("stored");

    // Served the row by the pull, or only told there is nothing newer than a stamp it names,
    // it could have read the new rules: its credit sales are refused from then on.
    const asked = await juma.client.rpc("pull_business", { p_business: business, p_after: "9999-12-31T00:00:00.000000Z" });
    expect(asked).toMatchObject({ error: null, data: [] });
    expect(await sell(3)).toBe("not_allowed");
    const pulled = await juma.client.rpc("pull_business", { p_business: business, p_after: "" });
    expect(creditOf(pulled.data, juma.userId)).toEqual([false]);
    expect(await sell(4)).toBe("not_allowed");
    // Judged by them, it may read them on the table too.
    expect(creditOf((await juma.client.from("businesses").select("settings").eq("id", business)).data, juma.userId)).toEqual([false]);
  });

  it("lets the app sell what it sold offline, then judges it by what its pull served", async () => {
    const { juma, business, phone, sale, sell } = await quietHelperAfterChange("served-app");
    const offline = sale(5);
    await edit(phone.db, "sales", offline as { id: string });
    expect((await syncDatabase(phone.remote, business, phone.db)).failed).toEqual([]);
    expect(await stored(offline.id, business)).toBe(true);
    expect(creditOf([await phone.db.businesses.get(business)], juma.userId)).toEqual([false]);
    expect(await sell(6)).toBe("not_allowed");
  });

  it("keeps an app from before working: the changed row reaches it once the backend judges it by that row", async () => {
    const { juma, business, phone, sale } = await quietHelperAfterChange("served-old-app");
    // Such an app reads the business row from the table.
    const olderApp: Remote = {
      ...phone.remote,
      async fetchPage(table, id, cursor, after, limit) {
        if (table !== "businesses") return phone.remote.fetchPage(table, id, cursor, after, limit);
        const { data, error } = await juma.client.from("businesses").select("*").eq("id", id).gt("server_updated_at", after?.server_updated_at ?? cursor);
        if (error) throw new Error(error.message);
        return data as RemoteRow[];
      },
    };
    const offline = sale(7);
    await edit(phone.db, "sales", offline as { id: string });
    expect((await syncDatabase(olderApp, business, phone.db)).failed).toEqual([]);
    expect(await stored(offline.id, business)).toBe(true);
    expect(creditOf([await phone.db.businesses.get(business)], juma.userId)).toEqual([true]);
    // Past the settling time after that push the backend judges it by the new row, and the
    // next pull brings it.
    await sql("UPDATE app_private.helper_contacts SET at_ms = at_ms - $2 WHERE business_id = $1", [business, HOUR]);
    await sql("UPDATE app_private.settings_history SET replaced_ms = replaced_ms - $2 WHERE business_id = $1", [business, HOUR]);
    expect((await syncDatabase(olderApp, business, phone.db)).failed).toEqual([]);
    expect(creditOf([await phone.db.businesses.get(business)], juma.userId)).toEqual([false]);
  });

  it("serves a shop's row to its members alone, and notes only theirs", async () => {
    const { juma, business } = await quietHelperAfterChange("served-hostile");
    const otherOwner = await signedIn("served-elsewhere");
    await newBusiness(otherOwner.client, "Duka Jirani");
    const guest = anonClient();
    expect((await guest.auth.signInAnonymously()).error).toBeNull();
    await newBusiness(guest, "Kibanda");
    const guestId = (await guest.auth.getUser()).data.user!.id;
    for (const [who, id] of [[otherOwner.client, otherOwner.userId], [guest, guestId]] as const) {
      expect(await who.rpc("pull_business", { p_business: business, p_after: "" })).toMatchObject({ error: null, data: [] });
      expect(await sql("SELECT 1 FROM app_private.member_pulls WHERE business_id = $1 AND user_id = $2", [business, id])).toEqual([]);
    }
    const noted = () => sql<{ stamp: string }>("SELECT stamp FROM app_private.member_pulls WHERE business_id = $1 AND user_id = $2", [business, juma.userId]);
    const [row] = ((await juma.client.rpc("pull_business", { p_business: business, p_after: "" })).data ?? []) as RemoteRow[];
    expect(await noted()).toEqual([{ stamp: row.server_updated_at }]);
    // Naming an older stamp takes nothing back.
    await juma.client.rpc("pull_business", { p_business: business, p_after: "2000-01-01T00:00:00.000000Z" });
    expect(await noted()).toEqual([{ stamp: row.server_updated_at }]);
  });
});
