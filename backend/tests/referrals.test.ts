// A shop claims the code of the shop that invited it, once, and only its owner may; tried also
// as its helper, a member of another shop, an anonymous session and a caller without a session.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn } from "./helpers";

type Who = { client: SupabaseClient; userId: string };
let inviter: Who;
let owner: Who;
let helper: Who;
let shop: string;
let inviterShop: string;
let inviterCode: string;

const claim = (who: SupabaseClient, code: string, business = shop) => who.rpc("claim_referral", { p_business: business, p_code: code });

beforeAll(async () => {
  inviter = await signedIn("ref-inviter");
  owner = await signedIn("ref-owner");
  helper = await signedIn("ref-helper");
  inviterShop = await newBusiness(inviter.client, "Inviting shop");
  shop = await newBusiness(owner.client, "New shop");
  inviterCode = (await inviter.client.rpc("get_referral_code", { p_business: inviterShop })).data.code;
  const { data: invite } = await owner.client.rpc("create_invite", { p_business: shop });
  expect((await helper.client.rpc("accept_invite", { p_code: invite, p_name: "Juma" })).error).toBeNull();
});

describe("claim_referral", () => {
  it("refuses everyone but the shop's owner, and changes nothing for them", async () => {
    const anonSession = anonClient();
    expect((await anonSession.auth.signInAnonymously()).error).toBeNull();
    for (const who of [helper.client, inviter.client, anonSession, anonClient()]) {
      expect((await claim(who, inviterCode)).error).toMatchObject({ code: "42501" });
    }
    expect((await owner.client.rpc("get_referral_code", { p_business: shop })).data.referred_by).toBeNull();
  });

  it("answers not_found, own_code, claimed once, then already_claimed", async () => {
    const ownCode = (await owner.client.rpc("get_referral_code", { p_business: shop })).data.code;
    const answers = [];
    for (const code of ["NOSUCH7", ownCode.toLowerCase(), ` ${inviterCode.slice(0, 3)}-${inviterCode.slice(3).toLowerCase()} `, inviterCode]) {
      const { data, error } = await claim(owner.client, code);
      expect(error).toBeNull();
      answers.push(data);
    }
    expect(answers).toEqual(["not_found", "own_code", "claimed", "already_claimed"]);
    expect((await owner.client.rpc("get_referral_code", { p_business: shop })).data.referred_by).toBe(inviterCode);
    expect((await inviter.client.rpc("get_referral_code", { p_business: inviterShop })).data.invited).toBe(1);
  });
});
