// A helper whose phone pulled the owner's change of rights is judged by the new rights, though
// the phone wrote nothing since long before the change; what the phone wrote offline under the
// old rights still lands. Tried through the project's sync engine and, as a hostile helper
// would, with the helper's own session writing rows directly.
import "fake-indexeddb/auto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { syncDatabase } from "../../web/data/sync";
import { device, edit } from "../../tests/e2e/sync-helpers";
import { joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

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

async function stored(id: unknown): Promise<boolean> {
  return (await sql("SELECT 1 FROM public.sales WHERE business_id = $1 AND id = $2", [shop, id])).length > 0;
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
