// A member's name is their own in the shop: cash-ups and the drawer's expectations follow the
// name a row was written under. Nobody joins under a name someone of the shop goes by, helpers
// who did before keep theirs with a number after it, and a phone a helper signs in to writes
// under the helper's own name, whoever used it before.
import "fake-indexeddb/auto";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { linkMembership } from "../../web/data/account/membership";
import { currentDb, getMeta, setMeta } from "../../web/data/db";
import { getSupabase, resetSupabaseForTests } from "../../web/data/remote/client";
import { resetDataForTests } from "../../web/data/testing/reset";
import { env, joinAsHelper, newBusiness, record, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string; email: string };
let owner: Who;
let shop: string;

beforeAll(async () => {
  owner = await signedIn("names-owner");
  shop = await newBusiness(owner.client, "Duka la Majina");
  const settings = { owner: { name: "Mama Wanjiru" }, set_up_by: { role: "helper", name: "Otieno" } };
  expect((await owner.client.from("businesses").upsert([{ id: shop, name: "Duka la Majina", created_at: 1, updated_at: Date.now(), deleted_at: null, settings }])).error).toBeNull();
  await joinAsHelper(owner.client, shop, (await signedIn("names-juma")).client, "Juma");
});

afterAll(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe("joining a shop", () => {
  it("is refused under a name someone of the shop goes by, or under none", async () => {
    const cases: [string, string | null][] = [
      ["  mama WANJIRU ", "name_taken"],
      ["Otieno", "name_taken"],
      ["juma", "name_taken"],
      ["   ", "name_required"],
      ["Akinyi", null],
    ];
    for (const [name, refusal] of cases) {
      const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
      const { error } = await (await signedIn("names-new")).client.rpc("accept_invite", { p_code: code, p_name: name });
      expect({ name, refusal: error?.message ?? null }).toEqual({ name, refusal });
      // A refused join leaves the code to be used.
      if (refusal) expect((await sql("SELECT used_at FROM app_private.invites WHERE code = $1", [code]))[0]).toEqual({ used_at: null });
    }
  });

  it("gives a helper who joined before under the owner's name, or another's, a name of their own", async () => {
    const [first, second] = [await signedIn("names-old-1"), await signedIn("names-old-2")];
    await sql("INSERT INTO public.members (business_id, user_id, role, display_name, created_at) VALUES ($1, $2, 'helper', 'Mama Wanjiru', now()), ($1, $3, 'helper', 'mama wanjiru', now() + interval '1 second')",
      [shop, first.userId, second.userId]);
    expect(await sql("SELECT app_private.part_clashing_names() AS n")).toEqual([{ n: 2 }]);
    const names = await sql<{ display_name: string }>("SELECT display_name FROM public.members WHERE business_id = $1 AND user_id IN ($2, $3) ORDER BY created_at", [shop, first.userId, second.userId]);
    expect(names.map((n) => n.display_name)).toEqual(["Mama Wanjiru 2", "mama wanjiru 3"]);
    // What the helper counts from now on is under that name.
    const count = record(shop, { day: 0, person: "Mama Wanjiru", opening_float: 0, counted_cash: 1, counted_mpesa: null, note: "", closed_at: Date.now(), created_by: "Mama Wanjiru" });
    expect((await first.client.from("cash_ups").upsert([count])).error?.message).toBe("owner_only");
    expect((await first.client.from("cash_ups").upsert([{ ...count, person: "Mama Wanjiru 2" }])).error).toBeNull();
  });
});

describe("a phone a helper signs in to", () => {
  it("writes under the helper's own name, not under the name of whoever used it before", async () => {
    vi.stubEnv("VITE_SUPABASE_URL", env().url);
    vi.stubEnv("VITE_SUPABASE_PUBLISHABLE_KEY", env().anonKey);
    vi.stubGlobal("WebSocket", class {});
    await resetDataForTests();
    resetSupabaseForTests();
    // The owner's phone, handed to a helper who signs in on it.
    await setMeta("business_id", shop);
    await setMeta("role", "owner");
    await setMeta("user_name", "Mama Wanjiru");
    const helper = await signedIn("names-phone");
    await joinAsHelper(owner.client, shop, helper.client, "Baraka");
    const client = await getSupabase();
    expect((await client.auth.signInWithPassword({ email: helper.email, password: "pass-word-123" })).error).toBeNull();
    expect(await linkMembership()).toEqual({ kind: "linked", role: "helper" });
    expect([await getMeta("role"), await getMeta("user_name")]).toEqual(["helper", "Baraka"]);
    expect(await currentDb().outbox.count()).toBe(0);
  });
});
