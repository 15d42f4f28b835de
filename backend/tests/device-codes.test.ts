// The device codes a shop's devices number with, claimed with the backend: as the app claims
// them through its synchronisation, and as hostile callers would, with their own sessions.
import "fake-indexeddb/auto";
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { getMeta, setMeta } from "../../web/data/db";
import { syncDatabase } from "../../web/data/sync";
import { device, edit } from "../../tests/e2e/sync-helpers";
import { anonClient, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let owner: Who;
let helper: Who;
let shop: string;

beforeAll(async () => {
  owner = await signedIn("codes-owner");
  helper = await signedIn("codes-helper");
  shop = await newBusiness(owner.client, "Duka C");
  await joinAsHelper(owner.client, shop, helper.client, "Juma");
});

const claim = async (who: SupabaseClient, code: string, dev: string, business = shop) => {
  const { data, error } = await who.rpc("claim_device_code", { p_business: business, p_code: code, p_device: dev });
  return error ? error.message : data;
};
const sold = (business: string, number: string) => record(business, { kind: "sale", status: "open", number, customer_id: null, items: [], total: 0 });

describe("a device code claimed with the backend", () => {
  it("is the first claimer's, and taken where another member's numbers carry it", async () => {
    const [ownersPhone, helpersPhone] = [randomUUID(), randomUUID()];
    expect(await claim(owner.client, "AB", ownersPhone)).toBe(true);
    // Asked again by the same device, as after a lost answer, it is still its own.
    expect(await claim(owner.client, "AB", ownersPhone)).toBe(true);
    expect(await claim(helper.client, "AB", helpersPhone)).toBe(false);
    expect(await claim(owner.client, "AB", helpersPhone)).toBe(false);

    // A device from before any claim numbered with CD: another member's claim of it is refused,
    // while the device asking after it numbered offline finds only its own numbers.
    expect((await owner.client.from("sales").upsert([sold(shop, "INV-CD0003")])).error).toBeNull();
    expect((await helper.client.from("layaways").upsert([record(shop, { number: "L-EF0001", items: [], total: 0, status: "open" })])).error).toBeNull();
    expect(await claim(helper.client, "CD", helpersPhone)).toBe(false);
    expect(await claim(owner.client, "EF", ownersPhone)).toBe(false);
    expect(await claim(helper.client, "EF", helpersPhone)).toBe(true);
  });

  it("is refused to callers outside the shop and to what is not a code, and bounded per member", async () => {
    const elsewhere = await signedIn("codes-elsewhere");
    await newBusiness(elsewhere.client, "Duka Jirani");
    const guest = anonClient();
    expect((await guest.auth.signInAnonymously()).error).toBeNull();
    const guestShop = await newBusiness(guest, "Kibanda");
    const guestId = (await guest.auth.getUser()).data.user!.id;
    const dev = randomUUID();
    const cases: [string, SupabaseClient, string, string, string][] = [
      ["a member of another shop", elsewhere.client, shop, "GH", "not_member"],
      ["an anonymous session with a shop of its own", guest, shop, "GH", "not_member"],
      ["a code of a character outside the alphabet", helper.client, shop, "I1", "bad_code"],
      ["a code of three characters", helper.client, shop, "GHJ", "bad_code"],
    ];
    for (const [who, client, business, code, refusal] of cases) expect(await claim(client, code, dev, business), who).toBe(refusal);
    expect(await claim(helper.client, "GH", "x")).toBe("bad_code");
    expect(await sql("SELECT 1 FROM app_private.device_codes WHERE business_id = $1 AND user_id = ANY($2)", [shop, [elsewhere.userId, guestId]])).toEqual([]);
    // In its own shop the guest claims as any member does.
    expect(await claim(guest, "GH", dev, guestShop)).toBe(true);

    // A member claiming code after code is stopped before it takes the shop's codes from the others.
    const held = Number((await sql<{ n: string }>("SELECT count(*) AS n FROM app_private.device_codes WHERE business_id = $1 AND user_id = $2", [shop, helper.userId]))[0].n);
    const free = ["J2", "J3", "J4", "J5", "J6", "J7", "J8", "J9", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "L2"];
    const answers = [];
    for (const code of free.slice(0, 17 - held)) answers.push(await claim(helper.client, code, randomUUID()));
    expect(answers.slice(0, -1).every((a) => a === true)).toBe(true);
    expect(answers.at(-1)).toBe("too_many_codes");
  });
});

describe("a new device of the shop", () => {
  it("takes another code before its first number when the numbers it pulls carry its own", async () => {
    const business = await newBusiness(owner.client, "Duka D");
    await joinAsHelper(owner.client, business, helper.client, "Juma");
    const till = await device(owner.client, owner.userId, business);
    await setMeta("device_code", "MN", till.db);
    await edit(till.db, "sales", sold(business, "INV-MN0001") as { id: string });
    expect((await syncDatabase(till.remote, business, till.db)).failed).toEqual([]);

    const phone = await device(helper.client, helper.userId, business);
    await setMeta("device_code", "MN", phone.db);
    expect((await syncDatabase(phone.remote, business, phone.db)).failed).toEqual([]);
    const code = await getMeta<string>("device_code", phone.db);
    expect(code).toMatch(/^[A-HJ-NP-Z2-9]{2}$/);
    expect(code).not.toBe("MN");
    expect(await sql("SELECT device FROM app_private.device_codes WHERE business_id = $1 AND code = $2", [business, code])).toEqual([{ device: (await getMeta<{ device: string }>("device_code_claim", phone.db))!.device }]);
  });

  it("takes another code when the backend answers that a device whose numbers it has not pulled holds it", async () => {
    const business = await newBusiness(owner.client, "Duka E");
    await joinAsHelper(owner.client, business, helper.client, "Juma");
    // The owner's till has claimed its code and numbered nothing yet.
    const till = await device(owner.client, owner.userId, business);
    await setMeta("device_code", "PQ", till.db);
    expect((await syncDatabase(till.remote, business, till.db)).failed).toEqual([]);
    expect(await getMeta("device_code_claim", till.db)).toMatchObject({ code: "PQ" });

    const phone = await device(helper.client, helper.userId, business);
    await setMeta("device_code", "PQ", phone.db);
    expect((await syncDatabase(phone.remote, business, phone.db)).failed).toEqual([]);
    expect(await getMeta("device_code", phone.db)).not.toBe("PQ");
    expect(await getMeta("device_code_claim", phone.db)).toMatchObject({ refused: ["PQ"], code: await getMeta("device_code", phone.db) });
  });
});
