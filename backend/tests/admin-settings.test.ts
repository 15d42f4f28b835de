// The console's settings functions: who may call each one, what they refuse, and that what they
// save reaches the phones (remote configuration, update check, AI calls).
import { beforeAll, describe, expect, it } from "vitest";
import pg from "pg";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, env, newBusiness, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string; email: string };
let owner: Who;
let support: Who;
let superAdmin: Who;
let other: Who;
let biz: string;

async function makeAdmin(who: Who, role: "super_admin" | "support"): Promise<void> {
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, $3) ON CONFLICT (user_id) DO UPDATE SET role = $3", [who.userId, who.email, role]);
}

const errorOf = async (p: PromiseLike<{ error: { message: string } | null }>) => (await p).error?.message ?? null;

beforeAll(async () => {
  [owner, support, superAdmin, other] = await Promise.all([signedIn("set-owner"), signedIn("set-support"), signedIn("set-super"), signedIn("set-other")]);
  biz = await newBusiness(owner.client, "Duka la Mipangilio");
  await makeAdmin(support, "support");
  await makeAdmin(superAdmin, "super_admin");
});

const READS: [string, Record<string, unknown>][] = [
  ["admin_list_features", {}],
  ["admin_list_announcements", {}],
  ["admin_list_app_releases", { p_limit: 50 }],
  ["admin_get_settings", {}],
  ["admin_list_admins", {}],
  ["admin_audit", { p_limit: 50, p_offset: 0 }],
  ["admin_ai_overview", { p_days: 30 }],
  ["admin_errors", { p_days: 30, p_show: "open" }],
  ["admin_error_detail", { p_fingerprint: "x" }],
];
// Changes only a Super Admin may make.
const SUPER_ONLY: [string, Record<string, unknown>][] = [
  ["admin_save_feature", { p_key: "layaway", p_name: "Layaway", p_description: "", p_enabled: false }],
  ["admin_save_settings", { p: { support_whatsapp: "+254700000001", support_phone: "" } }],
  ["admin_set_admin", { p_email: "nobody@example.com", p_role: "support" }],
  ["admin_remove_admin", { p_user: crypto.randomUUID() }],
  ["admin_set_app_release_active", { p_id: "1", p_active: true }],
  ["admin_save_ai_settings", { p: { enabled: false } }],
];
// Changes Support may make too.
const SUPPORT: [string, Record<string, unknown>][] = [
  ["admin_save_announcement", { p_id: null, p: { title_en: "Hi", published: false } }],
  ["admin_delete_announcement", { p_id: "none" }],
  ["admin_resolve_error", { p_fingerprint: "none", p_resolved: true, p_note: "" }],
];

describe("who may call the settings functions", () => {
  it("refuses a shop owner, an anonymous session and a caller without a session", async () => {
    const guest = anonClient();
    await guest.auth.signInAnonymously();
    for (const [name, args] of [...READS, ...SUPER_ONLY, ...SUPPORT]) {
      for (const client of [owner.client, guest]) expect(await errorOf(client.rpc(name, args)), name).toBe("not_admin");
      expect(await errorOf(anonClient().rpc(name, args)), name).not.toBeNull();
    }
  });

  it("keeps Super Admin changes from Support, and lets Support read and send updates", async () => {
    for (const [name, args] of SUPER_ONLY) expect(await errorOf(support.client.rpc(name, args)), name).toBe("role_not_allowed");
    for (const [name, args] of READS) expect(await errorOf(support.client.rpc(name, args)), name).toBeNull();
    expect(await errorOf(support.client.rpc("admin_delete_announcement", { p_id: "none" }))).toBe("announcement_not_found");
    expect(await errorOf(support.client.rpc("admin_resolve_error", { p_fingerprint: "none", p_resolved: true, p_note: "" }))).toBe("error_not_found");
  });
});

describe("feature switches", () => {
  it("stores the code in lower case, refuses bad codes and empty names, and reaches the remote configuration", async () => {
    const key = `t_${crypto.randomUUID().slice(0, 8)}`;
    for (const bad of ["a", "1abc", `a${"b".repeat(41)}`, "has space", "dash-key"]) {
      expect(await errorOf(superAdmin.client.rpc("admin_save_feature", { p_key: bad, p_name: "X", p_description: "", p_enabled: true })), bad).toBe("bad_feature_key");
    }
    expect(await errorOf(superAdmin.client.rpc("admin_save_feature", { p_key: key, p_name: "  ", p_description: "", p_enabled: true }))).toBe("name_required");
    expect(await errorOf(superAdmin.client.rpc("admin_save_feature", { p_key: key.toUpperCase(), p_name: " Test switch ", p_description: "Does a test", p_enabled: true }))).toBeNull();
    const list = (await support.client.rpc("admin_list_features")).data as { key: string }[];
    expect(list).toContainEqual({ key, name: "Test switch", description: "Does a test", enabled: true });

    expect(await errorOf(superAdmin.client.rpc("admin_save_feature", { p_key: key, p_name: "Test switch", p_description: "Does a test", p_enabled: false }))).toBeNull();
    const config = (await owner.client.rpc("get_app_config", { p_business: biz })).data as { features: Record<string, boolean> };
    expect(config.features[key]).toBe(false);
    const anonymous = (await anonClient().rpc("get_app_config", {})).data as { features: Record<string, boolean> };
    expect(anonymous.features[key]).toBe(false);
  });
});

describe("announcements", () => {
  const base = { title_en: "New prices", body_en: "From Monday", title_sw: "", body_sw: "", tone: "info", audience: "all", link_url: "", published: true };

  it("refuses links other than https://, missing titles, ends before starts and a missing business", async () => {
    const cases: [Record<string, unknown>, string][] = [
      [{ link_url: "javascript:alert(1)" }, "bad_link"],
      [{ link_url: "http://example.com" }, "bad_link"],
      [{ link_url: "data:text/html,<script>alert(1)</script>" }, "bad_link"],
      [{ link_url: "https://" }, "bad_link"],
      [{ link_url: "https://ex ample.com" }, "bad_link"],
      [{ title_en: "   " }, "title_required"],
      [{ title_en: "x".repeat(81) }, "too_long"],
      [{ starts_at: "2027-01-10T00:00:00+03:00", ends_at: "2027-01-09T23:59:59+03:00" }, "bad_dates"],
      [{ audience: "business", audience_business_id: null }, "business_not_found"],
      [{ tone: "shout" }, "bad_setting"],
    ];
    for (const [change, code] of cases) {
      expect(await errorOf(support.client.rpc("admin_save_announcement", { p_id: null, p: { ...base, ...change } })), JSON.stringify(change)).toBe(code);
    }
    // Direct writes are held to the same rule.
    await expect(sql("INSERT INTO app_private.announcements (id, title_en, link_url) VALUES ($1, 'x', 'javascript:alert(1)')", [crypto.randomUUID()])).rejects.toThrow();
  });

  it("starts now and never ends without dates, shows one business's update only to it, and deletes", async () => {
    const { data: id, error } = await support.client.rpc("admin_save_announcement", { p_id: null, p: { ...base, link_url: "HTTPS://example.com/prices" } });
    expect(error).toBeNull();
    const stored = ((await support.client.rpc("admin_list_announcements")).data as { id: string; starts_at: string; ends_at: string | null; published: boolean }[]).find((a) => a.id === id)!;
    expect(stored.ends_at).toBeNull();
    expect(Math.abs(Date.parse(stored.starts_at) - Date.now())).toBeLessThan(60_000);

    const { data: mine } = await support.client.rpc("admin_save_announcement", { p_id: null, p: { ...base, title_en: "For one shop", audience: "business", audience_business_id: biz } });
    const titles = async (client: SupabaseClient, args: Record<string, unknown>) =>
      ((await client.rpc("get_app_config", args)).data as { announcements: { id: string }[] }).announcements.map((a) => a.id);
    expect(await titles(owner.client, { p_business: biz })).toEqual(expect.arrayContaining([id, mine]));
    const otherBiz = await newBusiness(other.client, "Duka Jingine");
    expect(await titles(other.client, { p_business: otherBiz })).toContain(id);
    expect(await titles(other.client, { p_business: otherBiz })).not.toContain(mine);
    expect(await titles(anonClient(), {})).not.toContain(mine);

    // A draft and a finished one are not shown.
    await support.client.rpc("admin_save_announcement", { p_id: mine, p: { ...base, title_en: "For one shop", audience: "business", audience_business_id: biz, published: false } });
    expect(await titles(owner.client, { p_business: biz })).not.toContain(mine);
    expect(await errorOf(support.client.rpc("admin_delete_announcement", { p_id: mine }))).toBeNull();
    expect(await errorOf(support.client.rpc("admin_delete_announcement", { p_id: id }))).toBeNull();
    expect(await titles(owner.client, { p_business: biz })).not.toContain(id);
  });
});

describe("the admin team", () => {
  it("adds only existing accounts, changes roles, never the caller's own, and removes", async () => {
    const newcomer = await signedIn("set-newcomer");
    expect(await errorOf(superAdmin.client.rpc("admin_set_admin", { p_email: "no-such-person@example.com", p_role: "support" }))).toBe("user_not_found");
    expect(await errorOf(superAdmin.client.rpc("admin_set_admin", { p_email: newcomer.email, p_role: "boss" }))).toBe("bad_role");
    expect(await errorOf(superAdmin.client.rpc("admin_set_admin", { p_email: ` ${newcomer.email.toUpperCase()} `, p_role: "support" }))).toBeNull();
    expect((await newcomer.client.rpc("admin_whoami")).data).toMatchObject({ role: "support" });
    expect(await errorOf(superAdmin.client.rpc("admin_set_admin", { p_email: newcomer.email, p_role: "super_admin" }))).toBeNull();
    // Their own role is out of reach even for a Super Admin.
    expect(await errorOf(newcomer.client.rpc("admin_set_admin", { p_email: newcomer.email, p_role: "support" }))).toBe("own_role");
    expect(await errorOf(newcomer.client.rpc("admin_remove_admin", { p_user: newcomer.userId }))).toBe("own_role");
    expect(await errorOf(superAdmin.client.rpc("admin_remove_admin", { p_user: newcomer.userId }))).toBeNull();
    expect((await newcomer.client.rpc("admin_whoami")).data).toBeNull();
    expect(await errorOf(superAdmin.client.rpc("admin_remove_admin", { p_user: newcomer.userId }))).toBe("admin_not_found");
  });
});

describe("settings, releases, AI and the activity log", () => {
  it("saves the support contacts into the remote configuration", async () => {
    expect(await errorOf(superAdmin.client.rpc("admin_save_settings", { p: { support_whatsapp: " +254 700 000 111 ", support_phone: "0700000222" } }))).toBeNull();
    expect((await support.client.rpc("admin_get_settings")).data).toEqual({ support_whatsapp: "+254 700 000 111", support_phone: "0700000222" });
    expect(((await anonClient().rpc("get_app_config", {})).data as { support: unknown }).support).toEqual({ whatsapp: "+254 700 000 111", phone: "0700000222" });
  });

  it("withdraws a release and offers it again to the update check", async () => {
    const code = 700000 + Math.floor(Math.random() * 90000);
    await sql("INSERT INTO app_private.app_bundles (code, version, path, sha256, size, min_app_code, withdrawn, notes) VALUES ($1, $2, $3, $4, 3145728, 0, true, 'Faster till')", [
      code, `t.${code}`, `t.${code}.zip`, "a".repeat(64),
    ]);
    const offered = async () => ((await anonClient().rpc("get_app_update", { p_app_code: 1, p_bundle_code: code - 1 })).data as { update: { code: number } | null }).update?.code;
    expect(await offered()).not.toBe(code);
    expect(await errorOf(superAdmin.client.rpc("admin_set_app_release_active", { p_id: String(code), p_active: true }))).toBeNull();
    expect(await offered()).toBe(code);
    const list = (await support.client.rpc("admin_list_app_releases", { p_limit: 50 })).data as Record<string, unknown>[];
    expect(list.find((r) => r.version_code === code)).toEqual({ id: String(code), version_name: `t.${code}`, notes: "Faster till", is_active: true, published_at: expect.any(String), file_size: 3145728, version_code: code, min_native_version: 0 });
    expect(await errorOf(superAdmin.client.rpc("admin_set_app_release_active", { p_id: String(code), p_active: false }))).toBeNull();
    expect(await offered()).not.toBe(code);
    expect(await errorOf(superAdmin.client.rpc("admin_set_app_release_active", { p_id: "999999999", p_active: true }))).toBe("release_not_found");
  });

  it("refuses bad AI settings, and while AI is off refuses AI calls and switches the AI tools off for phones", async () => {
    for (const [p, code] of [
      [{ photo_model: "gpt 4", text_model: "claude-haiku-5-5", photo_day_cap: 1, text_day_cap: 1, photo_attempts_day: 1, kes_per_usd: 129 }, "bad_model"],
      [{ photo_model: "claude-haiku-5-5", text_model: "claude-haiku-5-5", photo_day_cap: 1.5, text_day_cap: 1, photo_attempts_day: 1, kes_per_usd: 129 }, "bad_setting"],
      [{ photo_model: "claude-haiku-5-5", text_model: "claude-haiku-5-5", photo_day_cap: 1, text_day_cap: -1, photo_attempts_day: 1, kes_per_usd: 129 }, "bad_setting"],
      [{ photo_model: "claude-haiku-5-5", text_model: "claude-haiku-5-5", photo_day_cap: 1, text_day_cap: 1, photo_attempts_day: 1, kes_per_usd: 0 }, "bad_setting"],
    ] as const) {
      expect(await errorOf(superAdmin.client.rpc("admin_save_ai_settings", { p })), JSON.stringify(p)).toBe(code);
    }
    // Switched off inside a transaction, so that other files' AI calls are not touched.
    const db = new pg.Client(env().database as pg.ClientConfig);
    await db.connect();
    const as = (who: Who) => db.query("SELECT set_config('request.jwt.claims', $1, true), set_config('role', 'authenticated', true)", [JSON.stringify({ sub: who.userId, role: "authenticated" })]);
    try {
      await db.query("BEGIN");
      await as(superAdmin);
      await db.query("SELECT public.admin_save_ai_settings('{\"enabled\": false}')");
      // The counters are the server functions' own, called as the service for the caller's user.
      await db.query("SELECT set_config('request.jwt.claims', '{\"role\": \"service_role\"}', true), set_config('role', 'service_role', true)");
      expect((await db.query("SELECT public.ai_begin($1, $2, 'help', 5, 10) AS r", [owner.userId, biz])).rows[0].r).toEqual({ error: "ai_off" });
      await as(owner);
      const features = (await db.query("SELECT public.get_app_config($1) -> 'features' AS f", [biz])).rows[0].f;
      expect(features).toMatchObject({ photo_bills: false, ai_help: false, ai_voice: false, ai_messages: false, daftari_import: false });
      await as(superAdmin);
      // Other suites write the log meanwhile, and their rows can come after this transaction's.
      const log = (await db.query("SELECT public.admin_audit(50, 0) AS r")).rows[0].r;
      expect(log.rows.find((r: { admin_email: string }) => r.admin_email === superAdmin.email)).toMatchObject({ action: "ai.switched_off" });
    } finally {
      await db.query("ROLLBACK");
      await db.end();
    }
  });

  it("logs changes under the activity page's names, and reads rows stored under the older names", async () => {
    await sql("INSERT INTO public.admin_audit_log (admin_email, action, target, detail, at) VALUES ('old@example.com', 'set_business_feature', $1, $2, now() - interval '1 second')", [
      biz, JSON.stringify({ key: "layaway", enabled: false, note: "asked" }),
    ]);
    await sql("INSERT INTO public.admin_audit_log (admin_email, action, target, detail, at) VALUES ('old@example.com', 'set_business_test', $1, '{\"test\": true}', now() - interval '1 second')", [biz]);
    expect(await errorOf(superAdmin.client.rpc("admin_set_suspended", { p_business: biz, p_suspended: true, p_reason: "Unpaid" }))).toBeNull();
    await superAdmin.client.rpc("admin_set_suspended", { p_business: biz, p_suspended: false, p_reason: "" });

    const { data } = await support.client.rpc("admin_audit", { p_limit: 200, p_offset: 0 });
    const rows = (data as { rows: { action: string; target_id: string; target_type: string; target_label: string; details: Record<string, unknown> }[] }).rows.filter((r) => r.target_id === biz);
    expect(rows).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ action: "business.suspend", target_type: "business", target_label: "Duka la Mipangilio", details: { reason: "Unpaid" } }),
        expect.objectContaining({ action: "business.unsuspend", target_type: "business" }),
        expect.objectContaining({ action: "business.feature", target_label: "Duka la Mipangilio", details: { feature: "layaway", enabled: false, note: "asked" } }),
        expect.objectContaining({ action: "business.test_on" }),
      ]),
    );
    expect((data as { total: number }).total).toBeGreaterThanOrEqual(rows.length);
  });
});

describe("crash reports", () => {
  it("groups faults, marks a group fixed, and opens it again when the fault comes back", async () => {
    const message = `TypeError: ${crypto.randomUUID()} <img src=x onerror=alert(1)>`;
    const report = (device: string, session: string) =>
      JSON.stringify({ device, session, surface: "app", model: "KI7", build: "2026-12-10", events: [], errors: [{ m: message, st: "at f (a.js:1)", r: "/sales/:id", k: "error", s: "app", t: Date.now(), o: false }] });
    const insert = (device: string, session: string) =>
      sql("INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, user_agent) VALUES ($1, $2, 'app', $3, $4, 'Mozilla/5.0 (Linux; Android 14) Chrome/120 Mobile')", [
        device, session, biz, report(device, session),
      ]);
    await insert("dev-a", "s-1");
    await insert("dev-b", "s-2");
    type Group = { fingerprint: string; message: string; times: number; devices: number; businesses: number; builds: string[]; resolved: boolean; kind: string; route: string; stack: string };
    const groups = async (show: string) => ((await support.client.rpc("admin_errors", { p_days: 7, p_show: show })).data as { groups: Group[] }).groups.filter((g) => g.message === message);
    const [g] = await groups("open");
    expect(g).toMatchObject({ times: 2, devices: 2, businesses: 1, builds: ["2026-12-10"], resolved: false, kind: "error", route: "/sales/:id", stack: "at f (a.js:1)" });

    const detail = (await support.client.rpc("admin_error_detail", { p_fingerprint: g.fingerprint })).data as { reports: Record<string, unknown>[] };
    expect(detail.reports).toHaveLength(2);
    expect(detail.reports[0]).toMatchObject({ route: "/sales/:id", device_model: "KI7", os: "Android", app_build: "2026-12-10", online: false, business_id: biz, business_name: "Duka la Mipangilio" });

    expect(await errorOf(support.client.rpc("admin_resolve_error", { p_fingerprint: g.fingerprint, p_resolved: true, p_note: "" }))).toBeNull();
    expect(await groups("open")).toEqual([]);
    expect((await groups("all"))[0].resolved).toBe(true);
    await new Promise((r) => setTimeout(r, 20));
    await insert("dev-c", "s-3");
    expect(await groups("open")).toMatchObject([{ times: 3, resolved: false }]);
  });
});

describe("crash reports of test shops", () => {
  it("leave out a test shop's faults and its devices' faults, also from before it was marked", async () => {
    const testShop = await newBusiness(owner.client, "Duka la Majaribio");
    const message = `RangeError: ${crypto.randomUUID()}`;
    const report = JSON.stringify({ events: [], errors: [{ m: message, r: "/app", k: "error", s: "app", t: Date.now(), o: true }] });
    const insert = (device: string, session: string, business: string | null) =>
      sql("INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, user_agent) VALUES ($1, $2, 'app', $3, $4, 'Mozilla/5.0 (Linux; Android 14) Chrome/120 Mobile')", [device, session, business, report]);
    // In the test shop's name, and from its phone before sign-in; then the same fault in a real shop.
    await insert("test-phone", "t-1", testShop);
    await insert("test-phone", "t-2", null);
    await insert("real-phone", "r-1", biz);
    type Crashes = { errors: number; devices: number; sessions: number; groups: { fingerprint: string; message: string; times: number; devices: number; businesses: number }[] };
    const crashes = async () => (await support.client.rpc("admin_errors", { p_days: 7, p_show: "all" })).data as Crashes;
    const before = await crashes();
    expect(before.groups.find((g) => g.message === message)).toMatchObject({ times: 3, devices: 2, businesses: 2 });

    const mark = async (on: boolean) => expect(await errorOf(support.client.rpc("admin_set_business_test", { p_business: testShop, p_test: on }))).toBeNull();
    await mark(true);
    const after = await crashes();
    const group = after.groups.find((g) => g.message === message)!;
    expect(group).toMatchObject({ times: 1, devices: 1, businesses: 1 });
    // The totals are the whole backend's, which other files' reports reach at the same time:
    // they are compared across a reading taken while the shop was not marked, between two
    // marked readings that agree (nothing else came in meanwhile).
    const totals = (c: Crashes) => [c.errors, c.devices, c.sessions];
    let left: number[] | undefined;
    for (let tries = 0; tries < 10 && !left; tries++) {
      const marked = totals(await crashes());
      await mark(false);
      const unmarked = totals(await crashes());
      await mark(true);
      if (totals(await crashes()).join() === marked.join()) left = unmarked.map((n, i) => n - marked[i]);
    }
    expect(left).toEqual([2, 1, 2]);
    const detail = (await support.client.rpc("admin_error_detail", { p_fingerprint: group.fingerprint })).data as { reports: { business_id: string | null }[] };
    expect(detail.reports.map((r) => r.business_id)).toEqual([biz]);
  });
});
