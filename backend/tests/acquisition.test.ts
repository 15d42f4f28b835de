// Where visitors came from: only admins may read it, and its counts follow the seeded visits the
// way a person would count them, each device once under the way it first arrived.
import { randomUUID } from "node:crypto";
import pg from "pg";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, env, newBusiness, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string; email: string };
let owner: Who;
let support: Who;

beforeAll(async () => {
  owner = await signedIn("sources-owner");
  support = await signedIn("sources-support");
  await newBusiness(owner.client, "Duka la Baba");
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [support.userId, support.email]);
});

describe("acquisition access", () => {
  it("answers not_admin to a shop owner and an anonymous session, refuses a caller without one, and answers Support", async () => {
    const guest = anonClient();
    await guest.auth.signInAnonymously();
    for (const client of [owner.client, guest]) expect((await client.rpc("admin_acquisition", { p_days: 30 })).error?.message).toBe("not_admin");
    expect((await anonClient().rpc("admin_acquisition", { p_days: 30 })).error).not.toBeNull();
    const { data, error } = await support.client.rpc("admin_acquisition", { p_days: 7 });
    expect(error).toBeNull();
    expect(data.series).toHaveLength(7);
  });
});

type Row = Record<string, unknown>;

describe("acquisition figures", () => {
  it("count visitors, first arrivals and what became of them, leaving out a test shop's devices", async () => {
    // One snapshot for both readings, so other suites' reports cannot move the difference.
    const db = new pg.Client(env().database as pg.ClientConfig);
    await db.connect();
    try {
      await db.query("BEGIN ISOLATION LEVEL REPEATABLE READ");
      await db.query("SELECT set_config('request.jwt.claims', $1, true)", [JSON.stringify({ sub: support.userId, role: "authenticated" })]);
      const read = async () => (await db.query("SELECT public.admin_acquisition(30) AS a")).rows[0].a;
      const before = await read();

      const [shop, test] = [randomUUID(), randomUUID()];
      await db.query("INSERT INTO public.businesses (id, name, created_at, updated_at) VALUES ($1, 'Duka', 1, 1), ($2, 'Test', 1, 1)", [shop, test]);
      await db.query("INSERT INTO app_private.business_admin (business_id, is_test) VALUES ($1, true)", [test]);
      const [fromAi, fromAd, direct, old, testPhone] = Array.from({ length: 5 }, () => randomUUID());
      const report = (device: string, surface: string, r: Row, extra: { business?: string; user?: string; ago?: string } = {}) =>
        db.query(
          `INSERT INTO app_private.usage_reports (device, session, surface, business_id, user_id, report, received_at)
           VALUES ($1, $2, $3, $4, $5, $6, now() - $7::interval)`,
          [device, `${device}-${surface}-${extra.ago ?? "0"}`, surface, extra.business ?? null, extra.user ?? null, JSON.stringify(r), extra.ago ?? "0 s"],
        );
      const page = (n: string) => ({ k: "page", n });
      // Came from ChatGPT to a blog post, opened the app, signed up and backed up a shop.
      await report(fromAi, "site", { seconds: 60, events: [page("/blog/$slug"), page("/")], start: { referrer: "chatgpt.com", landing: "/blog/deni" } });
      await report(fromAi, "app", { seconds: 15, events: [] }, { business: shop, user: support.userId });
      // A paid campaign link, who only looked at the site.
      await report(fromAd, "site", { seconds: 30, events: [page("/")], start: { referrer: "", utm_source: "facebook", utm_medium: "cpc", utm_campaign: "launch", landing: "/" } });
      // Opened the installed app straight away.
      await report(direct, "app", { seconds: 20, events: [] });
      // First came from Google long ago: a visitor now, but not a new one.
      await report(old, "site", { seconds: 0, events: [], start: { referrer: "www.google.com", landing: "/" } }, { ago: "100 days" });
      await report(old, "site", { seconds: 10, events: [] });
      // A test shop's phone on the site and in the app: left out everywhere.
      await report(testPhone, "app", { seconds: 5, events: [] }, { business: test });
      await report(testPhone, "site", { seconds: 500, events: [page("/")], start: { referrer: "chatgpt.com", landing: "/" } });

      const after = await read();
      const diff = (k: string) => Number(after[k]) - Number(before[k]);
      expect(Object.fromEntries(["visitors", "page_views", "site_sessions", "site_seconds", "new_devices", "opened_app", "accounts", "businesses"].map((k) => [k, diff(k)]))).toEqual({
        visitors: 3, // fromAi, fromAd, old
        page_views: 3,
        site_sessions: 3,
        site_seconds: 100,
        new_devices: 3, // fromAi, fromAd, direct
        opened_app: 2, // fromAi, direct
        accounts: 1,
        businesses: 1,
      });

      const listDiff = (key: string, by: string, fields: string[]) => {
        const index = (list: Row[]) => new Map(list.map((r) => [String(r[by]), r]));
        const [b, a] = [index(before[key]), index(after[key])];
        const out: Record<string, number[]> = {};
        for (const [k, r] of a) {
          const d = fields.map((f) => Number(r[f]) - Number(b.get(k)?.[f] ?? 0));
          if (d.some((n) => n !== 0)) out[k] = d;
        }
        return out;
      };
      const counts = ["visitors", "opened_app", "accounts", "businesses"];
      expect(listDiff("channels", "channel", counts)).toEqual({ "AI search": [1, 1, 1, 1], Paid: [1, 0, 0, 0], Direct: [1, 1, 0, 0] });
      expect(listDiff("sources", "source", counts)).toEqual({ "chatgpt.com": [1, 1, 1, 1], facebook: [1, 0, 0, 0], Direct: [1, 1, 0, 0] });
      expect(after.sources.find((s: Row) => s.source === "chatgpt.com").channel).toBe("AI search");
      expect(listDiff("visits_by_channel", "label", ["value"])).toEqual({ "AI search": [1], Paid: [1] });
      expect(listDiff("blog", "path", ["visitors", "opened_app", "businesses"])).toEqual({ "/blog/deni": [1, 1, 1] });
      expect(listDiff("landings", "path", ["visitors"])).toEqual({ "/blog/deni": [1], "/": [1] });
      expect(listDiff("campaigns", "campaign", ["visitors", "opened_app", "businesses"])).toEqual({ launch: [1, 0, 0] });
      expect(after.campaigns.find((c: Row) => c.campaign === "launch")).toMatchObject({ source: "facebook", medium: "cpc" });
      expect(listDiff("pages", "name", ["views", "visitors"])).toEqual({ "/": [2, 2], "/blog/$slug": [1, 1] });
      expect(listDiff("referrers", "label", ["value"])).toEqual({ "chatgpt.com": [1] });
      const today = (a: { series: Row[] }) => a.series[a.series.length - 1];
      expect([Number(today(after).visitors) - Number(today(before).visitors), Number(today(after).app_opens) - Number(today(before).app_opens)]).toEqual([3, 2]);
    } finally {
      await db.query("ROLLBACK");
      await db.end();
    }
  });
});
