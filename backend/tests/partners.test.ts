// The partner programme as its callers meet it: an account applies, sees only its own standing
// and never the console's note; the console reviews. Tried as an anonymous caller, an anonymous
// session, a shop owner, another partner and a Support admin where only a Super Admin may act.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string; email: string };
let partner: Who;
let other: Who;
let owner: Who;
let support: Who;
let boss: Who;
let shop: string;
const tag = Date.now().toString(36).slice(-5).toUpperCase();
const CODE = `AMANI${tag}`;

const apply = (c: SupabaseClient, over: Partial<Record<string, string>> = {}) =>
  c.rpc("partner_apply", { p_name: " Amani Beauty ", p_phone: "0712 345 678", p_code: CODE.toLowerCase(), p_channel: "TikTok 12k", p_audience: "Salon owners", ...over });
const makeAdmin = (w: Who, role: string) =>
  sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, $3) ON CONFLICT (user_id) DO UPDATE SET role = $3", [w.userId, w.email, role]);
const partnerRow = async () => (await sql<{ id: string; status: string; admin_note: string }>("SELECT id, status, admin_note FROM app_private.partners WHERE user_id = $1", [partner.userId]))[0];

beforeAll(async () => {
  [partner, other, owner, support, boss] = await Promise.all(["pt-partner", "pt-other", "pt-owner", "pt-support", "pt-boss"].map((t) => signedIn(t)));
  shop = await newBusiness(owner.client, "Duka la Amani");
  await makeAdmin(support, "support");
  await makeAdmin(boss, "super_admin");
});

describe("partner applications", () => {
  it("refuses callers without an e-mail account", async () => {
    expect((await apply(anonClient())).error).not.toBeNull();
    const session = anonClient();
    await session.auth.signInAnonymously();
    expect((await apply(session)).error).toMatchObject({ code: "42501" });
    expect((await session.rpc("partner_me")).error).toMatchObject({ code: "42501" });
  });

  it("checks the fields, applies, and keeps the code unusable until approved", async () => {
    const cases: [Partial<Record<string, string>>, string][] = [
      [{ p_name: " x " }, "bad_name"],
      [{ p_phone: "25471234567" }, "bad_phone"],
      [{ p_phone: "0812345678" }, "bad_phone"],
      [{ p_code: "A-B-C" }, "bad_code"],
    ];
    for (const [over, answer] of cases) expect((await apply(partner.client, over)).data).toBe(answer);
    expect((await partner.client.rpc("partner_me")).data).toBeNull();
    expect((await apply(partner.client)).data).toBe("applied");
    expect((await partner.client.rpc("partner_me")).data).toEqual({
      name: "Amani Beauty", phone: "254712345678", code: CODE, channel: "TikTok 12k", audience: "Salon owners", status: "pending", signups: 0, shops: [],
    });
    expect((await anonClient().rpc("check_referral_code", { p_code: CODE })).data).toBeNull();
    expect((await owner.client.rpc("claim_referral", { p_business: shop, p_code: CODE })).data).toBe("not_found");
  });

  it("keeps codes unique across partners, shops and sales reps", async () => {
    expect((await apply(other.client, { p_code: CODE })).data).toBe("code_taken");
    const shopCode = (await owner.client.rpc("get_referral_code", { p_business: shop })).data.code;
    expect((await apply(other.client, { p_code: shopCode })).data).toBe("code_taken");
    const repCode = `REP${tag}`;
    const rep = await boss.client.rpc("admin_save_rep", { p_id: null, p: { name: "Chebet", code: repCode } });
    expect(rep.error).toBeNull();
    expect((await apply(other.client, { p_code: repCode })).data).toBe("code_taken");
    for (const taken of [CODE, shopCode]) {
      expect((await boss.client.rpc("admin_save_rep", { p_id: null, p: { name: "Baraka", code: taken } })).error?.message).toBe("code_taken");
      expect((await boss.client.rpc("admin_save_rep", { p_id: rep.data.id, p: { name: "Chebet", code: taken } })).error?.message).toBe("code_taken");
    }
    // A pending partner may change its own application, its own code included.
    expect((await apply(partner.client, { p_channel: "Instagram" })).data).toBe("applied");
  });
});

describe("the console's review", () => {
  it("is refused to everyone but admins, and saving to everyone but a Super Admin", async () => {
    const { id } = await partnerRow();
    for (const c of [partner.client, owner.client, anonClient()]) {
      expect((await c.rpc("admin_referral_overview")).error).not.toBeNull();
      expect((await c.rpc("admin_list_referrals", { p_limit: 10 })).error).not.toBeNull();
      expect((await c.rpc("admin_save_partner", { p_id: id, p: { status: "active", code: CODE } })).error).not.toBeNull();
    }
    expect((await support.client.rpc("admin_save_partner", { p_id: id, p: { status: "active", code: CODE } })).error?.message).toBe("role_not_allowed");
    expect((await partnerRow()).status).toBe("pending");
    const overview = (await support.client.rpc("admin_referral_overview")).data;
    expect(overview.partners).toContainEqual(expect.objectContaining({ id, email: partner.email, status: "pending", code: CODE, signups: 0 }));
  });

  it("approves with a private note the partner never sees, and refuses bad changes", async () => {
    const { id } = await partnerRow();
    const save = (p: Record<string, unknown>, pid = id) => boss.client.rpc("admin_save_partner", { p_id: pid, p });
    expect((await save({ status: "active", code: CODE }, crypto.randomUUID())).error?.message).toBe("partner_not_found");
    expect((await save({ status: "gone", code: CODE })).error?.message).toBe("bad_status");
    expect((await save({ status: "active", code: "AB" })).error?.message).toBe("bad_code");
    const shopCode = (await owner.client.rpc("get_referral_code", { p_business: shop })).data.code;
    expect((await save({ status: "active", code: shopCode })).error?.message).toBe("code_taken");
    expect((await save({ status: "active", code: CODE.toLowerCase(), admin_note: "Pays on Fridays" })).error).toBeNull();
    expect((await save({ status: "pending", code: CODE })).error?.message).toBe("bad_status");
    expect(await partnerRow()).toMatchObject({ status: "active", admin_note: "Pays on Fridays" });

    const me = (await partner.client.rpc("partner_me")).data;
    expect(me.status).toBe("active");
    expect(JSON.stringify(me)).not.toContain("Fridays");
    expect((await apply(partner.client, { p_code: "HIJACK99" })).data).toBe("already_partner");
    expect((await anonClient().rpc("check_referral_code", { p_code: CODE })).data).toEqual({ kind: "partner", name: "Amani Beauty" });
  });

  it("counts the shops the code brought, numbered and without their names", async () => {
    expect((await owner.client.rpc("claim_referral", { p_business: shop, p_code: CODE })).data).toBe("claimed");
    const me = (await partner.client.rpc("partner_me")).data;
    expect(me.signups).toBe(1);
    expect(me.shops).toEqual([{ n: 1, claimed_at: expect.any(String) }]);
    expect(JSON.stringify(me)).not.toContain("Duka la Amani");
    expect((await other.client.rpc("partner_me")).data).toBeNull();
    const list = (await support.client.rpc("admin_list_referrals", { p_limit: 100 })).data;
    expect(list).toContainEqual(expect.objectContaining({ business_id: shop, kind: "partner", partner_name: "Amani Beauty", code: CODE }));
  });

  it("lets a partner change only its own payout number", async () => {
    expect((await partner.client.rpc("partner_set_phone", { p_phone: "12345" })).data).toBe("bad_phone");
    expect((await partner.client.rpc("partner_set_phone", { p_phone: "0110 000 111" })).data).toBe("saved");
    expect((await other.client.rpc("partner_set_phone", { p_phone: "0722000111" })).data).toBe("partner_not_found");
    expect((await partner.client.rpc("partner_me")).data.phone).toBe("254110000111");
  });
});
