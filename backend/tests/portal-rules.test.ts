// Who the sales team's counting credits and what a partner may change, tried by the callers who
// would gain: a rep backing up a shop of their own, a shop's owner making an old shop look new,
// a rival inserting a shop with a year-old time, a paused rep, a rep who has left, an untrained
// rep's code and a rejected partner. None gains or changes anything; an active, trained rep and
// an active partner are served as before.
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn, sql } from "./helpers";

const tag = Date.now().toString(36).slice(-5).toUpperCase();
let support: SupabaseClient;
let owner: SupabaseClient;
let serial = 0;

type Rep = { client: SupabaseClient; id: string; userId: string };

/** A Kenyan mobile number no other test uses, in national form. */
const phone = () => `01${String(Date.now() * 10 + ++serial).slice(-8)}`;
const lead = (extra: Record<string, unknown>) => ({ id: randomUUID(), shop_name: `Duka ${tag}`, owner_name: "", phone: "", area: "", industry: "", stage: "new", lost_reason: "", notes: "", next_follow_up: null, ...extra });

async function newRep(name: string, trained = true): Promise<Rep> {
  const made = await support.rpc("admin_save_rep", { p_id: null, p: { name: `${name} ${tag}`, code: `${name.slice(0, 3).toUpperCase()}${tag}` } });
  expect(made.error).toBeNull();
  const { client, userId } = await signedIn(`credit-${name.toLowerCase()}`);
  expect((await client.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("claimed");
  if (trained) expect((await support.rpc("admin_rep_training_waive", { p_rep: made.data.id, p_on: true })).error).toBeNull();
  return { client, id: made.data.id, userId };
}

async function saveLead(rep: Rep, number: string): Promise<void> {
  expect((await rep.client.rpc("rep_save_lead", { p: lead({ phone: number }) })).error).toBeNull();
}

/** A shop that backs up with the number as its owner's WhatsApp. */
async function shopWith(client: SupabaseClient, number: string, created = Date.now()): Promise<string> {
  const id = randomUUID();
  const { error } = await client.from("businesses").upsert([{ id, name: `Shop ${tag}`, created_at: created, updated_at: Date.now(), deleted_at: null, settings: { owner: { whatsapp: number } } }]);
  expect(error).toBeNull();
  return id;
}

const creditOf = async (business: string) => (await sql<{ rep_id: string; how: string }>("SELECT rep_id, how FROM app_private.rep_signups WHERE business_id = $1", [business]))[0] ?? null;
const setStatus = async (rep: Rep, name: string, status: string) => expect((await support.rpc("admin_save_rep", { p_id: rep.id, p: { name: `${name} ${tag}`, status } })).error).toBeNull();

beforeAll(async () => {
  const a = await signedIn("credit-support");
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [a.userId, a.email]);
  support = a.client;
  owner = (await signedIn("credit-owner")).client;
});

describe("a rep credited by phone", () => {
  it("is not credited for a shop of their own account, and is for another owner's shop with the same kind of number", async () => {
    const rep = await newRep("Otieno");
    const own = phone();
    await saveLead(rep, own);
    const mine = await shopWith(rep.client, own);
    expect(await creditOf(mine)).toBeNull();
    await rep.client.rpc("rep_home");
    expect(await creditOf(mine)).toBeNull();
    expect((await rep.client.rpc("rep_home")).data.totals.signups).toBe(0);

    const theirs = phone();
    await saveLead(rep, theirs);
    const shop = await shopWith(owner, theirs);
    expect(await creditOf(shop)).toEqual({ rep_id: rep.id, how: "phone" });
  });

  it("is not credited when an owner makes an old shop look new: the backend keeps the shop's first time", async () => {
    const rep = await newRep("Wafula");
    const weeksAgo = Date.now() - 90 * 86_400_000;
    const old = await newBusiness(owner, "Old shop");
    await sql("UPDATE public.businesses SET created_at = $2 WHERE id = $1", [old, weeksAgo]);
    const number = phone();
    await saveLead(rep, number);
    // The owner moves the shop's time to now and gives it the number the rep saved.
    expect((await owner.from("businesses").upsert([{ id: old, name: "Old shop", created_at: Date.now(), updated_at: Date.now() + 1000, deleted_at: null, settings: { owner: { whatsapp: number } } }])).error).toBeNull();
    expect(await sql("SELECT created_at::text AS at FROM public.businesses WHERE id = $1", [old])).toEqual([{ at: String(weeksAgo) }]);
    expect(await creditOf(old)).toBeNull();
    const home = (await rep.client.rpc("rep_home")).data;
    expect(home.leads[0]).toMatchObject({ verified: false, already_shop: true });
    expect(home.month.signups).toBe(0);
    // A shop that says it began in the future began when the backend first saw it.
    const ahead = await shopWith(owner, phone(), Date.now() + 30 * 86_400_000);
    expect(Number((await sql<{ at: string }>("SELECT created_at::text AS at FROM public.businesses WHERE id = $1", [ahead]))[0].at)).toBeLessThanOrEqual(Date.now());
  });

  it("keeps the sign-up when a rival or an anonymous session inserts a shop with the number and a year-old time: a shop joins when the backend stores it", async () => {
    const rep = await newRep("Achieng");
    const yearAgo = Date.now() - 365 * 86_400_000;
    const guest = anonClient();
    expect((await guest.auth.signInAnonymously()).error).toBeNull();
    for (const rival of [(await signedIn("credit-rival")).client, guest]) {
      const number = phone();
      await saveLead(rep, number);
      const before = Date.now();
      const shop = await shopWith(rival, number, yearAgo);
      expect(Number((await sql<{ at: string }>("SELECT created_at::text AS at FROM public.businesses WHERE id = $1", [shop]))[0].at)).toBeGreaterThanOrEqual(before);
      // The number is no shop's that joined before the rep saved it: the lead is counted, not marked.
      expect(await creditOf(shop)).toEqual({ rep_id: rep.id, how: "phone" });
    }
    const home = (await rep.client.rpc("rep_home")).data;
    expect(home.leads.map((l: { already_shop: boolean; verified: boolean }) => [l.already_shop, l.verified])).toEqual([[false, true], [false, true]]);
  });

  it("is not credited while paused; a rep who has left holds no number against the active rep who saved it later", async () => {
    const paused = await newRep("Njeri");
    const number = phone();
    await saveLead(paused, number);
    await setStatus(paused, "Njeri", "paused");
    const shop = await shopWith(owner, number);
    expect(await creditOf(shop)).toBeNull();
    await paused.client.rpc("rep_home");
    expect(await creditOf(shop)).toBeNull();

    const gone = await newRep("Kamau");
    const active = await newRep("Chebet");
    const shared = phone();
    await saveLead(gone, shared);
    await saveLead(active, shared);
    await setStatus(gone, "Kamau", "left");
    const joined = await shopWith(owner, shared);
    expect(await creditOf(joined)).toEqual({ rep_id: active.id, how: "phone" });

    // While both are active, the one who saved the number first gets the shop.
    const first = await newRep("Akinyi");
    const second = await newRep("Mutua");
    const both = phone();
    await saveLead(first, both);
    await saveLead(second, both);
    expect(await creditOf(await shopWith(owner, both))).toEqual({ rep_id: first.id, how: "phone" });
  });
});

describe("a rep's code", () => {
  it("credits no shop until the rep has passed training or been unlocked, as the portal hides it until then", async () => {
    const rep = await newRep("Wanjiku", false);
    const code = `WAN${tag}`;
    const shop = await newBusiness(owner, "Duka la Code");
    expect((await anonClient().rpc("check_rep_code", { p_code: code })).data).toBeNull();
    expect((await owner.rpc("claim_rep_code", { p_business: shop, p_code: code })).data).toBe("not_found");
    expect(await creditOf(shop)).toBeNull();
    expect((await support.rpc("admin_rep_training_waive", { p_rep: rep.id, p_on: true })).error).toBeNull();
    expect((await anonClient().rpc("check_rep_code", { p_code: code })).data).toEqual({ kind: "rep", name: `Wanjiku ${tag}` });
    expect((await owner.rpc("claim_rep_code", { p_business: shop, p_code: code })).data).toBe("claimed");
    expect(await creditOf(shop)).toEqual({ rep_id: rep.id, how: "code" });
  });
});

describe("a partner's payout number", () => {
  it("cannot be changed by a partner who was not approved; an active or paused one changes it", async () => {
    const row = async (userId: string) => (await sql<{ phone: string }>("SELECT phone FROM app_private.partners WHERE user_id = $1", [userId]))[0].phone;
    for (const [status, answer] of [["rejected", "partner_rejected"], ["active", "saved"], ["paused", "saved"]] as const) {
      const who = await signedIn(`credit-partner-${status}`);
      await sql("INSERT INTO app_private.partners (user_id, name, phone, code, status) VALUES ($1, 'Mwangi TV', '254712000001', $2, $3)", [who.userId, `P${status.slice(0, 3).toUpperCase()}${tag}`, status]);
      expect({ status, answer: (await who.client.rpc("partner_set_phone", { p_phone: "0733 000 999" })).data }).toEqual({ status, answer });
      expect({ status, phone: await row(who.userId) }).toEqual({ status, phone: answer === "saved" ? "254733000999" : "254712000001" });
    }
  });
});
