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

const ADMIN_CALLS: [string, Record<string, unknown>][] = [
  ["admin_list_businesses", { p_search: "", p_filter: "all", p_limit: 25, p_offset: 0 }],
  ["admin_get_business", { p_business: "x" }],
  ["admin_business_usage", { p_business: "x" }],
  ["admin_set_business_test", { p_business: "x", p_test: true }],
  ["admin_set_business_note", { p_business: "x", p_note: "n" }],
  ["admin_set_business_feature", { p_business: "x", p_key: "layaway", p_enabled: true, p_note: "" }],
  ["admin_set_suspended", { p_business: "x", p_suspended: true, p_reason: "" }],
  ["admin_delete_business", { p_business: "x", p_confirm_name: "x" }],
  ["admin_list_users", { p_search: "", p_limit: 25, p_offset: 0 }],
  ["admin_user_detail", { p_user: crypto.randomUUID() }],
  ["admin_reset_link", { p_user: crypto.randomUUID() }],
  ["admin_confirm_email", { p_user: crypto.randomUUID() }],
  ["admin_view_copy", { p_user: crypto.randomUUID(), p_business: null }],
];

function callFunction(name: string, body: unknown, bearer?: string) {
  const headers: Record<string, string> = { apikey: env().anonKey, "content-type": "application/json" };
  if (bearer) headers.authorization = `Bearer ${bearer}`;
  return fetch(`${env().url}/functions/v1/${name}`, { method: "POST", headers, body: JSON.stringify(body) });
}

describe("admin functions", () => {
  let superAdmin: { client: SupabaseClient; userId: string; email: string };
  beforeAll(async () => {
    superAdmin = await signedIn("admin-super");
    await makeAdmin(superAdmin, "super_admin");
  });

  it("answer not_admin to a shop owner, a stranger and an anonymous session; the audit log stays unreadable", async () => {
    const guest = anonClient();
    await guest.auth.signInAnonymously();
    for (const client of [owner.client, stranger.client, guest]) {
      for (const [name, args] of ADMIN_CALLS) expect((await client.rpc(name, args)).error?.message, name).toBe("not_admin");
      for (const fn of ["admin-auth", "admin-view"]) {
        const res = await callFunction(fn, { action: "reset_link", user_id: owner.userId }, await token(client));
        expect([res.status, (await res.json()).error], fn).toEqual([403, "not_admin"]);
      }
      expect((await client.from("admin_audit_log").select("*")).data ?? []).toEqual([]);
    }
  });

  it("keep Super Admin actions from Support: suspending, deleting, viewing, and an admin's sign-in", async () => {
    expect((await support.client.rpc("admin_set_suspended", { p_business: biz, p_suspended: true, p_reason: "x" })).error?.message).toBe("role_not_allowed");
    expect((await support.client.rpc("admin_delete_business", { p_business: biz, p_confirm_name: "Duka la Usage" })).error?.message).toBe("role_not_allowed");
    const view = await callFunction("admin-view", { user_id: owner.userId }, await token(support.client));
    expect([view.status, (await view.json()).error]).toEqual([403, "role_not_allowed"]);
    const adminReset = await callFunction("admin-auth", { action: "reset_link", user_id: superAdmin.userId }, await token(support.client));
    expect([adminReset.status, (await adminReset.json()).error]).toEqual([403, "role_not_allowed"]);

    // Support may help a shop owner; the link signs the owner in once, for a new password.
    const reset = await callFunction("admin-auth", { action: "reset_link", user_id: owner.userId }, await token(support.client));
    const { token_hash } = await reset.json();
    expect(token_hash).toMatch(/^[A-Za-z0-9_-]{20,200}$/);
    const fresh = anonClient();
    expect((await fresh.auth.verifyOtp({ token_hash, type: "recovery" })).data.user?.id).toBe(owner.userId);
    expect((await anonClient().auth.verifyOtp({ token_hash, type: "recovery" })).error).not.toBeNull();
    // A Super Admin may help another admin.
    expect((await callFunction("admin-auth", { action: "reset_link", user_id: support.userId }, await token(superAdmin.client))).status).toBe(200);
    // An action named like a property every object has is no action at all.
    for (const action of ["constructor", "toString", "__proto__"]) {
      const odd = await callFunction("admin-auth", { action, user_id: owner.userId }, await token(superAdmin.client));
      expect([odd.status, (await odd.json()).error], action).toEqual([400, "bad_request"]);
    }
    const log = await support.client.from("admin_audit_log").select("action, target").eq("action", "account.reset_link");
    expect(log.data).toEqual(expect.arrayContaining([{ action: "account.reset_link", target: owner.userId }]));
  });

  it("copy a member's business for a Super Admin's view, and refuse a business the user is not part of", async () => {
    const sale = { id: crypto.randomUUID(), business_id: biz, created_at: 1, updated_at: 1, deleted_at: null, number: "INV-AA0001", kind: "sale", status: "open", total: 250, items: [] };
    expect((await owner.client.from("sales").upsert([sale])).error).toBeNull();
    const res = await callFunction("admin-view", { user_id: owner.userId, business_id: biz }, await token(superAdmin.client));
    expect(res.status).toBe(200);
    const copy = await res.json();
    expect(copy).toMatchObject({ user: { id: owner.userId, email: owner.email }, role: "owner", business: { id: biz, name: "Duka la Usage" }, truncated: false });
    expect(copy.tables.sales.map((s: { id: string }) => s.id)).toEqual([sale.id]);
    expect(copy.tables.sales[0].server_updated_at).toBeUndefined();
    const other = await newBusiness(stranger.client, "Not theirs");
    const refused = await callFunction("admin-view", { user_id: owner.userId, business_id: other }, await token(superAdmin.client));
    expect((await refused.json()).error).toBe("not_a_member");
  });

  it("delete a business only when the typed name matches, and keep it from coming back", async () => {
    const doomed = await newBusiness(stranger.client, "Duka Dogo");
    const del = (name: string) => superAdmin.client.rpc("admin_delete_business", { p_business: doomed, p_confirm_name: name });
    expect((await del("Duka Kubwa")).error?.message).toBe("name_mismatch");
    expect((await del("  duka DOGO ")).error).toBeNull();
    expect(await sql("SELECT 1 FROM public.businesses WHERE id = $1", [doomed])).toEqual([]);
    const again = await stranger.client.from("businesses").upsert([{ id: doomed, name: "Duka Dogo", created_at: 1, updated_at: 2, deleted_at: null, settings: {} }]);
    expect(again.error?.message).toBe("business_deleted");
  });
});

describe("the business list and page", () => {
  it("count only real sales and their value: no quote, opening balance, cancelled or deleted sale, nor a gift card sold", async () => {
    const shop = await newBusiness(owner.client, "Duka la Hesabu");
    const sale = (number: string, extra: Record<string, unknown>) => ({ id: crypto.randomUUID(), business_id: shop, created_at: 1, updated_at: 1, deleted_at: null, number, kind: "sale", status: "open", total: 100, items: [], ...extra });
    const rows = [
      sale("INV-HS0001", { total: 300 }),
      sale("INV-HS0002", { total: 550, status: "void" }),
      sale("INV-HS0003", { total: 40, deleted_at: 2 }),
      sale("QUO-HS0001", { kind: "quote", total: 900 }),
      sale("OB-HS0001", { kind: "opening", total: 1200 }),
      sale("INV-HS0004", { total: 10_000, items: [{ product_id: null, name: "Gift card HS7K2M9Q", unit: "", factor: 1, qty: 1, price: 10_000, line_total: 10_000 }] }),
    ];
    expect((await owner.client.from("sales").upsert(rows)).error).toBeNull();
    const list = (await support.client.rpc("admin_list_businesses", { p_search: "Duka la Hesabu", p_filter: "all", p_limit: 25, p_offset: 0 })).data as { rows: { id: string; sales: number }[] };
    expect(list.rows.find((r) => r.id === shop)?.sales).toBe(1);
    const page = (await support.client.rpc("admin_get_business", { p_business: shop })).data as { overview: { sales: number; sales_value: number; quotes: number } };
    expect(page.overview).toMatchObject({ sales: 1, sales_value: 300, quotes: 1 });
  });

  it("give a feature row, by its name, for every feature key of the app", async () => {
    const { featureKeys } = await import("../../web/data/remote-config");
    const page = (await support.client.rpc("admin_get_business", { p_business: biz })).data as { features: { key: string; name: string; override: boolean | null; plan_default: boolean }[] };
    const byKey = new Map(page.features.map((f) => [f.key, f]));
    expect(featureKeys.filter((k) => !byKey.has(k))).toEqual([]);
    expect(featureKeys.filter((k) => byKey.get(k)?.name === k)).toEqual([]);
    expect(byKey.get("etims")).toEqual({ key: "etims", name: "KRA eTIMS", override: null, plan_default: true });
  });
});
