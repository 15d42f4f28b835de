// The console's Overview and Analytics pages in Chromium against the local backend: a Support
// admin signs in, reads the seeded shops' figures on the Overview and opens Analytics and App
// usage from the console's own navigation, at phone and desk sizes.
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
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const DAY = 86_400_000;

beforeAll(async () => {
  const www = tempDir("insights-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  const now = Date.now();
  const shops: [string, string, number, object][] = [
    ["b1", "Duka la Mama Njeri", now - DAY, { owner: { name: "Njeri", whatsapp: "254712345678" } }],
    ["b2", "Kinyozi Bora", now - 40 * DAY, {}],
  ];
  for (const [id, name, at, settings] of shops)
    await backend.sql("INSERT INTO public.businesses (id, name, created_at, updated_at, settings) VALUES ($1, $2, $3, $3, $4)", [id, name, at, JSON.stringify(settings)]);
  await backend.sql("INSERT INTO app_private.business_flags (business_id, suspended) VALUES ('b2', true)");
  for (const [i, total, method] of [[1, 1200, "mpesa"], [2, 300, "cash"], [3, 450, "mpesa"]] as const) {
    await backend.sql("INSERT INTO public.sales (id, business_id, kind, status, total, created_at, updated_at, sold_at) VALUES ($1, 'b1', 'sale', 'open', $2, $3, $3, $3)", [`s${i}`, total, now - i * 3_600_000]);
    await backend.sql("INSERT INTO public.payments (id, business_id, direction, sale_id, amount, method, created_at, updated_at, paid_at) VALUES ($1, 'b1', 'in', $1, $2, $3, $4, $4, $4)", [`s${i}`, total, method, now - i * 3_600_000]);
  }
  await backend.sql(
    "INSERT INTO app_private.usage_reports (device, session, surface, business_id, report, user_agent) VALUES ('phone-1', 'visit-1', 'app', 'b1', $1, 'Mozilla/5.0 (Linux; Android 14; TECNO KI7) Chrome/120.0 Mobile Safari/537.36')",
    [JSON.stringify({ seconds: 150, installed: true, model: "KI7", lang: "sw", events: [{ k: "page", n: "/app" }, { k: "page", n: "/sales/new" }, { k: "action", n: "save:sales" }] })],
  );
  await backend.sql("INSERT INTO public.customers (id, business_id, name, created_at, updated_at) VALUES ('c1', 'b1', 'Amina', $1, $1)", [now]);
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

describe("admin insights", () => {
  it("show the overview's figures and the analytics of the seeded shops", async () => {
    const email = `insights-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { data } = await testClient(backend.url, backend.anonKey).auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, email]);
    const errors: string[] = [];

    for (const [width, height] of [[390, 844], [1366, 768]]) {
      const page = await profile(width, height);
      page.on("pageerror", (e) => errors.push(e.message));
      await signInToConsole(page, site.url, email);
      const card = (label: string) => page.locator(".admin-stat", { has: page.locator(".tile-label", { hasText: new RegExp(`^${label}$`) }) });
      await expect.poll(() => card("Businesses").locator(".tile-value").textContent()).toBe("2");
      expect(await card("Businesses").locator(".hint").textContent()).toBe("1 new this week");
      expect(await card("Active in the last 7 days").textContent()).toContain("50% of all businesses");
      expect(await card("Value of sales").locator(".tile-value").textContent()).toBe("KES 1,950");
      expect(await page.getByRole("link", { name: /Suspended businesses/ }).textContent()).toContain("1");
      expect(await page.getByRole("listitem").filter({ hasText: "Duka la Mama Njeri" }).textContent()).toContain("Njeri · 0712 345 678");
      await page.screenshot({ path: artifactPath(`admin-overview-${width}.png`), fullPage: true });

      if (width < 1024) await page.getByRole("button", { name: "Open menu" }).click();
      await page.getByRole("link", { name: "Analytics" }).click();
      await page.getByRole("heading", { name: "Analytics" }).waitFor();
      await expect.poll(() => card("Sales recorded").locator(".tile-value").textContent()).toBe("3");
      const methods = page.locator(".admin-section", { has: page.getByRole("heading", { name: "How shops' customers paid" }) });
      expect(await methods.locator(".admin-bar-label").allTextContents()).toEqual(["M-Pesa", "Cash"]);
      await page.getByRole("button", { name: "7 days" }).click();
      await expect.poll(() => page.getByRole("button", { name: "7 days" }).getAttribute("aria-pressed")).toBe("true");
      await expect.poll(() => card("New businesses").locator(".tile-value").textContent()).toBe("1");
      await page.screenshot({ path: artifactPath(`admin-analytics-${width}.png`), fullPage: true });

      if (width < 1024) await page.getByRole("button", { name: "Open menu" }).click();
      await page.getByRole("link", { name: "App usage" }).click();
      await page.getByRole("heading", { name: "App usage" }).waitFor();
      await expect.poll(() => card("Per visit").locator(".tile-value").textContent()).toBe("2 min");
      expect(await card("Per device, per day used").locator(".tile-value").textContent()).toBe("2 min");
      expect(await page.getByRole("cell", { name: "New sale or quote" }).count()).toBe(1);
      expect(await page.getByRole("cell", { name: "Saved: Sales and quotes" }).count()).toBe(1);
      await page.screenshot({ path: artifactPath(`admin-usage-${width}.png`), fullPage: true });
    }
    expect(errors).toEqual([]);
  });
});
