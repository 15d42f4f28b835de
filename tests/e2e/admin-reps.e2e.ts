// The console's sales team in Chromium against the local backend: a Super Admin reaches
// "Sales team" from the console's navigation, adds a rep and gets the invite link, opens the
// rep's page, pauses and resumes the rep, unlocks their training and credits a shop by hand;
// a pass mark of 49 is refused. A team with work to follow up shows what is worth a look, the
// shops the reps talk to, one rep's all-time figures, and a shop moved between reps. Phone and
// desk sizes.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { signInToConsole } from "./lib/console";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };

beforeAll(async () => {
  const www = tempDir("admin-reps-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

/** Signs the admin into the console in a browser of its own and opens Sales team from the menu. */
async function openSalesTeam(width: number, height: number, email: string, errors: string[]) {
  const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => errors.push(e.message));
  await signInToConsole(page, site.url, email);
  if (width < 1024) await page.getByRole("button", { name: "Open menu" }).click();
  await page.getByRole("link", { name: "Sales team" }).click();
  return page;
}

describe("admin sales team", () => {
  it("adds a rep with an invite link, pauses, resumes and unlocks them", async () => {
    const email = `reps-admin-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [data.user!.id, email]);
    await backend.sql("INSERT INTO public.businesses (id, name, created_at, updated_at, settings) VALUES ('bm', 'Duka la Mkono', $1, $1, '{}')", [Date.now()]);
    const errors: string[] = [];

    for (const [width, height, name] of [[390, 844, "Baraka Kip"], [1366, 768, "Chebet Ruto"]] as const) {
      const page = await openSalesTeam(width, height, email, errors);
      await page.getByRole("heading", { name: "Sales team", level: 1 }).waitFor();

      await page.getByRole("button", { name: "Add a rep" }).click();
      await page.getByLabel("Full name").fill(name);
      await page.getByLabel("Phone (WhatsApp)").fill("0722 111 222");
      await page.getByRole("button", { name: "Add rep" }).click();
      await page.getByRole("heading", { name: `Invite link for ${name}` }).last().waitFor();
      expect(await page.locator(".reps-invite-link").textContent()).toMatch(new RegExp(`^${site.url}/rep\\?invite=[0-9a-f]{64}$`));
      await page.screenshot({ path: artifactPath(`admin-reps-invite-${width}.png`) });
      await page.getByRole("button", { name: "Done" }).click();
      await page.getByRole("link", { name }).click();
      await page.getByRole("heading", { name, level: 1 }).waitFor();
      await page.getByText("Waiting for them to open the invite link.").waitFor();

      await backend.sql("UPDATE app_private.reps SET status = 'active' WHERE name = $1", [name]);
      await page.reload();
      await page.getByRole("button", { name: "Pause" }).click();
      await page.getByText("Can see their numbers but not add shops. Their link stops crediting new shops.").waitFor();
      await page.getByRole("button", { name: "Resume" }).click();
      await page.getByRole("button", { name: "Pause" }).waitFor();
      page.once("dialog", (d) => void d.accept());
      await page.getByRole("button", { name: "Unlock without the exam" }).click();
      await page.getByRole("button", { name: "Take back the unlock" }).waitFor();
      expect(await page.getByText("Unlocked by admin").count()).toBeGreaterThan(0);
      await page.getByRole("heading", { name: "Last 6 months" }).waitFor();
      await page.screenshot({ path: artifactPath(`admin-rep-page-${width}.png`), fullPage: true });

      if (width >= 1024) {
        // A shop the rep signed up that was not counted by itself, credited and then taken away.
        await page.getByRole("button", { name: "Credit a shop by hand" }).click();
        await page.getByPlaceholder("Search shop name, owner or phone").fill("Mkono");
        await page.getByRole("button", { name: "Credit", exact: true }).click();
        await page.getByRole("cell", { name: "Credited by an admin" }).waitFor();
        await page.screenshot({ path: artifactPath(`admin-rep-credited-${width}.png`), fullPage: true });
        await page.getByRole("button", { name: "Remove" }).click();
        await page.getByRole("dialog").getByRole("button", { name: "Remove" }).click();
        await page.getByText("No confirmed sign-ups yet.").waitFor();
      }
    }
    const reps = await backend.sql<{ name: string; status: string; waived: boolean }>("SELECT name, status, training_waived_at IS NOT NULL AS waived FROM app_private.reps ORDER BY name");
    expect(reps).toEqual([
      { name: "Baraka Kip", status: "active", waived: true },
      { name: "Chebet Ruto", status: "active", waived: true },
    ]);
    expect(errors).toEqual([]);
  }, within(240_000));

  it("shows what is worth a look, the shops the reps talk to, and moves a shop between reps", async () => {
    const email = `reps-watch-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, email]);
    const [dalia] = await backend.sql<{ id: string }>("INSERT INTO app_private.reps (name, code, area, status, created_at, joined_at) VALUES ('Dalia Wanjiru', 'DALIA1', 'Gikomba', 'active', now() - interval '40 days', now() - interval '40 days') RETURNING id");
    const [ezra] = await backend.sql<{ id: string }>("INSERT INTO app_private.reps (name, code, area, status, created_at, joined_at) VALUES ('Ezra Mutua', 'EZRA1', 'Toi', 'active', now() - interval '30 days', now() - interval '30 days') RETURNING id");
    const leads: [string, string, string, string, string, string | null, string][] = [
      [dalia.id, "Late Duka", "254711000001", "visited", "", "2020-01-01", "1 day"],
      [dalia.id, "Quiet Kiosk", "", "demo", "", null, "20 days"],
      [dalia.id, "Lost Shop", "", "lost", "price", null, "2 days"],
      [dalia.id, "Claimed Store", "", "signed_up", "", null, "1 day"],
      [dalia.id, "Shared Duka", "254722000002", "new", "", null, "12 days"],
      [ezra.id, "Shared Duka too", "254722000002", "new", "", null, "10 days"],
    ];
    for (const [rep, name, phone, stage, reason, follow, ago] of leads) {
      await backend.sql(
        "INSERT INTO app_private.rep_leads (id, rep_id, shop_name, phone, stage, lost_reason, next_follow_up, notes, created_at, last_activity_at) VALUES (gen_random_uuid(), $1, $2, $3, $4, $5, $6, 'Bring the price list', now() - $7::interval, now() - $7::interval)",
        [rep, name, phone, stage, reason, follow, ago],
      );
    }
    const errors: string[] = [];
    const shared = "Shared Duka: the same number is on the lists of Dalia Wanjiru and Ezra Mutua. The rep who added it first gets the sign-up.";
    const unfound = "Dalia Wanjiru: 1 shop marked as signed up that Tellimoro cannot find.";
    const quiet = "Dalia Wanjiru: 1 open shop has gone quiet for two weeks.";
    // Before the move Dalia has the late follow-up and Ezra has been idle; after it, the late
    // follow-up is Ezra's, which also makes him recently active.
    const alerts = {
      390: [unfound, "Dalia Wanjiru: 1 follow-up is late.", quiet, "Ezra Mutua: no shops added or updated for 10 days.", shared],
      1366: [unfound, quiet, "Ezra Mutua: 1 follow-up is late.", shared],
    };

    for (const [width, height, from, to] of [[390, 844, "Dalia Wanjiru", "Ezra Mutua"], [1366, 768, "Ezra Mutua", "Dalia Wanjiru"]] as const) {
      const page = await openSalesTeam(width, height, email, errors);
      await page.getByRole("heading", { name: "Worth a look" }).waitFor();
      await expect.poll(() => page.locator(".reps-alert > span").allTextContents()).toEqual(alerts[width]);
      await page.screenshot({ path: artifactPath(`admin-reps-alerts-${width}.png`), fullPage: true });

      // The late follow-up, moved to the other rep.
      await page.getByRole("button", { name: "Follow-up late" }).click();
      const row = page.getByRole("row", { name: /Late Duka/ });
      await row.getByRole("link", { name: from }).waitFor();
      await row.getByRole("button", { name: "Move" }).click();
      const dialog = page.getByRole("dialog");
      await dialog.getByText(`Now with ${from}.`, { exact: false }).waitFor();
      await dialog.getByLabel("Give it to").selectOption({ label: to });
      await page.screenshot({ path: artifactPath(`admin-reps-move-${width}.png`) });
      await dialog.getByRole("button", { name: "Move" }).click();
      await page.getByText("Shop moved").waitFor();
      await row.getByRole("link", { name: to }).waitFor();
      await page.screenshot({ path: artifactPath(`admin-reps-leads-${width}.png`), fullPage: true });

      // One rep's all-time figures and their list.
      await page.locator(".reps-alert", { hasText: "Dalia Wanjiru: 1 shop marked" }).getByRole("link", { name: "Open" }).click();
      await page.getByRole("heading", { name: "Dalia Wanjiru", level: 1 }).waitFor();
      await page.getByRole("heading", { name: "All time" }).waitFor();
      expect(await page.locator(".admin-bars li", { hasText: "Too expensive" }).textContent()).toContain("1");
      await page.getByRole("heading", { name: "Shops on their list" }).waitFor();
      await page.getByRole("cell", { name: /Quiet Kiosk/ }).waitFor();
      await page.screenshot({ path: artifactPath(`admin-rep-all-time-${width}.png`), fullPage: true });
    }
    const moved = await backend.sql<{ rep_id: string }>("SELECT rep_id FROM app_private.rep_leads WHERE shop_name = 'Late Duka'");
    expect(moved).toEqual([{ rep_id: dalia.id }]);
    expect(await backend.sql("SELECT count(*)::int AS n FROM public.admin_audit_log WHERE action = 'rep_lead_move'")).toEqual([{ n: 2 }]);
    expect(errors).toEqual([]);
  }, within(240_000));

  it("refuses a pass mark outside 50 to 100", async () => {
    const email = `reps-super-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const client = testClient(backend.url, backend.anonKey);
    const { data } = await client.auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [data.user!.id, email]);
    for (const mark of [49, 101]) expect((await client.rpc("admin_save_rep_training_settings", { p: { rep_training_pass: mark } })).error).not.toBeNull();
    expect((await client.rpc("admin_save_rep_training_settings", { p: { rep_training_pass: 70 } })).error).toBeNull();
  });
});
