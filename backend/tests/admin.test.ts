// The admin team's functions check the caller's role themselves: anonymous callers, shop
// owners and helpers get nothing, and the admin list is unreadable to them.
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, env, newBusiness, signedIn, sql } from "./helpers";

let owner: { client: SupabaseClient; userId: string; email: string };
let stranger: { client: SupabaseClient; userId: string; email: string };
let support: { client: SupabaseClient; userId: string; email: string };
let biz: string;

async function makeAdmin(who: { userId: string; email: string }, role: "super_admin" | "support"): Promise<void> {
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, $3) ON CONFLICT (user_id) DO UPDATE SET role = $3", [who.userId, who.email, role]);
}

async function token(client: SupabaseClient): Promise<string> {
  return (await client.auth.getSession()).data.session!.access_token;
}

function track(p: Record<string, unknown>, bearer?: string, agent = "Mozilla/5.0 (Linux; Android 14; TECNO KI7) Chrome/120.0 Mobile Safari/537.36") {
  const headers: Record<string, string> = { apikey: env().anonKey, "content-type": "application/json", "user-agent": agent };
  if (bearer) headers.authorization = `Bearer ${bearer}`;
  return fetch(`${env().url}/rest/v1/rpc/track`, { method: "POST", headers, body: JSON.stringify({ p }) });
}

beforeAll(async () => {
  owner = await signedIn("admin-owner");
  stranger = await signedIn("admin-stranger");
  support = await signedIn("admin-support");
  biz = await newBusiness(owner.client, "Duka la Usage");
  await makeAdmin(support, "support");
});

describe("admin access", () => {
  it("refuses the admin functions and the admin list to everyone but admins", async () => {
    const anon = anonClient();
    for (const client of [owner.client, stranger.client]) {
      const r = await client.rpc("admin_business_usage", { p_business: biz });
      expect(r.error?.message).toBe("not_admin");
      expect((await client.rpc("admin_whoami")).data).toBeNull();
      const list = await client.from("platform_admins").select("*");
      expect(list.data ?? []).toEqual([]);
    }
    expect((await anon.rpc("admin_business_usage", { p_business: biz })).error).not.toBeNull();
    expect((await anon.from("platform_admins").select("*")).data ?? []).toEqual([]);

    expect((await support.client.rpc("admin_whoami")).data).toEqual({ user_id: support.userId, email: support.email, role: "support" });
    expect((await support.client.from("platform_admins").select("user_id")).data).toContainEqual({ user_id: support.userId });
  });
});

describe("business usage", () => {
  it("adds up the member's reports and leaves out reports a stranger sent in the business's name", async () => {
    const device = crypto.randomUUID();
    const session = crypto.randomUUID();
    const at = Date.now();
    const html = '<img src=x onerror="alert(1)">';
    const base = { device, session, surface: "app", business: biz, model: "KI7", installed: true, build: "2026-12-04 14:59", screen: "390x844" };
    expect(
      (await track({ ...base, seconds: 30, events: [{ k: "page", n: "/app", s: "app", t: at }, { k: "action", n: "save:sales", s: "app", t: at }], errors: [] }, await token(owner.client))).status,
    ).toBe(204);
    expect(
      (await track({ ...base, seconds: 15, events: [{ k: "page", n: "/app", s: "app", t: at }], errors: [{ m: `Error: ${html}`, st: "", r: "/sales/:id", k: "error", s: "app", t: at, o: true }] }, await token(owner.client))).status,
    ).toBe(204);
    // Sent by someone who is not a member: stored without the business.
    await track({ ...base, device: crypto.randomUUID(), session: crypto.randomUUID(), seconds: 600, events: [{ k: "page", n: "/stock", s: "app", t: at }], errors: [] }, await token(stranger.client));

    const { data, error } = await support.client.rpc("admin_business_usage", { p_business: biz });
    expect(error).toBeNull();
    expect(data).toMatchObject({
      seconds_7d: 45,
      seconds_30d: 45,
      sessions_30d: 1,
      days_active_30d: 1,
      screens: [{ name: "/app", views: 2 }],
      actions: [{ name: "save:sales", times: 1 }],
      errors_30d: 1,
      errors: [{ message: `Error: ${html}`, route: "/sales/:id", device_model: "KI7", os: "Android", browser: "Chrome", app_build: "2026-12-04 14:59" }],
      devices: [{ device_id: device, device_model: "KI7", device_type: "Phone", installed: true, email: owner.email, seconds_total: 45 }],
      sessions: [{ email: owner.email, seconds: 45, pages: 2, actions: 1, installed: true }],
    });
    expect(data.sign_ins.map((s: { email: string }) => s.email)).toContain(owner.email);
  });
});
