// The More page in Chromium against the local backend: every entry reaches its screen or
// action; the language and the colours change from its settings section; the shop settings
// and the business details save and reach the backend; the backup screen counts the changes
// that wait while offline and shows them sent after backing up.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchChromium } from "./lib/chromium";
import { repoRoot, tempDir } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { passOnboarding } from "./lib/onboarding";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "duka-la-mama-1";
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let context: BrowserContext;
let page: Page;
let businessId = "";
const email = `more-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
const pageErrors: string[] = [];

beforeAll(async () => {
  const www = tempDir("more-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  const launched = await launchChromium({ viewport: { width: 390, height: 844 } });
  context = launched.context;
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(launched.userDataDir, { recursive: true, force: true });
  });
  page = await context.newPage();
  // Without page transitions: the walk below moves on before a transition would have ended,
  // and what it checks is where each entry leads.
  await page.emulateMedia({ reducedMotion: "reduce" });
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  // A new owner sets the shop up in Kiswahili, with an account.
  await page.goto(`${site.url}/app`);
  await page.getByRole("button", { name: "Kiswahili" }).click();
  await page.getByRole("button", { name: "Anzisha duka" }).click();
  await page.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
  await page.getByRole("radio", { name: /Duka au kioski/ }).click();
  await page.getByLabel("Jina la biashara").fill("Duka la Zaidi");
  await page.getByLabel("Jina lako").fill("Mama Zawadi");
  await page.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
  await page.getByLabel(/^Barua pepe/).fill(email);
  await page.getByLabel("Chagua nenosiri", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Anza", exact: true }).click();
  await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
  await passOnboarding(page);
  businessId = String(await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("pembrix");
    open.onsuccess = () => {
      const get = open.result.transaction("meta").objectStore("meta").get("business_id");
      get.onsuccess = () => resolve(get.result?.value ?? null);
    };
  })));
  for (let tries = 0; (await backend.sql("SELECT id FROM businesses WHERE id = $1", [businessId])).length === 0; tries++) {
    if (tries > 120) throw new Error("the new shop never reached the backend");
    await new Promise((r) => setTimeout(r, 250));
  }
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function shot(name: string): Promise<void> {
  await wholePageShot(page, `${name}.png`);
}

async function openMoreTab(): Promise<void> {
  await page.locator('nav a[href="/more"], .desk-side-menu a[href="/more"]').first().click();
  await page.waitForURL((u) => u.pathname.replace(/\/$/, "") === "/more");
  await page.locator("[data-menu-entry]").first().waitFor({ timeout: within(30_000) });
}

const businessRow = async () =>
  (await backend.sql<{ name: string; vat_rate: string; vat_enabled: boolean; kra_pin: string; currency: string; settings: Record<string, unknown>; customer_fields: unknown; price_levels: unknown }>(
    "SELECT name, vat_rate, vat_enabled, kra_pin, currency, settings, customer_fields, price_levels FROM businesses WHERE id = $1",
    [businessId],
  ))[0];

describe("the More page", () => {
  it("changes the language and the colours from its settings section", async () => {
    await openMoreTab();
    await page.getByRole("heading", { name: "Mengine yote" }).waitFor();
    await page.getByRole("button", { name: "English", exact: true }).click();
    await page.getByRole("heading", { name: "Everything else" }).waitFor();
    expect(await page.getAttribute("html", "lang")).toBe("en");
    expect(await page.evaluate(() => localStorage.getItem("pembrix.language"))).toBe("en");
    expect(await page.getByRole("button", { name: "English", exact: true }).getAttribute("aria-pressed")).toBe("true");

    const dark = () => page.evaluate(() => document.documentElement.classList.contains("dark"));
    await page.getByRole("radio", { name: "Light" }).click();
    expect(await dark()).toBe(false);
    expect(await page.evaluate(() => localStorage.getItem("pembrix.theme"))).toBe("light");
    await shot("more-phone-light");
    await page.getByRole("radio", { name: "Dark" }).click();
    expect(await dark()).toBe(true);
    await page.reload();
    await page.getByRole("heading", { name: "Everything else" }).waitFor({ timeout: within(30_000) });
    expect(await dark()).toBe(true);
    expect(await page.getByRole("radio", { name: "Dark" }).getAttribute("aria-checked")).toBe("true");
    await shot("more-phone");
  }, within(60_000));

  it("leads every entry to its screen, and the policy links to their pages in a new window", async () => {
    await openMoreTab();
    const entries = await page.locator("[data-menu-entry]").evaluateAll((els) => els.map((e) => [e.getAttribute("data-menu-entry")!, e.getAttribute("href")!] as const));
    expect(entries.length).toBeGreaterThan(10);
    expect(entries.map(([, href]) => href)).toEqual(expect.arrayContaining(["/more/settings", "/more/business", "/more/printer", "/more/pin", "/more/team"]));
    const reached: string[] = [];
    for (const [id, href] of entries) {
      const tile = page.locator(`[data-menu-entry="${id}"]`);
      // The More page has a heading of its own: the entry's page is known by a heading that was
      // not there before the tap.
      await page.evaluate(() => document.querySelectorAll("h1").forEach((h) => h.setAttribute("data-before", "")));
      await tile.click();
      await page.waitForURL((u) => `${u.pathname}${u.search}` === href, { timeout: within(15_000) });
      await page.locator("h1:not([data-before])").first().waitFor({ timeout: within(15_000) });
      expect(await page.locator(".status-page").count(), href).toBe(0);
      reached.push(id);
      await page.goBack();
      await tile.waitFor({ timeout: within(15_000) });
    }
    expect(reached).toEqual(entries.map(([id]) => id));

    await page.getByRole("link", { name: /Backup and sync/ }).click();
    await page.waitForURL((u) => u.pathname === "/more/account");
    await page.getByRole("heading", { name: "Backup and sync" }).waitFor();
    await page.goBack();

    for (const [name, where] of [
      ["Privacy policy", "/privacy"],
      ["Delete my account", "/delete-account"],
      ["Send feedback", "/feedback?from=app&v=dev.486179%20486179"],
    ] as const) {
      const [popup] = await Promise.all([context.waitForEvent("page"), page.getByRole("link", { name }).click()]);
      await popup.waitForLoadState();
      const u = new URL(popup.url());
      expect(`${u.pathname}${u.search}`).toBe(where);
      await popup.close();
    }
    // Outside the desktop program and the mobile app there is no version block.
    expect(await page.getByRole("button", { name: "Check for updates" }).count()).toBe(0);
  }, within(480_000));

  it("saves the shop settings only when the days and levels are right, and they reach the backend", async () => {
    await openMoreTab();
    await page.locator('[data-menu-entry][href="/more/settings"]').click();
    await page.getByRole("heading", { name: "Shop settings" }).waitFor();
    await page.getByRole("button", { name: "Add a level" }).click();
    await page.getByLabel("Level name").last().fill("Wholesale");
    await page.getByRole("button", { name: "Add a level" }).click();
    await page.getByLabel("Level name").last().fill("wholesale ");
    await page.getByLabel("Days after the due date").fill("7, 0, 3, 3");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByText("Two levels have the same name.").waitFor();
    await page.getByLabel("Level name").last().fill("");
    await page.getByLabel("Days after the due date").fill("2.5");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByText("Type whole numbers separated by commas, for example 0, 3, 7").waitFor();
    await page.getByLabel("Days after the due date").fill("7, 0, 3, 3");
    await page.getByRole("switch", { name: /Stop helpers going over a limit/ }).click();
    await shot("more-settings-phone");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByText("Saved", { exact: true }).first().waitFor();
    await expect
      .poll(async () => {
        const row = await businessRow();
        return { days: row?.settings?.reminder_days, block: row?.settings?.credit_block, levels: (row?.price_levels as { name: string }[] | undefined)?.map((l) => l.name) };
      }, { timeout: within(30_000) })
      .toEqual({ days: [0, 3, 7], block: true, levels: ["Wholesale"] });
  }, within(60_000));

  it("saves business details offline, counts them waiting on the backup screen, and sends them on backing up", async () => {
    await openMoreTab();
    await page.locator('[data-menu-entry][href="/more/business"]').click();
    await page.getByRole("heading", { name: "Business details" }).waitFor();
    await page.getByRole("switch", { name: /Charge VAT/ }).click();
    await page.getByLabel("VAT rate (%)").fill("160");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByText("Enter a rate from 0 to 100").waitFor();
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-invalid"))).toBe("true");

    // A new kind applies at once and draws the form again: the unsaved VAT switch goes with it.
    await page.getByRole("button", { name: "Change", exact: true }).click();
    await page.getByRole("radio", { name: /Salon, barber and beauty/ }).click();
    await page.getByText("Switch to Salon, barber and beauty?").waitFor();
    await shot("more-business-kind-phone");
    await page.getByRole("dialog").getByRole("button", { name: "Change", exact: true }).click();
    await page.getByText("Now set up as Salon, barber and beauty").waitFor();
    await expect
      .poll(async () => (await backend.sql<{ preset: string }>("SELECT preset FROM businesses WHERE id = $1", [businessId]))[0]?.preset, { timeout: within(30_000) })
      .toBe("salon");
    expect(await page.getByRole("switch", { name: /Charge VAT/ }).getAttribute("aria-checked")).toBe("false");

    // Everything sent first, so that no run is under way when the network goes.
    await openMoreTab();
    await page.getByRole("link", { name: /Backup and sync/ }).click();
    await page.waitForURL((u) => u.pathname === "/more/account");
    const state = page.getByTestId("backup-state");
    await expect.poll(() => state.textContent(), { timeout: within(30_000) }).toBe("Everything is backed up");

    await context.setOffline(true);
    try {
      await page.locator("[data-back-arrow]").first().click();
      await page.locator('[data-menu-entry][href="/more/business"]').click();
      await page.getByRole("heading", { name: "Business details" }).waitFor();
      await page.getByRole("switch", { name: /Charge VAT/ }).click();
      await page.getByLabel("Business name").fill("Duka la Zawadi");
      await page.getByLabel("VAT rate (%)").fill("8");
      await page.getByLabel(/^KRA PIN/).fill("p051234567x");
      await page.getByRole("button", { name: "Add a field" }).click();
      await page.getByLabel("Field name").last().fill("Car plate");
      await shot("more-business-phone");
      await page.getByRole("button", { name: "Save", exact: true }).click();
      await page.waitForURL((u) => u.pathname.replace(/\/$/, "") === "/more");

      await page.getByRole("link", { name: /Backup and sync/ }).click();
      await page.getByText(`Signed in as ${email}`).waitFor();
      await expect.poll(() => state.textContent()).toMatch(/^\d+ changes? waiting to be sent$/);
      expect(Number((await state.textContent())!.split(" ")[0])).toBeGreaterThan(0);
      await page.getByText("Changes will be sent when the network returns.").waitFor();
      expect(await page.getByRole("button", { name: "Back up now" }).isDisabled()).toBe(true);
      await shot("more-backup-waiting-phone");
    } finally {
      await context.setOffline(false);
    }
    await page.getByRole("button", { name: "Back up now" }).click({ timeout: within(10_000) }).catch(() => {});
    await expect.poll(() => state.textContent(), { timeout: within(30_000) }).toBe("Everything is backed up");
    await page.getByText(/^Last backed up: /).waitFor();
    const row = await businessRow();
    expect(row).toMatchObject({ name: "Duka la Zawadi", vat_enabled: true, kra_pin: "P051234567X", currency: "KES" });
    expect(Number(row.vat_rate)).toBe(8);
    expect(row.customer_fields).toEqual(expect.arrayContaining([expect.objectContaining({ label: "Car plate" })]));
    await shot("more-backup-done-phone");
  }, within(180_000));

  it("draws the same screens on the desk", async () => {
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.goto(`${site.url}/more`);
    await page.getByRole("heading", { name: "All tools" }).waitFor({ timeout: within(30_000) });
    await shot("more-desk");
    for (const [href, title, name] of [
      // A salon's words since the kind changed: its shop is a business.
      ["/more/settings", "Business settings", "more-settings-desk"],
      ["/more/business", "Business details", "more-business-desk"],
      ["/more/account", "Backup and sync", "more-backup-desk"],
      ["/more/phone-check", "Phone check", "more-phone-check-desk"],
    ] as const) {
      await page.goto(`${site.url}${href}`);
      await page.getByRole("heading", { name: title }).waitFor({ timeout: within(30_000) });
      await shot(name);
    }
    await page.setViewportSize({ width: 390, height: 844 });
    expect(pageErrors).toEqual([]);
  }, within(90_000));
});
