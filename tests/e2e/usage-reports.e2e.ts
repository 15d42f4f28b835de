// Usage reports against the local backend in Chromium: a shop owner's app sends its visit and
// a fault whose text holds markup; an admin signs in to the console, finds the shop through
// its own navigation and reads the fault as plain text in the shop's usage panel.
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
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const FAULT = '<img src=x onerror="window.__injected=1">Till drawer jammed';

beforeAll(async () => {
  const www = tempDir("usage-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);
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

function meta(page: Page, key: string): Promise<unknown> {
  return page.evaluate(
    (k) =>
      new Promise((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const get = open.result.transaction("meta").objectStore("meta").get(k);
          get.onsuccess = () => resolve(get.result?.value ?? null);
        };
        open.onerror = () => resolve(null);
      }),
    key,
  );
}

async function until<T>(read: () => Promise<T>, ok: (v: T) => boolean, ms = 20_000): Promise<T> {
  const end = Date.now() + within(ms);
  let v = await read();
  while (!ok(v) && Date.now() < end) {
    await new Promise((r) => setTimeout(r, 250));
    v = await read();
  }
  return v;
}

describe("usage reports", () => {
  let businessId = "";

  it("reach the backend from the app, naming the signed-in owner's shop", async () => {
    const owner = await profile(390, 844);
    await owner.goto(`${site.url}/app`);
    await owner.getByRole("button", { name: "Kiswahili" }).click();
    await owner.getByRole("button", { name: "Anzisha duka" }).click();
    await owner.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
    await owner.getByRole("radio", { name: /Duka au kioski/ }).click();
    await owner.getByLabel("Jina la biashara").fill("Duka la Ripoti");
    await owner.getByLabel("Jina lako").fill("Mama Ripoti");
    await owner.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
    await owner.getByLabel(/^Barua pepe/).fill(`usage-${crypto.randomUUID().slice(0, 8)}@example.co.ke`);
    await owner.getByLabel("Chagua nenosiri", { exact: true }).fill("duka-la-ripoti-1");
    await owner.getByRole("button", { name: "Anza", exact: true }).click();
    await owner.locator(".app-frame").waitFor({ timeout: within(30_000) });
    businessId = String(await meta(owner, "business_id"));
    // The device's id is made with its first usage event, which can come after the frame.
    const device = await until(() => owner.evaluate(() => localStorage.getItem("tellimoro.device")), (v) => typeof v === "string");
    expect(device).toMatch(/^[0-9a-f-]{36}$/);

    // An uncaught fault is reported at once, with the shop, since an account is signed in.
    await until(() => meta(owner, "business_id"), (v) => typeof v === "string");
    await owner.waitForFunction(() => !!localStorage.getItem("pembrix.auth"));
    await owner.evaluate((text) => setTimeout(() => { throw new Error(text); }), FAULT);
    const rows = await until(
      () => backend.sql<{ business_id: string | null; report: { errors: { m: string; k: string }[]; events: { k: string; n: string }[] } }>(
        "SELECT business_id, report FROM app_private.usage_reports WHERE device = $1 ORDER BY id", [device]),
      (r) => r.some((x) => x.report.errors.length > 0),
    );
    const withFault = rows.find((r) => r.report.errors.length > 0)!;
    expect(withFault.business_id).toBe(businessId);
    expect(withFault.report.errors[0]).toMatchObject({ m: `Error: ${FAULT}`, k: "error" });
    expect(rows.flatMap((r) => r.report.events).some((e) => e.k === "page" && e.n === "/app")).toBe(true);
  });

  it("show a fault's markup as text in the admin panel, at phone and desk sizes", async () => {
    const email = `admin-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const admin = testClient(backend.url, backend.anonKey);
    const { data } = await admin.auth.signUp({ email, password: "admin-pass-1" });
    await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'support')", [data.user!.id, email]);

    for (const [width, height] of [[390, 844], [1366, 768]]) {
      const page = await profile(width, height);
      await page.goto(`${site.url}/admin`);
      await page.getByLabel("Email").waitFor();
      await page.screenshot({ path: artifactPath(`admin-sign-in-${width}.png`) });
      await page.getByLabel("Email").fill(email);
      await page.getByLabel("Password", { exact: true }).fill("admin-pass-1");
      await page.getByRole("button", { name: "Sign in" }).click();
      if (width < 1024) {
        await page.getByRole("button", { name: "Open menu" }).click();
        await page.screenshot({ path: artifactPath(`admin-menu-${width}.png`) });
      }
      await page.getByRole("navigation", { name: "Admin" }).getByRole("link", { name: "Businesses", exact: true }).click();
      await expect.poll(() => page.title()).toBe("Businesses · Tellimoro Admin");
      // The overview being left lists the newest businesses too: the link awaited is the list's,
      // to this test's shop (a test tried again makes a second one of the same name).
      const shopLink = page.locator(".admin-table").locator(`a[href="/admin/businesses/${businessId}"]`);
      await shopLink.waitFor();
      if (width < 1024) {
        // Choosing the page already open closes the menu too.
        await page.getByRole("button", { name: "Open menu" }).click();
        await page.getByRole("navigation", { name: "Admin" }).getByRole("link", { name: "Businesses", exact: true }).click();
        await expect.poll(() => page.getByRole("button", { name: "Open menu" }).getAttribute("aria-expanded")).toBe("false");
      }
      await page.screenshot({ path: artifactPath(`admin-businesses-${width}.png`) });
      await shopLink.click();
      // A business's page is named after the business.
      await expect.poll(() => page.title()).toBe("Duka la Ripoti · Tellimoro Admin");
      const fault = page.locator("[data-faults] code").first();
      await fault.waitFor({ timeout: within(20_000) });
      expect(await fault.textContent()).toBe(`Error: ${FAULT}`);
      expect(await page.locator("[data-faults] img").count()).toBe(0);
      expect(await page.evaluate(() => (window as unknown as { __injected?: number }).__injected)).toBeUndefined();
      await expect.poll(() => page.getByText("Faults, last 30 days · 1").count()).toBe(1);
      await fault.scrollIntoViewIfNeeded();
      await page.screenshot({ path: artifactPath(`usage-admin-panel-${width}.png`), fullPage: false });
    }
  });
});
