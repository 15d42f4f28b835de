// A partner's code: anyone may ask whose it is, only an active partner's counts, and a shop's
// owner claims it once for their own shop, crediting the partner once. Tried also as a member
// of another shop, an anonymous session and with a business id the caller does not own.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn, sql } from "./helpers";

const CODE = `WANJ${Date.now().toString(36).slice(-6).toUpperCase()}`;
const PAUSED = `PAUS${Date.now().toString(36).slice(-6).toUpperCase()}`;
let owner: SupabaseClient;
let stranger: SupabaseClient;
let shop: string;
let strangerShop: string;
let partnerId: string;

const claim = (who: SupabaseClient, business: string, code = CODE) => who.rpc("claim_referral", { p_business: business, p_code: code });
const credited = async () =>
  Number((await sql<{ n: string }>("SELECT count(*) AS n FROM app_private.referrals WHERE partner_id = $1", [partnerId]))[0].n);

beforeAll(async () => {
  owner = (await signedIn("partner-shop")).client;
  stranger = (await signedIn("partner-stranger")).client;
  shop = await newBusiness(owner, "Salon Wanjiru");
  strangerShop = await newBusiness(stranger, "Other shop");
  partnerId = (
    await sql<{ id: string }>(
      "INSERT INTO app_private.partners (name, code, status) VALUES ('Wanjiru TV', $1, 'active'), ('Resting', $2, 'paused') RETURNING id",
      [CODE, PAUSED],
    )
  )[0].id;
});

describe("partner codes", () => {
  it("tells anyone whose a code is, and nothing for a paused partner or an unknown code", async () => {
    const ask = async (code: string) => (await anonClient().rpc("check_referral_code", { p_code: code })).data;
    expect(await ask(CODE.toLowerCase())).toEqual({ kind: "partner", name: "Wanjiru TV" });
    expect(await ask(PAUSED)).toBeNull();
    expect(await ask("NOSUCH77")).toBeNull();
    const shopCode = (await owner.rpc("get_referral_code", { p_business: shop })).data.code;
    expect(await ask(shopCode)).toEqual({ kind: "shop", name: "" });
  });

  it("refuses a claim for a shop the caller does not own, and credits nothing", async () => {
    const anonSession = anonClient();
    expect((await anonSession.auth.signInAnonymously()).error).toBeNull();
    const cases: [SupabaseClient, string][] = [
      [stranger, shop],
      [anonSession, shop],
      [owner, "crafted-business-id"],
      [owner, strangerShop],
    ];
    for (const [who, business] of cases) {
      expect((await claim(who, business)).error).toMatchObject({ code: "42501" });
    }
    expect(await credited()).toBe(0);
  });

  it("claims once for the owner's shop and credits the partner once", async () => {
    expect((await claim(owner, shop, PAUSED)).data).toBe("not_found");
    const answers = [];
    for (let i = 0; i < 3; i++) answers.push((await claim(owner, shop, ` ${CODE.toLowerCase()} `)).data);
    expect(answers).toEqual(["claimed", "already_claimed", "already_claimed"]);
    expect(await credited()).toBe(1);
    expect((await owner.rpc("get_referral_code", { p_business: shop })).data.referred_by).toBe(CODE);
  });
});
