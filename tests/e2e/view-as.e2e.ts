// View as, against the local backend in Chromium: a Super Admin opens a seeded shop's app on a
// copy from the user's page; the copy shows the shop's records, a sale saved in it sends
// nothing to the backend, and Exit view deletes the copy.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { wedgeScan } from "./sale-shop";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
const ownerEmail = `viewed-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
const adminEmail = `super-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

beforeAll(async () => {
  const www = tempDir("view-as-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  // The shop as its owner backed it up: one product with stock and one customer.
  const owner = testClient(backend.url, backend.anonKey);
  await owner.auth.signUp({ email: ownerEmail, password: "owner-pass-1" });
  const biz = crypto.randomUUID();
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: biz, created_at: now, updated_at: now, deleted_at: null });
  const upsert = async (table: string, rows: Record<string, unknown>[]) => expect((await owner.from(table).upsert(rows)).error).toBeNull();
  await upsert("businesses", [{ id: biz, name: "Duka la Wanjiru", created_at: now, updated_at: now, deleted_at: null, preset: "retail", currency: "KES", settings: { country: "KE", owner: { name: "Wanjiru", whatsapp: "254711000333", email: "" } } }]);
  await upsert("products", [{ ...base(crypto.randomUUID()), name: "Soda", barcode: "6001001", base_unit: "pc", sell_price: 60, cost_price: 30, track_stock: true, units: [], level_prices: {} }]);
  await upsert("customers", [{ ...base(crypto.randomUUID()), name: "Achieng Otieno", phone: "0712345678", email: "", custom: {} }]);

  const admin = testClient(backend.url, backend.anonKey);
  const { data } = await admin.auth.signUp({ email: adminEmail, password: "super-pass-1" });
  await backend.sql("INSERT INTO public.platform_admins (user_id, email, role) VALUES ($1, $2, 'super_admin')", [data.user!.id, adminEmail]);
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

/** The sales and outbox rows of this tab's viewing copy, read with the browser's own IndexedDB. */
function copyCounts(page: Page): Promise<{ sales: number; outbox: number }> {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const name = JSON.parse(sessionStorage.getItem("tellimoro.view-as") ?? "{}").db as string;
        const open = indexedDB.open(name);
        open.onsuccess = () => {
          const tx = open.result.transaction(["sales", "outbox"]);
          const sales = tx.objectStore("sales").count();
          const outbox = tx.objectStore("outbox").count();
          tx.oncomplete = () => resolve({ sales: sales.result, outbox: outbox.result });
        };
        open.onerror = () => resolve({ sales: -1, outbox: -1 });
      }),
  );
}

const viewCopies = (page: Page) => page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name ?? "").filter((n) => n.startsWith("tellimoro-view-")));

describe("view as", () => {
  it("opens a copy with the shop's records, keeps a sale in it to the device, and Exit view removes it", async () => {
    const { context, userDataDir } = await launchChromium({ viewport: { width: 1366, height: 768 } });
    cleanups.push(async () => {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    });
    const console = await context.newPage();
    await console.goto(`${site.url}/admin`);
    // The device's own choices: Kiswahili, Tanzania, and no splash shown yet.
    await console.evaluate(() => {
      localStorage.setItem("pembrix.language", "sw");
      localStorage.setItem("pembrix.country", "TZ");
      localStorage.removeItem("pembrix.splash-seen");
    });
    await console.getByLabel("Email").fill(adminEmail);
    await console.getByLabel("Password", { exact: true }).fill("super-pass-1");
    await console.getByRole("button", { name: "Sign in" }).click();
    await console.getByRole("navigation", { name: "Admin" }).getByRole("link", { name: "Users", exact: true }).click();
    await console.getByRole("searchbox", { name: "Search by email or business name" }).fill(ownerEmail);
    await console.getByRole("link", { name: ownerEmail }).click();
    await console.getByRole("heading", { name: ownerEmail }).waitFor();

    const [copy] = await Promise.all([context.waitForEvent("page"), console.getByRole("link", { name: "View as" }).click()]);
    const toBackend: string[] = [];
    copy.on("request", (r) => {
      if (r.url().startsWith(backend.url) && new URL(copy.url()).pathname !== "/admin/view-as") toBackend.push(r.url());
    });
    await copy.waitForURL((u) => u.pathname === "/app", { timeout: within(30_000) });
    const banner = copy.locator("[data-view-as]");
    await banner.waitFor({ timeout: within(30_000) });
    expect(await banner.textContent()).toContain(`Viewing as ${ownerEmail}`);
    expect(await banner.textContent()).toContain("Owner · a copy · nothing reaches them");
    expect(await viewCopies(copy)).toHaveLength(1);
    // The shop has no language of its own yet: the admin picks one for this copy alone.
    await copy.getByRole("button", { name: "English", exact: true }).click();
    await copy.locator(".desk-frame").waitFor({ timeout: within(30_000) });
    // The device's own choices stay as they were, though the copy is of a Kenyan shop.
    const deviceChoices = () => copy.evaluate(() => ["pembrix.language", "pembrix.country", "pembrix.splash-seen", "pembrix.theme"].map((k) => localStorage.getItem(k)));
    expect(await deviceChoices()).toEqual(["sw", "TZ", null, null]);
    // The colours chosen in the copy hold for the copy alone.
    await copy.locator(".desk-frame").getByRole("button", { name: "Light", exact: true }).click();
    await expect.poll(() => copy.evaluate(() => document.documentElement.classList.contains("dark"))).toBe(false);
    expect(await deviceChoices()).toEqual(["sw", "TZ", null, null]);

    // The copy's shops page lists the copy alone and offers no shop to add beside it.
    await copy.goto(`${site.url}/more/shops`);
    await copy.getByText("Duka la Wanjiru").first().waitFor({ timeout: within(30_000) });
    await copy.getByText("Open now").waitFor();
    expect(await copy.getByRole("button", { name: "Add another shop" }).count()).toBe(0);
    await copy.screenshot({ path: artifactPath("view-as-shops-1366.png") });
    await copy.setViewportSize({ width: 390, height: 844 });
    await copy.getByText("Open now").waitFor();
    expect(await copy.getByRole("button", { name: "Add another shop" }).count()).toBe(0);
    await copy.screenshot({ path: artifactPath("view-as-shops-390.png") });
    await copy.setViewportSize({ width: 1366, height: 768 });

    await copy.locator("nav.desk-menu").getByRole("link", { name: "Customers" }).first().click();
    await copy.getByText("Achieng Otieno").first().waitFor();
    await copy.screenshot({ path: artifactPath("view-as-copy-1366.png") });
    await copy.setViewportSize({ width: 390, height: 844 });
    await copy.getByText("Achieng Otieno").first().waitFor();
    await copy.screenshot({ path: artifactPath("view-as-copy-390.png") });
    await copy.setViewportSize({ width: 1366, height: 768 });

    await copy.goto(`${site.url}/sales/new`);
    await copy.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    await wedgeScan(copy, "6001001");
    await expect.poll(() => copy.locator("button.sale-save").textContent()).toContain("Save sale · KES 60");
    await copy.locator("button.sale-save").click();
    await expect.poll(() => copyCounts(copy), { timeout: within(20_000) }).toMatchObject({ sales: 1 });
    await copy.screenshot({ path: artifactPath("view-as-sale-saved-1366.png") });
    expect((await copyCounts(copy)).outbox).toBeGreaterThan(0);
    await new Promise((r) => setTimeout(r, 2_000));
    expect(toBackend).toEqual([]);
    expect(await backend.sql("SELECT 1 FROM public.sales WHERE number LIKE 'INV-%'")).toEqual([]);
    expect(await deviceChoices()).toEqual(["sw", "TZ", null, null]);
    const shopDbs = await copy.evaluate(async () => (await indexedDB.databases()).map((d) => d.name ?? "").filter((n) => n.startsWith("tellimoro-shop-")));
    expect(shopDbs).toEqual([]);

    await copy.locator("[data-view-as]").getByRole("button", { name: "Exit view" }).click();
    await expect.poll(() => viewCopies(console), { timeout: within(10_000) }).toEqual([]);
    if (!copy.isClosed()) await copy.waitForURL((u) => u.pathname.startsWith("/admin/users/"), { timeout: within(10_000) });
  });
});
