// The console's Website and sources and Projections pages in Chromium against the local
// backend: a Support admin reaches both from the console's navigation at phone and desk sizes,
// reads where the seeded visitors came from, and works the projection's scenarios.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { signInToConsole } from "./lib/console";
import { downloadedBytes } from "./lib/download";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const DAY = 86_400_000;

beforeAll(async () => {
  const www = tempDir("sources-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  // Four shops in ten days of history: a sign-up pace of 4 × 30 / 10 = 12 a month.
  const now = Date.now();
  for (const [i, ago] of [1, 4, 7, 9].entries())
    await backend.sql("INSERT INTO public.businesses (id, name, created_at, updated_at) VALUES ($1, $2, $3, $3)", [`b${i}`, `Duka ${i}`, now - ago * DAY]);
  await backend.sql("INSERT INTO public.sales (id, business_id, kind, status, total, created_at, updated_at, sold_at) VALUES ('s1', 'b0', 'sale', 'open', 500, $1, $1, $1)", [now - 3_600_000]);
  const report = (device: string, surface: string, business: string | null, r: object) =>
    backend.sql("INSERT INTO app_private.usage_reports (device, session, surface, business_id, report) VALUES ($1, $2, $3, $4, $5)", [device, `${device}-${surface}`, surface, business, JSON.stringify(r)]);
  await report("from-ai", "site", null, { seconds: 90, events: [{ k: "page", n: "/" }], start: { referrer: "chatgpt.com", landing: "/" } });
  await report("from-ai", "app", "b0", { seconds: 30, events: [] });
  await report("from-ad", "site", null, { seconds: 30, events: [{ k: "page", n: "/" }], start: { referrer: "", utm_source: "facebook", utm_medium: "cpc", utm_campaign: "december", landing: "/for/salon" } });
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(width: number, height: number): Promise<Page> {
  const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  return context.newPage();
}

describe("admin sources and projections", () => {
  it("show where visitors came from and project the months ahead under each scenario", async () => {
    const email = `sources-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, email]);
    const errors: string[] = [];

    for (const [width, height] of [[390, 844], [1366, 768]]) {
      const page = await profile(width, height);
      page.on("pageerror", (e) => errors.push(e.message));
      const open = async (link: string) => {
        if (width < 1024) await page.getByRole("button", { name: "Open menu" }).click();
        await page.getByRole("link", { name: link }).click();
      };
      const card = (label: string | RegExp) => page.locator(".admin-stat", { has: page.locator(".tile-label", { hasText: label }) });
      const section = (title: string) => page.locator(".admin-section", { has: page.getByRole("heading", { name: title, exact: true }) });

      await signInToConsole(page, site.url, email);

      await open("Website and sources");
      await page.getByRole("heading", { name: "Website and sources" }).waitFor();
      await expect.poll(() => card("Website visitors").locator(".tile-value").textContent()).toBe("2");
      expect(await card("Website visitors").locator(".hint").textContent()).toBe("2 pages viewed");
      expect(await card("Time on the website").locator(".tile-value").textContent()).toBe("1 min");
      expect(await card("Went on to open the app").textContent()).toContain("50% of new visitors");
      expect(await section("AI search").getByRole("cell", { name: /chatgpt\.com/ }).count()).toBe(1);
      expect(await section("Campaign links").getByRole("cell", { name: "facebook · cpc" }).count()).toBe(1);
      expect(await section("Blog posts").textContent()).toContain("No visitor has landed on a blog post.");
      await page.screenshot({ path: artifactPath(`admin-sources-${width}.png`), fullPage: true });

      await open("Projections");
      await page.getByRole("heading", { name: "Projections" }).waitFor();
      await expect.poll(() => card("Sign-up pace").locator(".tile-value").textContent()).toBe("12 / month");
      expect(await card("Sign-up pace").locator(".hint").textContent()).toBe("4 joined in the last 30 days, counted over 10 days");
      expect(await page.getByRole("note").textContent()).toContain("Only 10 days of real figures so far.");
      expect(await page.getByRole("button", { name: "Expected" }).getAttribute("aria-pressed")).toBe("true");
      // The outlook: the chosen scenario's line with the others for range, and its key.
      expect((await page.locator(".line-chart-legend li").allTextContents()).sort()).toEqual(["Ambitious", "Cautious", "Expected"]);
      expect(await page.locator(".line-chart-legend li.strong").textContent()).toBe("Expected");
      const table = () => page.locator(".admin-section", { has: page.getByRole("heading", { name: "Month by month" }) }).locator("tbody tr");
      expect(await table().count()).toBe(7); // this month and six ahead
      await page.getByRole("button", { name: "12 months" }).click();
      await expect.poll(() => table().count()).toBe(13);
      // Typing a box switches to the page's own numbers, kept across a reload.
      await page.getByLabel(/^New businesses in /).fill("40");
      await expect.poll(() => page.getByRole("button", { name: "Your numbers" }).getAttribute("aria-pressed")).toBe("true");
      expect(await page.getByLabel(/^Sign-up growth/).inputValue()).toBe("10");
      await page.reload();
      await expect.poll(() => page.getByLabel(/^New businesses in /).inputValue()).toBe("40");
      expect(await table().count()).toBe(13);
      const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Export CSV" }).click()]);
      expect(download.suggestedFilename()).toMatch(/^tellimoro-projections-own-\d{4}-\d{2}-\d{2}\.csv$/);
      const csv = (await downloadedBytes(download)).toString("utf8");
      expect(csv.split("\r\n")[0]).toBe("Month,Status,New businesses,Businesses,Active businesses,Sales recorded,Value of sales (KES),Website visitors");
      expect(csv).toContain(",in progress,");
      await page.screenshot({ path: artifactPath(`admin-projections-${width}.png`), fullPage: true });
      await page.getByRole("button", { name: "Clear" }).click();
      await expect.poll(() => page.getByRole("button", { name: "Your numbers" }).count()).toBe(0);
      expect(await page.getByLabel(/^New businesses in /).inputValue()).toBe("12");
    }
    expect(errors).toEqual([]);
  });
});
