// The sales team's functions as the portal and hostile callers use them: another rep, a paused
// rep, a shop owner who is no rep, an anonymous session. Training is drawn and marked here, so
// a hand-in of any other questions than those drawn for the try is refused.
import { randomUUID } from "node:crypto";
import { beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { anonClient, newBusiness, signedIn, sql } from "./helpers";

const tag = Date.now().toString(36).slice(-5).toUpperCase();
// Phone numbers of this run only: other suites' shops, seeded at the same time, keep numbers of
// their own, and a lead's number is matched against every shop.
const digits = String(Date.now() % 1_000_000).padStart(6, "0");
let admin: SupabaseClient;
let repA: SupabaseClient;
let repB: SupabaseClient;
let owner: SupabaseClient;
let anonSession: SupabaseClient;
let repAId: string;
let repBId: string;

const lead = (extra: Record<string, unknown> = {}) => ({ id: randomUUID(), shop_name: "Mama Njeri Shop", owner_name: "Njeri", phone: "", area: "Gikomba", industry: "", stage: "new", lost_reason: "", notes: "", next_follow_up: null, ...extra });
const save = (who: SupabaseClient, p: Record<string, unknown>) => who.rpc("rep_save_lead", { p });
const errorText = async (call: PromiseLike<{ error: { message: string } | null }>) => (await call).error?.message ?? null;

async function newRep(name: string, code: string): Promise<{ client: SupabaseClient; id: string }> {
  const made = await admin.rpc("admin_save_rep", { p_id: null, p: { name, code, email: "", admin_note: "secret-note-for-admins" } });
  expect(made.error).toBeNull();
  const { client } = await signedIn(`rep-${code}`);
  expect((await anonClient().rpc("rep_invite_check", { p_token: made.data.invite_token })).data).toMatchObject({ name });
  expect((await client.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("claimed");
  return { client, id: made.data.id };
}

/** The answers to these questions, all right or all wrong. */
async function answersTo(ids: string[], right: boolean): Promise<Record<string, string>> {
  const rows = await sql<{ id: string; correct: string }>("SELECT id, correct FROM app_private.rep_training_questions WHERE id = ANY($1)", [ids]);
  return Object.fromEntries(rows.map((r) => [r.id, right ? r.correct : r.correct === "a" ? "b" : "a"]));
}

/** The questions of the rep's open try of a part or of the final, as the backend drew them. */
async function draw(who: SupabaseClient, module: string): Promise<string[]> {
  const { data, error } = await who.rpc("rep_training_draw", { p_module: module });
  expect(error).toBeNull();
  expect(data.module).toBe(module);
  return data.questions as string[];
}

/** The answers to the rep's open try, all right or all wrong. */
const answers = async (who: SupabaseClient, module: string, right: boolean) => answersTo(await draw(who, module), right);

beforeAll(async () => {
  const a = await signedIn("rep-admin");
  await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [a.userId, a.email]);
  admin = a.client;
  ({ client: repA, id: repAId } = await newRep("Amina Otieno", `AMI${tag}`));
  ({ client: repB, id: repBId } = await newRep("Baraka Kip", `BAR${tag}`));
  owner = (await signedIn("rep-owner")).client;
  anonSession = anonClient();
  expect((await anonSession.auth.signInAnonymously()).error).toBeNull();
});

describe("rep portal backend", () => {
  it("keeps the console's functions and the rep's home from callers who are not on the team", async () => {
    for (const who of [owner, anonSession, repA]) {
      expect((await who.rpc("admin_save_rep", { p_id: null, p: { name: "Intruder" } })).error?.code).toBe("42501");
      expect((await who.rpc("admin_rep_training_waive", { p_rep: repAId, p_on: true })).error?.code).toBe("42501");
      expect((await who.rpc("admin_reps_overview", { p_period: "" })).error?.code).toBe("42501");
      expect((await who.rpc("admin_get_rep", { p_rep: repAId, p_period: "" })).error?.code).toBe("42501");
    }
    // Support may not change the team's settings; only a Super Admin may.
    expect((await admin.rpc("admin_save_rep_settings", { p: { rep_active_sales: 3 } })).error?.code).toBe("42501");
    expect((await admin.rpc("admin_save_rep_training_settings", { p: { rep_training_pass: 60 } })).error?.code).toBe("42501");
    const team = (await admin.rpc("admin_reps_overview", { p_period: "" })).data;
    expect(team.reps.find((r: { id: string }) => r.id === repAId)).toMatchObject({ name: "Amina Otieno", admin_note: "secret-note-for-admins", has_account: true, status: "active" });
    const one = (await admin.rpc("admin_get_rep", { p_rep: repAId, p_period: "" })).data;
    expect(one.months).toHaveLength(6);
    expect(one.months[0]).toMatchObject({ period: team.period, leads: 0, signups: 0 });
    for (const who of [owner, anonSession]) {
      expect((await who.rpc("rep_home")).data).toBeNull();
      expect((await who.rpc("rep_training_home")).data).toBeNull();
      expect(await errorText(save(who, lead()))).toBe("not_rep");
      expect(await errorText(who.rpc("rep_training_draw", { p_module: "welcome" }))).toBe("not_rep");
      expect(await errorText(who.rpc("rep_training_submit", { p_module: "welcome", p_answers: await answersTo(["welcome.q1"], true) }))).toBe("not_rep");
    }
    expect((await anonClient().rpc("rep_home")).error).not.toBeNull();
  });

  it("never sends the admin's private note to the rep", async () => {
    const home = await repA.rpc("rep_home");
    expect(home.data.rep).toMatchObject({ name: "Amina Otieno", status: "active" });
    expect(JSON.stringify(home.data)).not.toContain("secret-note");
    expect(home.data.rep).not.toHaveProperty("admin_note");
  });

  it("lets an invite be claimed once, and not by an account that is already another rep", async () => {
    const made = await admin.rpc("admin_save_rep", { p_id: null, p: { name: "Chebet", code: `CHE${tag}` } });
    expect((await repA.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("already_rep");
    expect((await anonSession.rpc("rep_claim_invite", { p_token: made.data.invite_token })).error?.code).toBe("42501");
    const { client } = await signedIn("rep-che");
    expect((await client.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("claimed");
    expect((await owner.rpc("rep_claim_invite", { p_token: made.data.invite_token })).data).toBe("not_found");
    expect((await anonClient().rpc("rep_invite_check", { p_token: made.data.invite_token })).data).toBeNull();
  });

  it("refuses new shops until training is passed or waived, then checks each lead", async () => {
    expect(await errorText(save(repA, lead()))).toBe("training_required");
    expect((await admin.rpc("admin_rep_training_waive", { p_rep: repAId, p_on: true })).error).toBeNull();
    expect((await repA.rpc("rep_training_home")).data).toMatchObject({ trained: true, required: true });
    const cases: [Record<string, unknown>, string][] = [
      [{ shop_name: " x " }, "bad_shop_name"],
      [{ phone: "0712" }, "bad_phone"],
      [{ stage: "lost" }, "reason_required"],
      [{ id: "not-a-uuid" }, "bad_lead"],
    ];
    for (const [extra, code] of cases) expect(await errorText(save(repA, lead(extra)))).toBe(code);
    const first = lead({ phone: `0712 ${digits.slice(0, 3)} ${digits.slice(3)}`, next_follow_up: "2026-12-20" });
    expect((await save(repA, first)).data).toEqual({ verified: false, already_shop: false, duplicate: false });
    expect((await save(repA, { ...first, stage: "lost", lost_reason: "price" })).error).toBeNull();
    const stored = (await repA.rpc("rep_home")).data.leads.find((l: { id: string }) => l.id === first.id);
    expect(stored).toMatchObject({ phone: `254712${digits}`, stage: "lost", lost_reason: "price", next_follow_up: null });
  });

  it("keeps a rep off another rep's lead, and a paused rep off every lead", async () => {
    await admin.rpc("admin_rep_training_waive", { p_rep: repBId, p_on: true });
    const mine = lead({ shop_name: "Kibanda cha Amina" });
    expect((await save(repA, mine)).error).toBeNull();
    expect(await errorText(save(repB, { ...mine, shop_name: "Taken over" }))).toBe("lead_not_found");
    expect((await sql("SELECT shop_name, rep_id FROM app_private.rep_leads WHERE id = $1", [mine.id]))[0]).toEqual({ shop_name: "Kibanda cha Amina", rep_id: repAId });

    expect((await admin.rpc("admin_save_rep", { p_id: repBId, p: { name: "Baraka Kip", status: "paused" } })).error).toBeNull();
    expect(await errorText(save(repB, lead()))).toBe("rep_paused");
    expect((await repB.rpc("rep_home")).data.rep.status).toBe("paused");
    expect((await anonClient().rpc("check_rep_code", { p_code: `bar${tag}` })).data).toBeNull();
    await admin.rpc("admin_save_rep", { p_id: repBId, p: { name: "Baraka Kip", status: "active" } });
  });

  it("marks a try against the questions drawn for it, not any set of the part, and draws anew after a hand-in", async () => {
    const submit = (who: SupabaseClient, module: string, a: Record<string, unknown>) => who.rpc("rep_training_submit", { p_module: module, p_answers: a });
    const whole = await sql<{ id: string; correct: string }>("SELECT id, correct FROM app_private.rep_training_questions WHERE module = 'welcome'");
    expect(whole.length).toBeGreaterThan(5);
    // Nothing drawn yet: nothing to hand in.
    expect(await errorText(submit(repA, "welcome", await answersTo(whole.slice(0, 5).map((q) => q.id), true)))).toBe("bad_answers");
    const drawn = await draw(repA, "welcome");
    expect([drawn.length, new Set(drawn).size, drawn.every((id) => whole.some((q) => q.id === id))]).toEqual([5, 5, true]);
    // Opened again before it is handed in, it is the same try.
    expect(await draw(repA, "welcome")).toEqual(drawn);
    const full = await answersTo(drawn, true);
    const notDrawn = whole.find((q) => !drawn.includes(q.id))!;
    const crafted: [string, Record<string, unknown>][] = [
      ["welcome", Object.fromEntries(whole.map((q) => [q.id, q.correct]))],
      ["welcome", { [drawn[0]]: full[drawn[0]] }],
      // Another set of the part, as the rep would pick one: four drawn and one it knows.
      ["welcome", { ...Object.fromEntries(drawn.slice(1).map((id) => [id, full[id]])), [notDrawn.id]: notDrawn.correct }],
      ["welcome", { ...full, [drawn[0]]: "z" }],
      ["nosuch", full],
    ];
    for (const [module, a] of crafted) expect(await errorText(submit(repA, module, a))).toBe("bad_answers");
    expect(await errorText(submit(repA, "final", full))).toBe("modules_first");
    expect(await errorText(repA.rpc("rep_training_draw", { p_module: "final" }))).toBe("modules_first");
    // Another rep cannot hand in this rep's try, nor learn it by answering it.
    expect(await errorText(submit(repB, "welcome", full))).toBe("bad_answers");

    const failed = await submit(repA, "welcome", await answersTo(drawn, false));
    expect(failed.data).toMatchObject({ passed: false, score: 0, total: 5 });
    // The try is closed: the same answers again are out of date, and the next try is drawn anew.
    expect(await errorText(submit(repA, "welcome", full))).toBe("bad_answers");
    const passed = await submit(repA, "welcome", await answers(repA, "welcome", true));
    expect(passed.data).toMatchObject({ passed: true, score: 5, total: 5 });
    expect(passed.data.results[0]).toMatchObject({ right: true });
    expect(passed.data.state.modules.welcome).toEqual({ attempts: 2, best: 100, passed: true });
  });

  it("opens the final only after every part, draws it from every part, and marks it against that draw", async () => {
    const modules = (await sql<{ module: string }>("SELECT DISTINCT module FROM app_private.rep_training_questions")).map((r) => r.module);
    for (const m of modules) expect((await repB.rpc("rep_training_submit", { p_module: m, p_answers: await answers(repB, m, true) })).data.passed).toBe(true);
    const all = await sql<{ id: string; module: string; correct: string }>("SELECT id, module, correct FROM app_private.rep_training_questions ORDER BY module, id");
    const exam = await draw(repB, "final");
    expect(exam).toHaveLength(20);
    expect(new Set(exam).size).toBe(20);
    for (const m of modules) expect(exam.filter((id) => all.find((q) => q.id === id)!.module === m).length).toBeGreaterThanOrEqual(2);
    // A set drawn from every part that is not this try's is refused.
    const perModule = modules.flatMap((m) => all.filter((q) => q.module === m && !exam.includes(q.id)).slice(0, 2));
    const other = Object.fromEntries([...perModule, ...all.filter((q) => !perModule.includes(q))].slice(0, 20).map((q) => [q.id, q.correct]));
    expect(await errorText(repB.rpc("rep_training_submit", { p_module: "final", p_answers: other }))).toBe("bad_answers");
    const marked = await repB.rpc("rep_training_submit", { p_module: "final", p_answers: await answersTo(exam, true) });
    expect(marked.data).toMatchObject({ passed: true, total: 20, state: { trained: true, final: { passed: true } } });
  });

  it("counts a shop for the rep whose code its owner claims, once, and only for the owner's own shop", async () => {
    const shop = await newBusiness(owner, "Duka la Code");
    expect((await anonClient().rpc("check_rep_code", { p_code: `ami${tag}` })).data).toEqual({ kind: "rep", name: "Amina Otieno" });
    expect((await repB.rpc("claim_rep_code", { p_business: shop, p_code: `AMI${tag}` })).error?.code).toBe("42501");
    expect((await owner.rpc("claim_rep_code", { p_business: shop, p_code: `AMI${tag}` })).data).toBe("claimed");
    expect((await owner.rpc("claim_rep_code", { p_business: shop, p_code: `BAR${tag}` })).data).toBe("already_claimed");
    const home = (await repA.rpc("rep_home")).data;
    expect(home.totals.signups).toBe(1);
    expect(home.shops).toEqual([expect.objectContaining({ name: "Duka la Code", sales: 0, state: "new" })]);
    expect(home.leaderboard.find((r: { me: boolean }) => r.me)).toMatchObject({ name: "Amina Otieno", signups: 1 });
  });

  it("confirms a lead when its phone number signs up after it, and marks a number that joined before", async () => {
    const earlier = await newBusiness(owner, "Old Duka");
    await owner.from("businesses").upsert([{ id: earlier, name: "Old Duka", updated_at: Date.now() + 1, settings: { owner: { whatsapp: `+254 733 ${digits}` } } }]);
    const before = lead({ shop_name: "Old Duka", phone: `0733${digits}` });
    expect((await save(repA, before)).data).toMatchObject({ verified: false, already_shop: true });
    const after = lead({ shop_name: "New Duka", phone: `0744${digits}`, stage: "demo" });
    expect((await save(repA, after)).data).toMatchObject({ verified: false, duplicate: false });
    expect((await save(repB, lead({ shop_name: "New Duka too", phone: `0744${digits}` }))).data).toMatchObject({ duplicate: true });
    const joined = await newBusiness(owner, "New Duka");
    await owner.from("businesses").upsert([{ id: joined, name: "New Duka", updated_at: Date.now() + 1, settings: { owner: { whatsapp: `0744 ${digits}` } } }]);
    const home = (await repA.rpc("rep_home")).data;
    expect(home.leads.find((l: { id: string }) => l.id === after.id)).toMatchObject({ verified: true, stage: "signed_up", business_id: joined });
    // Once confirmed, the rep's edits keep the platform's stage and phone.
    expect((await save(repA, { ...after, stage: "lost", lost_reason: "price", phone: "" })).error).toBeNull();
    expect((await sql("SELECT stage, phone FROM app_private.rep_leads WHERE id = $1", [after.id]))[0]).toEqual({ stage: "signed_up", phone: `254744${digits}` });
    expect((await sql("SELECT rep_id, how FROM app_private.rep_signups WHERE business_id = $1", [joined]))[0]).toEqual({ rep_id: repAId, how: "phone" });
  });

  it("lets only a Super Admin credit a shop to a rep by hand, moving it from another rep, or take it away", async () => {
    const shop = await newBusiness(owner, "Duka la Mkono");
    const set = (who: SupabaseClient, rep: string | null) => who.rpc("admin_set_rep_signup", { p_business: shop, p_rep: rep });
    for (const who of [admin, owner, anonSession, repA]) expect((await set(who, repAId)).error?.code).toBe("42501");
    const sup = await signedIn("rep-super");
    await sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [sup.userId, sup.email]);
    expect((await set(sup.client, repBId)).error).toBeNull();
    expect((await set(sup.client, repAId)).error).toBeNull();
    expect(await sql("SELECT rep_id, how FROM app_private.rep_signups WHERE business_id = $1", [shop])).toEqual([{ rep_id: repAId, how: "admin" }]);
    expect((await set(sup.client, null)).error).toBeNull();
    expect(await sql("SELECT 1 FROM app_private.rep_signups WHERE business_id = $1", [shop])).toEqual([]);
  });
});
