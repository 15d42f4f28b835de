// The console's watch over the sales team: the all-time figures and warnings it reads, the list
// of every rep's shops, and moving a shop to another rep. Tried as a shop owner, a rep, an
// anonymous session and a caller without a session, and as Support and Super Admin.
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn, sql } from "./helpers";

const tag = Date.now().toString(36).slice(-5).toUpperCase();
let support: SupabaseClient;
let boss: SupabaseClient;
let owner: SupabaseClient;
let anonSession: SupabaseClient;
const reps: Record<"a" | "b" | "gone", { client: SupabaseClient; id: string }> = {} as never;
// Shops on rep A's list, by what the console should find them as.
const ids = { fresh: randomUUID(), late: randomUUID(), quiet: randomUUID(), unverified: randomUUID(), lost: randomUUID(), matched: randomUUID(), shared: randomUUID() };

const lead = (id: string, extra: Record<string, unknown> = {}) => ({ id, shop_name: "Duka", owner_name: "", phone: "", area: "", industry: "", stage: "new", lost_reason: "", notes: "", next_follow_up: null, ...extra });

async function newRep(name: string, code: string): Promise<{ client: SupabaseClient; id: string }> {
  const made = await support.rpc("admin_save_rep", { p_id: null, p: { name, code } });
  const { client } = await signedIn(`team-${code}`);
  expect((await client.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("claimed");
  expect((await support.rpc("admin_rep_training_waive", { p_rep: made.data.id, p_on: true })).error).toBeNull();
  return { client, id: made.data.id };
}

async function admin(tagName: string, role: string): Promise<SupabaseClient> {
  const a = await signedIn(tagName);
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, $3)", [a.userId, a.email, role]);
  return a.client;
}

beforeAll(async () => {
  support = await admin("team-support", "support");
  boss = await admin("team-boss", "super_admin");
  reps.a = await newRep(`Amina ${tag}`, `TA${tag}`);
  reps.b = await newRep(`Baraka ${tag}`, `TB${tag}`);
  reps.gone = await newRep(`Gone ${tag}`, `TG${tag}`);
  owner = (await signedIn("team-owner")).client;
  anonSession = anonClient();
  expect((await anonSession.auth.signInAnonymously()).error).toBeNull();

  const a = reps.a.client;
  const saves: [SupabaseClient, Record<string, unknown>][] = [
    [a, lead(ids.fresh, { shop_name: `Fresh ${tag}`, area: "Gikomba", phone: "0711 000 001", notes: "Come back Friday" })],
    [a, lead(ids.late, { shop_name: `Late ${tag}`, next_follow_up: "2020-01-01" })],
    [a, lead(ids.quiet, { shop_name: `Quiet ${tag}`, stage: "visited" })],
    [a, lead(ids.unverified, { shop_name: `Unverified ${tag}`, stage: "signed_up" })],
    [a, lead(ids.lost, { shop_name: `Lost ${tag}`, stage: "lost", lost_reason: "price" })],
    [a, lead(ids.matched, { shop_name: `Matched ${tag}`, phone: "0722 000 002" })],
    [a, lead(ids.shared, { shop_name: `Shared ${tag}`, phone: "0733 000 003" })],
    [reps.b.client, lead(randomUUID(), { shop_name: `Shared too ${tag}`, phone: "0733000003" })],
  ];
  for (const [who, p] of saves) expect((await who.rpc("rep_save_lead", { p })).error).toBeNull();
  await sql("UPDATE app_private.rep_leads SET last_activity_at = now() - interval '20 days' WHERE id = $1", [ids.quiet]);
  // The matched shop joins with the number, and also claims a partner's invite code.
  const shop = await newBusiness(owner, `Matched ${tag}`);
  await owner.from("businesses").upsert([{ id: shop, name: `Matched ${tag}`, updated_at: Date.now() + 1, settings: { owner: { whatsapp: "0722000002" } } }]);
  await sql("INSERT INTO app_private.partners (name, code, status) VALUES ($1, $2, 'active')", [`Partner ${tag}`, `TP${tag}`]);
  expect((await owner.rpc("claim_referral", { p_business: shop, p_code: `TP${tag}` })).data).toBe("claimed");
  expect((await a.rpc("rep_home")).data.totals.signups).toBe(1);
  // A confirmed sign-up, old enough and without sales, counts as not using the app.
  await sql("UPDATE app_private.rep_signups SET created_at = now() - interval '60 days' WHERE business_id = $1", [shop]);
  expect((await support.rpc("admin_save_rep", { p_id: reps.gone.id, p: { name: `Gone ${tag}`, status: "left" } })).error).toBeNull();
});

const list = (who: SupabaseClient, over: Record<string, unknown> = {}) =>
  who.rpc("admin_list_rep_leads", { p_rep: reps.a.id, p_stage: "all", p_search: "", p_limit: 50, p_offset: 0, ...over });
const move = (who: SupabaseClient, leadId: string, rep: string) => who.rpc("admin_move_rep_lead", { p_lead: leadId, p_rep: rep });

describe("sales team console", () => {
  it("keeps the list and the move from callers who are not admins", async () => {
    for (const who of [owner, anonSession, reps.a.client]) {
      expect((await list(who)).error?.code).toBe("42501");
      expect((await move(who, ids.fresh, reps.b.id)).error?.code).toBe("42501");
    }
    expect((await list(anonClient())).error).not.toBeNull();
    expect((await move(anonClient(), ids.fresh, reps.b.id)).error).not.toBeNull();
    expect(await sql("SELECT rep_id FROM app_private.rep_leads WHERE id = $1", [ids.fresh])).toEqual([{ rep_id: reps.a.id }]);
    expect((await list(support, { p_stage: "everything" })).error?.message).toBe("bad_filter");
  });

  it("gives the all-time figures and what is worth a look", async () => {
    const overview = (await support.rpc("admin_reps_overview", { p_period: "" })).data;
    const a = overview.reps.find((r: { id: string }) => r.id === reps.a.id);
    expect(a.totals).toEqual({ leads: 7, open: 4, lost: 1, signups: 1, using: 0, quiet: 1, unverified: 1 });
    expect(a).toMatchObject({ stale: 1, overdue: 1 });
    const shared = overview.shared_numbers.find((s: { phone: string }) => s.phone === "254733000003");
    expect(shared).toEqual({ phone: "254733000003", shop: `Shared ${tag}`, reps: [{ id: reps.a.id, name: `Amina ${tag}` }, { id: reps.b.id, name: `Baraka ${tag}` }] });
    expect(overview.double_credits.filter((d: { rep_id: string }) => d.rep_id === reps.a.id)).toEqual([
      expect.objectContaining({ shop: `Matched ${tag}`, rep_name: `Amina ${tag}`, kind: "partner", other: `Partner ${tag}`, code: `TP${tag}` }),
    ]);
    const one = (await support.rpc("admin_get_rep", { p_rep: reps.a.id, p_period: "" })).data;
    expect(one).toMatchObject({ totals: a.totals, lost_reasons: { price: 1 } });
  });

  it("lists the shops by filter and search, a page at a time", async () => {
    const cases: [Record<string, unknown>, string[]][] = [
      [{ p_stage: "open" }, [ids.fresh, ids.late, ids.quiet, ids.shared]],
      [{ p_stage: "overdue" }, [ids.late]],
      [{ p_stage: "stale" }, [ids.quiet]],
      [{ p_stage: "unverified" }, [ids.unverified]],
      [{ p_stage: "verified" }, [ids.matched]],
      [{ p_stage: "lost" }, [ids.lost]],
      [{ p_search: "gikomba" }, [ids.fresh]],
      [{ p_search: "0711 000" }, [ids.fresh]],
      [{ p_search: "%_" }, []],
      [{ p_rep: null, p_search: `shared` }, [ids.shared]],
    ];
    for (const [over, want] of cases) {
      const got = (await list(support, over)).data;
      const mine = got.rows.filter((r: { shop_name: string }) => r.shop_name.endsWith(tag) && r.shop_name !== `Shared too ${tag}`);
      expect(mine.map((r: { id: string }) => r.id).sort(), JSON.stringify(over)).toEqual([...want].sort());
    }
    const all = (await list(support, { p_rep: null, p_search: tag })).data;
    expect(all.total).toBe(8);
    const page = (await list(support, { p_limit: 3, p_offset: 6 })).data;
    expect(page).toMatchObject({ total: 7, rows: [expect.objectContaining({ rep_name: `Amina ${tag}` })] });
    expect((await list(support, { p_search: "Fresh" })).data.rows[0]).toMatchObject({ phone: "254711000001", notes: "Come back Friday", verified: false });
  });

  it("moves an unmatched shop to a rep who has not left, for Support and Super Admin alike, and writes it down", async () => {
    expect((await move(support, ids.matched, reps.b.id)).error?.message).toBe("lead_matched");
    expect((await move(support, ids.fresh, reps.gone.id)).error?.message).toBe("rep_left");
    expect((await move(support, ids.fresh, randomUUID())).error?.message).toBe("rep_not_found");
    expect((await move(support, randomUUID(), reps.b.id)).error?.message).toBe("lead_not_found");
    expect(await sql("SELECT rep_id FROM app_private.rep_leads WHERE id = ANY($1)", [[ids.fresh, ids.matched]])).toEqual([{ rep_id: reps.a.id }, { rep_id: reps.a.id }]);

    expect((await move(support, ids.fresh, reps.b.id)).error).toBeNull();
    expect((await move(boss, ids.late, reps.b.id)).error).toBeNull();
    const bLeads = (await reps.b.client.rpc("rep_home")).data.leads.map((l: { id: string }) => l.id);
    expect(bLeads).toEqual(expect.arrayContaining([ids.fresh, ids.late]));
    expect((await reps.b.client.rpc("rep_home")).data.leads.find((l: { id: string }) => l.id === ids.fresh)).toMatchObject({ notes: "Come back Friday" });
    // The rep who had it can no longer change it.
    expect((await reps.a.client.rpc("rep_save_lead", { p: lead(ids.fresh, { shop_name: "Taken back" }) })).error?.message).toBe("lead_not_found");
    const audit = await sql<{ detail: { from: string; to: string } }>("SELECT detail FROM public.admin_audit_log WHERE action = 'rep_lead_move' AND target = $1", [ids.fresh]);
    expect(audit).toEqual([{ detail: expect.objectContaining({ from: reps.a.id, to: reps.b.id }) }]);
  });

  it("counts a month to its last Nairobi evening and names six different months", async () => {
    await sql("INSERT INTO app_private.rep_leads (id, rep_id, shop_name, stage, created_at) VALUES ($1, $2, 'Last day', 'new', '2026-10-31 23:30+03')", [randomUUID(), reps.gone.id]);
    const one = (await support.rpc("admin_get_rep", { p_rep: reps.gone.id, p_period: "2026-10" })).data;
    expect(one.month.leads).toBe(1);
    expect(one.months.map((m: { period: string; leads: number }) => [m.period, m.leads])).toEqual([
      ["2026-10", 1], ["2026-09", 0], ["2026-08", 0], ["2026-07", 0], ["2026-06", 0], ["2026-05", 0],
    ]);
  });
});

describe("counting a rep's shops", () => {
  const nairobiMonth = (at: number) => new Date(at + 3 * 3_600_000).toISOString().slice(0, 7);

  it("counts a shop matched by its number in the month it joined, before the rep opens the portal, and using it by real sales only", async () => {
    const rep = await newRep(`Chebet ${tag}`, `TC${tag}`);
    const phone = `07${String(Date.now()).slice(-8)}`;
    const saved = lead(randomUUID(), { shop_name: `Chebet shop ${tag}`, phone });
    expect((await rep.client.rpc("rep_save_lead", { p: saved })).error).toBeNull();
    // The rep saved the number ten weeks ago; the shop joined six weeks ago (the backend's time
    // when it first stored it) and backs up now.
    await sql("UPDATE app_private.rep_leads SET created_at = now() - interval '70 days' WHERE id = $1", [saved.id]);
    const joined = Date.now() - 42 * 86_400_000;
    const shop = randomUUID();
    expect((await owner.from("businesses").upsert([{ id: shop, name: `Chebet shop ${tag}`, created_at: joined, updated_at: Date.now(), deleted_at: null, settings: {} }])).error).toBeNull();
    await sql("UPDATE public.businesses SET created_at = $2 WHERE id = $1", [shop, joined]);
    expect((await owner.from("businesses").upsert([{ id: shop, name: `Chebet shop ${tag}`, created_at: Date.now(), updated_at: Date.now() + 1, deleted_at: null, settings: { owner: { whatsapp: phone } } }])).error).toBeNull();

    const one = (await support.rpc("admin_get_rep", { p_rep: rep.id, p_period: "" })).data;
    expect(one.shops).toEqual([expect.objectContaining({ business_id: shop, how: "phone", sales: 0 })]);
    expect(Date.parse(one.shops[0].signed_at)).toBe(joined);
    const byMonth = Object.fromEntries(one.months.map((m: { period: string; signups: number }) => [m.period, m.signups]));
    expect(byMonth[nairobiMonth(joined)]).toBe(1);
    expect(byMonth[nairobiMonth(Date.now())]).toBe(0);

    // Nine real sales, and what is not a sale: a quote, an opening balance, a cancelled and a deleted
    // sale, and a gift card sold.
    const sale = (n: number, extra: Record<string, unknown> = {}) => ({ id: randomUUID(), business_id: shop, created_at: 1, updated_at: 1, deleted_at: null, number: `INV-CH${String(n).padStart(4, "0")}`, kind: "sale", status: "open", total: 100, items: [], ...extra });
    const rows = [...Array.from({ length: 9 }, (_, i) => sale(i + 1)), sale(20, { kind: "quote" }), sale(21, { kind: "opening" }), sale(22, { status: "void" }), sale(23, { deleted_at: 2 }),
      sale(24, { total: 10_000, items: [{ product_id: null, name: "Gift card CH4R7T2W", unit: "", factor: 1, qty: 1, price: 10_000, line_total: 10_000 }] })];
    expect((await owner.from("sales").upsert(rows)).error).toBeNull();
    const home = async () => (await rep.client.rpc("rep_home")).data;
    expect((await home()).totals.using).toBe(0);
    expect((await home()).shops).toEqual([expect.objectContaining({ sales: 9, state: "quiet" })]);
    expect(Date.parse((await home()).shops[0].signed_at)).toBe(joined);
    expect((await owner.from("sales").upsert([sale(10)])).error).toBeNull();
    expect((await home()).totals.using).toBe(1);
    expect((await support.rpc("admin_get_rep", { p_rep: rep.id, p_period: "" })).data.totals).toMatchObject({ signups: 1, using: 1 });
  });

  it("refuses a rep's code of 1 to 3 characters, for a new rep and a changed code", async () => {
    for (const code of ["A", "AB", "x-y-z"]) {
      expect((await support.rpc("admin_save_rep", { p_id: null, p: { name: `Short ${tag}`, code } })).error?.message, code).toBe("bad_code");
    }
    expect((await support.rpc("admin_save_rep", { p_id: reps.b.id, p: { name: `Baraka ${tag}`, code: "TB1" } })).error?.message).toBe("bad_code");
    expect(await sql("SELECT code FROM app_private.reps WHERE id = $1", [reps.b.id])).toEqual([{ code: `TB${tag}` }]);
    expect(await sql("SELECT 1 FROM app_private.reps WHERE name = $1", [`Short ${tag}`])).toEqual([]);
  });

  it("writes who changed the sales team and on what into the activity log", async () => {
    const email = (await support.auth.getUser()).data.user!.email;
    expect((await support.rpc("admin_save_rep", { p_id: reps.b.id, p: { name: `Baraka ${tag}`, area: "Kisumu" } })).error).toBeNull();
    // The rep has a sign-in: a link for them to set it afresh.
    expect((await support.rpc("admin_rep_invite", { p_rep: reps.gone.id, p_reset: true })).error).toBeNull();
    expect((await boss.rpc("admin_save_rep_settings", { p: {} })).error).toBeNull();
    const log = (await support.rpc("admin_audit", { p_limit: 200, p_offset: 0 })).data.rows as { admin_email: string; action: string; target_type: string; target_label: string; target_id: string }[];
    const entry = (action: string, target: string) => log.find((r) => r.action === action && r.target_id === target);
    expect(entry("rep_save", reps.b.id)).toMatchObject({ admin_email: email, target_type: "rep", target_label: `Baraka ${tag}` });
    expect(entry("rep_invite", reps.gone.id)).toMatchObject({ admin_email: email, target_type: "rep", target_label: `Gone ${tag}` });
    expect(entry("rep_lead_move", ids.fresh)).toMatchObject({ admin_email: email, target_type: "rep_lead", target_label: `Fresh ${tag}` });
    expect(log.find((r) => r.action === "rep_settings")).toMatchObject({ admin_email: expect.stringContaining("@"), target_type: "settings", target_label: "Sales team" });
  });
});
