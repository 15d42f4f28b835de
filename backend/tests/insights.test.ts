// The console's platform figures: only admins may read them, and they add up the seeded rows
// the way a person would count them by hand, leaving out test, deleted and cancelled records.
import { randomUUID } from "node:crypto";
import pg from "pg";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, env, newBusiness, signedIn, sql } from "./helpers";

type Who = { client: SupabaseClient; userId: string; email: string };
let owner: Who;
let support: Who;

beforeAll(async () => {
  owner = await signedIn("insights-owner");
  support = await signedIn("insights-support");
  await newBusiness(owner.client, "Duka la Mama");
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [support.userId, support.email]);
});

const CALLS: [string, Record<string, unknown>][] = [
  ["admin_overview", {}],
  ["admin_analytics", { p_days: 30 }],
  ["admin_usage", { p_days: 30 }],
];

describe("insights access", () => {
  it("answers not_admin to a shop owner and an anonymous session, and refuses a caller without one", async () => {
    const guest = anonClient();
    await guest.auth.signInAnonymously();
    for (const client of [owner.client, guest]) {
      for (const [name, args] of CALLS) expect((await client.rpc(name, args)).error?.message, name).toBe("not_admin");
    }
    for (const [name, args] of CALLS) expect((await anonClient().rpc(name, args)).error, name).not.toBeNull();
    const { data, error } = await support.client.rpc("admin_analytics", { p_days: 7 });
    expect(error).toBeNull();
    expect(data.series).toHaveLength(7);
  });
});

const DAY = 86_400_000;

describe("overview figures", () => {
  it("equal the seeded rows counted by hand", async () => {
    // One snapshot for the before and after readings, so other suites' rows cannot move the
    // difference; everything seeded here is rolled back.
    const db = new pg.Client(env().database as pg.ClientConfig);
    await db.connect();
    try {
      await db.query("BEGIN ISOLATION LEVEL REPEATABLE READ");
      await db.query("SELECT set_config('request.jwt.claims', $1, true)", [JSON.stringify({ sub: support.userId, role: "authenticated" })]);
      const read = async () => {
        const overview = (await db.query("SELECT public.admin_overview() AS o")).rows[0].o;
        const week = (await db.query("SELECT public.admin_analytics(7) AS a")).rows[0].a;
        const month = (await db.query("SELECT public.admin_analytics(30) AS a")).rows[0].a;
        return { overview, week, month };
      };
      const before = await read();

      const now = Date.now();
      const [a, b, c, test, gone] = [randomUUID(), randomUUID(), randomUUID(), randomUUID(), randomUUID()];
      // Seeded as the shops' history stands, without a session: a signed-in caller's new
      // business joins at the backend's own time.
      const business = async (id: string, created: number, extra: { deleted?: number; settings?: object } = {}) => {
        await db.query("SELECT set_config('request.jwt.claims', '', true)");
        await db.query("INSERT INTO public.businesses (id, name, created_at, updated_at, deleted_at, settings) VALUES ($1, $1, $2, $2, $3, $4)", [
          id, created, extra.deleted ?? null, JSON.stringify(extra.settings ?? {}),
        ]);
        await db.query("SELECT set_config('request.jwt.claims', $1, true)", [JSON.stringify({ sub: support.userId, role: "authenticated" })]);
      };
      await business(a, now - 2 * DAY);
      await business(b, now - 20 * DAY);
      // A phone whose clock runs a minute ahead makes the newest business.
      await business(c, now + 60_000, { settings: { owner: { name: "Wanjiru", whatsapp: "254712345678" } } });
      await business(test, now);
      await business(gone, now, { deleted: now });
      await db.query("INSERT INTO app_private.business_admin (business_id, is_test) VALUES ($1, true)", [test]);
      await db.query("INSERT INTO app_private.business_flags (business_id, suspended) VALUES ($1, true), ($2, true)", [b, test]);

      const row = (table: string, biz: string, cols: Record<string, unknown>) => {
        const all = { id: randomUUID(), business_id: biz, updated_at: now, ...cols };
        const names = Object.keys(all);
        return db.query(`INSERT INTO public.${table} (${names.join(", ")}) VALUES (${names.map((_, i) => `$${i + 1}`).join(", ")})`, Object.values(all));
      };
      await row("customers", a, { name: "Amina", created_at: now });
      await row("customers", a, { name: "Gone", created_at: now, deleted_at: now });
      await row("customers", test, { name: "Test", created_at: now });
      for (const name of ["Sugar", "Salt", "Rice"]) await row("products", a, { name, created_at: now });
      await row("products", gone, { name: "Flour", created_at: now });
      const sale = (biz: string, total: number, at: number, extra: Record<string, unknown> = {}) =>
        row("sales", biz, { kind: "sale", status: "open", total, created_at: at, sold_at: at, ...extra });
      await sale(a, 100, now - DAY);
      await sale(a, 250.5, now - 10 * DAY, { customer_id: "cust" });
      await sale(b, 40, now - 25 * DAY);
      await sale(a, 999, now - DAY, { kind: "quote" });
      await sale(a, 50, now - DAY, { status: "cancelled" });
      await sale(a, 70, now - DAY, { deleted_at: now });
      await sale(test, 1000, now - DAY);
      // Gift cards sold bring money in but are no sales, as in every report of the shop; c sold
      // nothing else, so selling one does not make it active either. A line of that name that
      // sells a product is a sale.
      const card = (code: string, productId: string | null = null) => JSON.stringify([{ product_id: productId, name: `Gift card ${code}`, unit: "", factor: 1, qty: 1, price: 10_000, line_total: 10_000 }]);
      await sale(a, 10_000, now - DAY, { items: card("K7Q2M9XA") });
      await sale(c, 5_000, now - DAY, { items: card("P4N8W2ZB") });
      await sale(b, 60, now - 25 * DAY, { items: card("R5T6Y7U8", "prod") });
      await row("payments", a, { direction: "in", method: "mpesa", amount: 100, created_at: now - DAY, paid_at: now - DAY });
      await row("payments", a, { direction: "out", method: "cash", amount: 30, supplier_id: "sup", created_at: now - DAY, paid_at: now - DAY });
      // B opened the app ten days ago: active this month, not this week.
      await db.query("INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, received_at) VALUES ('d', 's', 'app', $1, '{}', now() - interval '10 days')", [b]);
      await db.query("INSERT INTO auth.users (email, is_anonymous) VALUES ($1, false), ($2, false), (NULL, true)", [
        `${randomUUID()}@example.co.ke`, `${randomUUID()}@example.co.ke`,
      ]);

      const after = await read();
      const diff = (key: string) => Number(after.overview[key]) - Number(before.overview[key]);
      expect(
        Object.fromEntries(["businesses", "new_businesses_7d", "active_7d", "active_30d", "suspended", "customers", "products", "sales", "sales_value", "accounts"].map((k) => [k, diff(k)])),
      ).toEqual({
        businesses: 3, // a, b, c; not the test one, not the deleted one
        new_businesses_7d: 2, // a, c
        active_7d: 1, // a sold yesterday
        active_30d: 2, // and b opened the app
        suspended: 1, // b
        customers: 1,
        products: 3,
        sales: 4, // not the quote, the cancelled one, the deleted one, the gift cards or the test shop's
        sales_value: 100 + 250.5 + 40 + 60,
        accounts: 2,
      });
      expect(after.overview.recent_businesses[0]).toMatchObject({ id: c, owner_name: "Wanjiru", owner_whatsapp: "254712345678" });

      const sum = (r: { series: Record<string, number>[] }, k: string) => r.series.reduce((t, d) => t + Number(d[k]), 0);
      const periodDiff = (k: string) => [sum(after.week, k) - sum(before.week, k), sum(after.month, k) - sum(before.month, k)];
      expect(periodDiff("sales")).toEqual([1, 4]);
      expect(periodDiff("sales_value")).toEqual([100, 450.5]);
      expect(periodDiff("new_businesses")).toEqual([2, 3]);
      expect(Number(after.week.businesses_before) - Number(before.week.businesses_before)).toBe(1);
      expect(Number(after.week.payment_methods.mpesa ?? 0) - Number(before.week.payment_methods.mpesa ?? 0)).toBe(1);
      expect(Number(after.month.adoption.credit_sales) - Number(before.month.adoption.credit_sales)).toBe(1);
      expect(Number(after.month.funnel.with_customers) - Number(before.month.funnel.with_customers)).toBe(1);
    } finally {
      await db.query("ROLLBACK");
      await db.end();
    }
  });
});

describe("usage figures", () => {
  it("count devices, visits and time from the reports, leaving out a test shop's devices", async () => {
    const db = new pg.Client(env().database as pg.ClientConfig);
    await db.connect();
    try {
      await db.query("BEGIN ISOLATION LEVEL REPEATABLE READ");
      await db.query("SELECT set_config('request.jwt.claims', $1, true)", [JSON.stringify({ sub: support.userId, role: "authenticated" })]);
      const read = async () => (await db.query("SELECT public.admin_usage(7) AS u")).rows[0].u;
      const before = await read();
      const [shop, test, phone, tablet, testPhone] = [randomUUID(), randomUUID(), randomUUID(), randomUUID(), randomUUID()];
      await db.query("INSERT INTO public.businesses (id, name, created_at, updated_at) VALUES ($1, 'Duka', 1, 1), ($2, 'Test', 1, 1)", [shop, test]);
      await db.query("INSERT INTO app_private.business_admin (business_id, is_test) VALUES ($1, true)", [test]);
      const report = (device: string, session: string, business: string | null, seconds: number, events: object[], ago: string) =>
        db.query(
          "INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, received_at) VALUES ($1, $2, 'app', $3, $4, now() - $5::interval)",
          [device, session, business, JSON.stringify({ seconds, installed: device === phone, events }), ago],
        );
      const page = { k: "page", n: "/app" };
      await report(phone, "v1", shop, 120, [page, { k: "action", n: "installed" }], "1 hour");
      await report(phone, "v1", shop, 30, [page], "1 hour");
      await report(phone, "v2", shop, 60, [], "2 days");
      await report(tablet, "v3", null, 15, [page], "3 days");
      await report(testPhone, "v4", test, 900, [page], "1 hour");
      const after = await read();
      const diff = (k: string) => Number(after[k]) - Number(before[k]);
      expect(
        Object.fromEntries(["active_devices", "new_devices", "installs", "signed_in_devices", "businesses_active", "seconds", "device_days", "sessions"].map((k) => [k, diff(k)])),
      ).toEqual({ active_devices: 2, new_devices: 2, installs: 1, signed_in_devices: 1, businesses_active: 1, seconds: 225, device_days: 3, sessions: 3 });
      const views = (u: { screens: { name: string; views: number }[] }) => u.screens.find((x) => x.name === "/app")?.views ?? 0;
      expect(views(after) - views(before)).toBe(3);
      expect(after.businesses.find((b: { id: string }) => b.id === shop)).toMatchObject({ seconds: 210, sessions: 2, devices: 1 });
      expect(after.hours).toHaveLength(24);
    } finally {
      await db.query("ROLLBACK");
      await db.end();
    }
  });
});

describe("a report that names no device", () => {
  // `device NOT IN (the test shops' devices)` is never true once that list holds a null, so one
  // such report from a member of a test shop used to blank App usage and Website and sources.
  it("from a helper, an anonymous session, a partner or a rep of a test shop, or a member of another shop, leaves the console's figures standing", async () => {
    const helper = await signedIn("insights-helper");
    const shop = await newBusiness(owner.client, "Duka la Majaribio");
    const { data: code } = await owner.client.rpc("create_invite", { p_business: shop });
    expect((await helper.client.rpc("accept_invite", { p_code: code, p_name: "Juma" })).error).toBeNull();
    const guest = anonClient();
    expect((await guest.auth.signInAnonymously()).error).toBeNull();
    const guestShop = await newBusiness(guest, "Kibanda");
    const [partner, rep, stranger] = await Promise.all(["insights-partner", "insights-rep", "insights-stranger"].map((t) => signedIn(t)));
    const tag = randomUUID().slice(0, 6).toUpperCase();
    await sql("INSERT INTO app_private.partners (user_id, name, code, status) VALUES ($1, 'Mwangi TV', $2, 'active')", [partner.userId, `INP${tag}`]);
    await sql("INSERT INTO app_private.reps (user_id, name, code, status) VALUES ($1, 'Otieno', $2, 'active')", [rep.userId, `INR${tag}`]);
    const partnerShop = await newBusiness(partner.client, "Duka la Mwangi");
    const repShop = await newBusiness(rep.client, "Duka la Otieno");
    await newBusiness(stranger.client, "Duka Jirani");
    for (const b of [shop, guestShop, partnerShop, repShop]) expect((await support.client.rpc("admin_set_business_test", { p_business: b, p_test: true })).error).toBeNull();

    const device = randomUUID();
    const model = `Tecno-${device.slice(0, 8)}`;
    const visitor = anonClient();
    for (const p of [
      { device, session: `${device}-a`, surface: "app", model, seconds: 30, events: [{ k: "page", n: "/app" }] },
      { device, session: `${device}-s`, surface: "site", seconds: 20, events: [{ k: "page", n: "/" }], start: { referrer: "www.google.com", landing: "/" } },
    ]) {
      expect((await visitor.rpc("track", { p })).error).toBeNull();
    }
    for (const [client, business] of [[helper.client, shop], [guest, guestShop], [partner.client, partnerShop], [rep.client, repShop], [stranger.client, shop]] as const) {
      for (const surface of ["app", "site"]) {
        expect((await client.rpc("track", { p: { session: randomUUID(), surface, business, seconds: 5, events: [], start: { referrer: "", landing: "/" } } })).error).toBeNull();
      }
    }
    expect(Number((await sql("SELECT count(*) AS n FROM app_private.usage_reports WHERE device IS NULL AND business_id = ANY($1)", [[shop, guestShop, partnerShop, repShop]]))[0].n)).toBe(8);

    const usage = await support.client.rpc("admin_usage", { p_days: 7 });
    expect(usage.error).toBeNull();
    expect(usage.data.active_devices).toBeGreaterThan(0);
    expect(usage.data.by_model).toContainEqual({ label: model, value: 1 });
    const sources = await support.client.rpc("admin_acquisition", { p_days: 7 });
    expect(sources.error).toBeNull();
    expect(sources.data.visitors).toBeGreaterThan(0);
  });
});
