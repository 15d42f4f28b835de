// Codes credit the person who brought someone else's shop. A partner or rep who owns a shop
// cannot claim their own code for it, helpers and anonymous sessions claim nothing for a shop
// they do not own, and a rep's sign-in only changes hands through a reset: a plain new invite
// link for a rep who has one, or a reset for a rep who has none, is refused and changes nothing.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
const tag = Date.now().toString(36).slice(-6).toUpperCase();
const PARTNER_CODE = `PC${tag}`;
const REP_CODE = `RC${tag}`;
let owner: Who;
let helperOff: Who;
let helperSome: Who;
let partner: Who;
let rep: Who;
let anonSession: SupabaseClient;
let admin: SupabaseClient;
let shop: string;
let partnerShop: string;
let repShop: string;
let anonShop: string;
let partnerId: string;
let repId: string;

const claimReferral = (who: SupabaseClient, business: string, code: string) => who.rpc("claim_referral", { p_business: business, p_code: code });
const claimRep = (who: SupabaseClient, business: string, code: string) => who.rpc("claim_rep_code", { p_business: business, p_code: code });
const credits = () =>
  sql("SELECT 'referral' AS kind, business_id FROM app_private.referrals WHERE business_id = ANY($1) UNION ALL SELECT 'rep', business_id FROM app_private.rep_signups WHERE business_id = ANY($1) ORDER BY 1, 2", [
    [shop, partnerShop, repShop, anonShop],
  ]);
const repRow = (id: string) => sql("SELECT user_id, status, invite_hash, invite_expires_at FROM app_private.reps WHERE id = $1", [id]);

async function joinAsHelper(name: string, can: Record<string, boolean>): Promise<Who> {
  const who = await signedIn(`codes-${name.toLowerCase()}`);
  const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
  expect((await who.client.rpc("accept_invite", { p_code: code, p_name: name })).error).toBeNull();
  const { data } = await owner.client.from("businesses").select("*").eq("id", shop);
  const settings = { ...data![0].settings, helpers: { ...data![0].settings?.helpers, [who.userId]: { name, can } } };
  expect((await owner.client.from("businesses").upsert([{ ...data![0], settings, updated_at: Date.now() }])).error).toBeNull();
  return who;
}

beforeAll(async () => {
  owner = await signedIn("codes-owner");
  shop = await newBusiness(owner.client, "Duka la Mama");
  helperOff = await joinAsHelper("Juma", { credit: false, prices: false, expenses: false, products: false });
  helperSome = await joinAsHelper("Amina", { prices: true, products: true });
  partner = await signedIn("codes-partner");
  rep = await signedIn("codes-rep");
  partnerShop = await newBusiness(partner.client, "Partner's own shop");
  repShop = await newBusiness(rep.client, "Rep's own shop");
  anonSession = anonClient();
  expect((await anonSession.auth.signInAnonymously()).error).toBeNull();
  anonShop = await newBusiness(anonSession, "Kibanda");
  partnerId = (await sql<{ id: string }>("INSERT INTO app_private.partners (user_id, name, code, status) VALUES ($1, 'Wanjiru TV', $2, 'active') RETURNING id", [partner.userId, PARTNER_CODE]))[0].id;
  const a = await signedIn("codes-admin");
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [a.userId, a.email]);
  admin = a.client;
  const made = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Otieno Rep", code: REP_CODE } });
  expect(made.error).toBeNull();
  repId = made.data.id;
  expect((await rep.client.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("claimed");
  // A rep's code credits shops once the rep may sell.
  expect((await admin.rpc("admin_rep_training_waive", { p_rep: repId, p_on: true })).error).toBeNull();
});

describe("own codes", () => {
  it("answers own_code to a partner or rep claiming their own code for their own shop, and credits nothing", async () => {
    expect((await claimReferral(partner.client, partnerShop, PARTNER_CODE.toLowerCase())).data).toBe("own_code");
    // The app asks for a shop's or partner's code first, then a rep's.
    expect((await claimReferral(rep.client, repShop, REP_CODE)).data).toBe("not_found");
    expect((await claimRep(rep.client, repShop, REP_CODE)).data).toBe("own_code");
    // A partner's or rep's code is no shop's: the other's code is claimed as it would be by anyone.
    expect(await credits()).toEqual([]);
  });

  it("refuses helpers, with every right off or some, a member of another shop, an anonymous session, a partner and a rep a claim for the owner's shop", async () => {
    const stranger = await signedIn("codes-stranger");
    await newBusiness(stranger.client, "Duka Jirani");
    for (const h of [helperOff, helperSome, stranger, { client: anonSession }, partner, rep]) {
      for (const call of [claimReferral(h.client, shop, PARTNER_CODE), claimRep(h.client, shop, REP_CODE)]) {
        expect((await call).error).toMatchObject({ code: "42501", message: "not_owner" });
      }
    }
    expect(await credits()).toEqual([]);
  });

  it("credits the partner and the rep for shops that are not theirs, an anonymous session's own shop included", async () => {
    expect((await claimReferral(owner.client, shop, PARTNER_CODE)).data).toBe("claimed");
    expect((await claimRep(anonSession, anonShop, REP_CODE)).data).toBe("claimed");
    expect((await claimReferral(partner.client, partnerShop, PARTNER_CODE)).data).toBe("own_code");
    expect(await credits()).toEqual([
      { kind: "referral", business_id: shop },
      { kind: "rep", business_id: anonShop },
    ]);
    expect((await sql("SELECT partner_id FROM app_private.referrals WHERE business_id = $1", [shop]))[0].partner_id).toBe(partnerId);
  });
});

describe("rep invite links", () => {
  it("refuse a plain new link for a rep with a sign-in and a reset for a rep without one, changing nothing", async () => {
    const fresh = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Nyokabi New", code: `NR${tag}` } });
    expect(fresh.error).toBeNull();
    const before = [await repRow(repId), await repRow(fresh.data.id)];
    const plain = await admin.rpc("admin_rep_invite", { p_rep: repId, p_reset: false });
    expect(plain.error?.message).toBe("rep_has_account");
    const reset = await admin.rpc("admin_rep_invite", { p_rep: fresh.data.id, p_reset: true });
    expect(reset.error?.message).toBe("rep_no_account");
    // Nobody off the admin team makes a link at all.
    for (const who of [owner.client, helperOff.client, helperSome.client, anonSession, partner.client, rep.client]) {
      expect((await who.rpc("admin_rep_invite", { p_rep: repId, p_reset: true })).error?.message).toBe("not_admin");
    }
    expect([await repRow(repId), await repRow(fresh.data.id)]).toEqual(before);
    expect((await rep.client.rpc("rep_home")).data).toMatchObject({ rep: { code: REP_CODE } });
  });

  it("make a new link for a rep without a sign-in, and a reset takes the rep from the old account", async () => {
    const fresh = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Chebet New", code: `CN${tag}` } });
    const again = await admin.rpc("admin_rep_invite", { p_rep: fresh.data.id, p_reset: false });
    expect(again.error).toBeNull();
    expect((await anonClient().rpc("rep_invite_check", { p_token: fresh.data.invite_token })).data).toBeNull();
    expect((await anonClient().rpc("rep_invite_check", { p_token: again.data.invite_token })).data).toMatchObject({ name: "Chebet New" });

    const second = await signedIn("codes-rep-new-phone");
    const reset = await admin.rpc("admin_rep_invite", { p_rep: repId, p_reset: true });
    expect(reset.error).toBeNull();
    expect((await repRow(repId))[0]).toMatchObject({ user_id: null, status: "invited" });
    expect((await rep.client.rpc("rep_home")).data).toBeNull();
    expect((await second.client.rpc("rep_claim_invite", { p_token: reset.data.invite_token })).data).toBe("claimed");
    expect((await repRow(repId))[0]).toMatchObject({ user_id: second.userId, invite_hash: null });
  });
});
