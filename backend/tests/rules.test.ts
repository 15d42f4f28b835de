// Row-level rules and the RPC functions' own checks: a member of one business can neither
// read nor write another's rows, through tables or RPC; anonymous calls reach only the
// anonymous functions; invites make helpers; the owner removes helpers.
import { describe, expect, it, beforeAll } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { receiptToken } from "../../web/data/receipt-token";
import { anonClient, env, newBusiness, record, signedIn, sql } from "./helpers";

let a: { client: SupabaseClient; userId: string };
let b: { client: SupabaseClient; userId: string };
let bizA: string;
let bizB: string;
let customerB: Record<string, unknown>;

beforeAll(async () => {
  a = await signedIn("owner-a");
  b = await signedIn("owner-b");
  bizA = await newBusiness(a.client, "Shop A");
  bizB = await newBusiness(b.client, "Shop B");
  customerB = record(bizB, { name: "B's customer", updated_at: 1000 });
  expect((await b.client.from("customers").upsert([customerB])).error).toBeNull();
});

describe("tables", () => {
  it("shows a member nothing of another business", async () => {
    const reads = [
      a.client.from("customers").select("*").eq("business_id", bizB),
      a.client.from("customers").select("*").eq("id", customerB.id as string),
      a.client.from("businesses").select("*").eq("id", bizB),
      a.client.from("members").select("*").eq("business_id", bizB),
      a.client.from("customers").select("*").or(`business_id.eq.${bizB},id.eq.${customerB.id}`),
    ];
    for (const r of await Promise.all(reads)) {
      expect(r.error).toBeNull();
      expect(r.data).toEqual([]);
    }
  });

  it("refuses every way of writing another business's rows", async () => {
    const attempts: [string, () => PromiseLike<{ error: unknown }>][] = [
      ["insert into B", () => a.client.from("customers").upsert([record(bizB, { name: "intruder" })])],
      ["B's row by its id", () => a.client.from("customers").upsert([{ ...customerB, name: "stolen", updated_at: 9e12 }])],
      ["B's row by its id, upsert on id", () => a.client.from("customers").upsert([{ ...customerB, name: "stolen", updated_at: 9e12 }], { onConflict: "id" })],
      ["take over B's business row", () => a.client.from("businesses").upsert([{ id: bizB, name: "mine now", updated_at: 9e12 }])],
    ];
    for (const [what, attempt] of attempts) {
      const { error } = await attempt();
      expect(error, what).toMatchObject({ code: "42501" });
    }
    // The same id in A's business is A's own record and leaves B's alone.
    expect((await a.client.from("customers").upsert([{ ...customerB, business_id: bizA, name: "A's copy", updated_at: 9e12 }])).error).toBeNull();
    expect((await a.client.from("customers").select("business_id, name").eq("id", customerB.id as string)).data).toEqual([{ business_id: bizA, name: "A's copy" }]);
    expect((await b.client.from("customers").select("business_id, name").eq("id", customerB.id as string)).data).toEqual([{ business_id: bizB, name: "B's customer" }]);
    // Updates and deletes by filter simply find nothing to change.
    await a.client.from("customers").update({ name: "patched" }).eq("id", customerB.id as string);
    await a.client.from("members").delete().eq("business_id", bizB);
    const [row] = await sql<{ name: string; business_id: string }>("SELECT name, business_id FROM customers WHERE id = $1 AND business_id = $2", [customerB.id, bizB]);
    expect(row).toEqual({ name: "B's customer", business_id: bizB });
    const [{ n }] = await sql<{ n: string }>("SELECT count(*) AS n FROM members WHERE business_id = $1", [bizB]);
    expect(Number(n)).toBe(1);
  });

  it("moving a row into a business one is not a member of is refused", async () => {
    const mine = record(bizA, { name: "mine" });
    await a.client.from("customers").upsert([mine]);
    const { error } = await a.client.from("customers").upsert([{ ...mine, business_id: bizB, updated_at: Date.now() + 10 }]);
    expect(error).toMatchObject({ code: "42501" });
  });

  it("gives an anonymous caller no table at all", async () => {
    const anon = anonClient();
    const { data, error } = await anon.from("customers").select("*");
    expect(data).toBeNull();
    expect(error).toMatchObject({ code: "42501" });
    const w = await anon.from("businesses").upsert([{ id: crypto.randomUUID(), name: "x", updated_at: 1 }]);
    expect(w.error).toMatchObject({ code: "42501" });
    expect(w.status).toBe(401);
  });
});

describe("RPC functions", () => {
  it("check membership and role themselves", async () => {
    const refused = [
      await a.client.rpc("get_app_config", { p_business: bizB }),
      await a.client.rpc("create_invite", { p_business: bizB }),
      await a.client.rpc("get_referral_code", { p_business: bizB }),
    ];
    for (const r of refused) expect(r.error).toMatchObject({ code: "42501" });
    const own = await a.client.rpc("get_app_config", { p_business: bizA });
    expect(own.data).toMatchObject({ business_id: bizA, suspended: false, features: {} });
  });

  it("leave anonymous callers only the anonymous functions", async () => {
    const anon = anonClient();
    expect((await anon.rpc("get_app_config", {})).data).toMatchObject({ suspended: false, announcements: [] });
    expect((await anon.rpc("get_app_config", {})).data).not.toHaveProperty("business_id");
    expect((await anon.rpc("get_app_config", { p_business: bizA })).error).toMatchObject({ code: "42501" });
    for (const fn of ["create_invite", "get_referral_code"]) {
      expect((await anon.rpc(fn, { p_business: bizA })).error, fn).toMatchObject({ code: "42501" });
    }
    expect((await anon.rpc("accept_invite", { p_code: "ABCD", p_name: "x" })).error).toMatchObject({ code: "42501" });
  });

  it("turn an invite into a helper once, with the messages the interface looks for", async () => {
    const owner = await signedIn("inv-owner");
    const biz = await newBusiness(owner.client, "Invite shop");
    const { data: code } = await owner.client.rpc("create_invite", { p_business: biz });
    expect(code).toMatch(/^[A-Z2-9]{8}$/);
    const helper = await signedIn("helper");
    const wrong = await helper.client.rpc("accept_invite", { p_code: "NOSUCH12", p_name: "Wanjiru" });
    expect(wrong.error?.message).toContain("invalid_code");
    const ownerJoins = await owner.client.rpc("accept_invite", { p_code: code, p_name: "Me" });
    expect(ownerJoins.error?.message).toContain("already_member");
    const ok = await helper.client.rpc("accept_invite", { p_code: ` ${String(code).toLowerCase()} `, p_name: "  Wanjiru  " });
    expect(ok.error).toBeNull();
    expect(ok.data).toBe(biz);
    const again = await (await signedIn("late")).client.rpc("accept_invite", { p_code: code, p_name: "Late" });
    expect(again.error?.message).toContain("invalid_code");
    // The helper now works in the business but has no owner rights.
    expect((await helper.client.from("customers").upsert([record(biz, { name: "Amina" })])).error).toBeNull();
    expect((await helper.client.rpc("create_invite", { p_business: biz })).error).toMatchObject({ code: "42501" });
    const { data: members } = await owner.client.from("members").select("user_id, role, display_name").eq("business_id", biz).order("role");
    expect(members).toEqual([
      { user_id: helper.userId, role: "helper", display_name: "Wanjiru" },
      { user_id: owner.userId, role: "owner", display_name: "" },
    ]);
    // Helpers cannot remove the owner; the owner removes the helper.
    await helper.client.from("members").delete().eq("business_id", biz).eq("user_id", owner.userId);
    await owner.client.from("members").delete().eq("business_id", biz).eq("user_id", helper.userId);
    const left = await sql<{ role: string }>("SELECT role FROM members WHERE business_id = $1", [biz]);
    expect(left).toEqual([{ role: "owner" }]);
    expect((await helper.client.from("sales").select("id").eq("business_id", biz)).data).toEqual([]);
  });

  it("an expired invite is refused", async () => {
    const owner = await signedIn("exp-owner");
    const biz = await newBusiness(owner.client);
    const { data: code } = await owner.client.rpc("create_invite", { p_business: biz });
    await sql("UPDATE app_private.invites SET expires_at = now() - interval '1 second' WHERE code = $1", [code]);
    const r = await (await signedIn("exp-helper")).client.rpc("accept_invite", { p_code: code, p_name: "x" });
    expect(r.error?.message).toContain("invalid_code");
  });

  it("gives the owner one lasting referral code", async () => {
    const first = await a.client.rpc("get_referral_code", { p_business: bizA });
    expect(first.data).toMatchObject({ invited: 0, rewarded: 0, referred_by: null });
    expect(first.data.code).toMatch(/^[A-Z2-9]{7}$/);
    const second = await a.client.rpc("get_referral_code", { p_business: bizA });
    expect(second.data.code).toBe(first.data.code);
  });

  it("answers a receipt link only for its token", async () => {
    const sale = record(bizB, { number: "INV-XY0001", kind: "sale", status: "open", total: 1000, subtotal: 1000, items: [{ name: "Sugar", qty: 2, price: 500, line_total: 1000 }] });
    const token = receiptToken(bizB, sale.id as string);
    sale.receipt_token = token;
    const other = record(bizB, { number: "INV-XY0002", receipt_token: "" });
    await b.client.from("sales").upsert([sale, other]);
    await b.client.from("payments").upsert([record(bizB, { direction: "in", sale_id: sale.id, amount: 800 })]);
    await b.client.from("returns").upsert([record(bizB, { sale_id: sale.id, total: 200 })]);
    const anon = anonClient();
    const r = await anon.rpc("get_receipt", { p_token: token });
    expect(r.data).toMatchObject({ business: { name: "Shop B" }, sale: { number: "INV-XY0001", total: 1000 }, returned: 200, paid_with_sale: 800 });
    for (const t of ["", "abcdefghijkmnopqrstX", "%"]) expect((await anon.rpc("get_receipt", { p_token: t })).data, t).toBeNull();
  });

  it("offers the newest bundle a shell can run and says when one is withdrawn", async () => {
    const sha = "a".repeat(64);
    await sql(`INSERT INTO app_private.app_bundles (code, version, path, sha256, min_app_code, withdrawn) VALUES
      (100, 'b.100', 'desktop/b.100.zip', $1, 0, true), (101, 'b.101', 'desktop/b.101.zip', $1, 0, false),
      (102, 'b.102', 'desktop/b.102.zip', $1, 999999, false) ON CONFLICT DO NOTHING`, [sha]);
    const anon = anonClient();
    const r = await anon.rpc("get_app_update", { p_app_code: 486179, p_bundle_code: 100 });
    expect(r.data).toEqual({ update: { version: "b.101", code: 101, path: "desktop/b.101.zip", sha256: sha, size: 0 }, withdrawn: true, app_needed: true });
    const none = await anon.rpc("get_app_update", { p_app_code: 486179, p_bundle_code: 101 });
    expect(none.data).toEqual({ update: null, withdrawn: false, app_needed: true });
  });

  it("records usage reports, naming a business only for its members", async () => {
    const device = crypto.randomUUID();
    const report = (business?: string) => ({ p: { device, session: crypto.randomUUID(), surface: "app", business, seconds: 15, events: [{ k: "page", n: "home" }], errors: [] } });
    const headers = { apikey: env().anonKey, "content-type": "application/json" };
    const send = (body: unknown, extra: Record<string, string> = {}) =>
      fetch(`${env().url}/rest/v1/rpc/track`, { method: "POST", headers: { ...headers, ...extra }, body: JSON.stringify(body) });
    const token = (await a.client.auth.getSession()).data.session!.access_token;
    expect((await send(report(bizA), { authorization: `Bearer ${token}` })).status).toBe(204);
    expect((await send(report(bizB), { authorization: `Bearer ${token}` })).status).toBe(204);
    expect((await send(report(bizA))).status).toBe(204);
    expect((await send({ p: "nonsense" })).status).toBe(400);
    const rows = await sql<{ business_id: string | null }>("SELECT business_id FROM app_private.usage_reports WHERE device = $1 ORDER BY id", [device]);
    expect(rows.map((r) => r.business_id)).toEqual([bizA, null, null]);
    const ex = await fetch(`${env().url}/rest/v1/rpc/track_exclude`, { method: "POST", headers, body: JSON.stringify({ p_device: device, p_excluded: true }) });
    expect(ex.status).toBe(204);
    await send(report());
    expect(await sql("SELECT 1 FROM app_private.usage_reports WHERE device = $1", [device])).toEqual([]);
  });
});
