// The activity log in Chromium against the built interface: the owner reaches it from the More
// page and finds a discounted sale, its cancellation and a price change, newest first; a
// helper's phone shows the owner-only notice instead.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";

let server: { url: string; close: () => Promise<void> };
let root: string;
const contexts: { context: BrowserContext; userDataDir: string }[] = [];
const pageErrors: string[] = [];

beforeAll(async () => {
  root = await interfaceWithSeed("activity-seed");
  server = await serveBuiltInterface(root);
});

afterAll(async () => {
  for (const c of contexts) {
    await c.context.close();
    fs.rmSync(c.userDataDir, { recursive: true, force: true });
  }
  await server?.close();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

async function shopAt(width: number, height: number, role = "owner"): Promise<Page> {
  const c = await launchChromium({ viewport: { width, height } });
  contexts.push(c);
  const page = await c.context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  await page.goto(`${server.url}/__seed/activity-seed.html?role=${role}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.activitySeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.goto(`${server.url}/app`);
  await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: 30_000 });
  return page;
}

/** From Today to the log through the app's own links: the phone's More tab and its tile, the desk's menu group. */
async function openLog(page: Page): Promise<void> {
  if (await page.locator(".desk-frame").count()) {
    const closed = page.locator('[data-desk-group][aria-expanded="false"]');
    while ((await closed.count()) > 0) await closed.first().click();
  } else {
    await page.locator('a[href="/more"], a[href="/more/"]').first().click();
  }
  await page.locator('a[href="/more/activity"]').first().click();
  await page.waitForURL(/\/more\/activity$/);
}

describe("activity log", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i lists the discount, the cancellation and the price change, newest first, with the change in full", async (width, height) => {
    const page = await shopAt(width, height);
    await openLog(page);
    const rows = page.locator(".activity-row");
    await expect.poll(() => rows.count(), { timeout: 20_000 }).toBe(3);
    expect(await rows.evaluateAll((els) => els.map((e) => e.getAttribute("data-action")))).toEqual(["price_change", "sale_void", "discount"]);
    await expect.poll(() => rows.first().locator(".row-subtitle").textContent()).toMatch(/^\d\d:\d\d · Amani$/);
    await page.screenshot({ path: artifactPath(`activity-${width}.png`) });

    await page.getByLabel("Kind").selectOption("sale_void");
    await expect.poll(() => rows.count()).toBe(1);
    await page.getByLabel("Kind").selectOption("");
    await page.getByPlaceholder("Search the log").fill("zzz");
    await expect.poll(() => page.getByText("No entries match these filters.").count()).toBe(1);
    await page.getByPlaceholder("Search the log").fill("");

    await rows.first().click();
    const sheet = page.getByRole("dialog");
    await expect.poll(() => sheet.locator(".activity-changes tbody tr").first().textContent()).toMatch(/^Selling price6070$/);
    await page.screenshot({ path: artifactPath(`activity-${width}-entry.png`) });
    await page.keyboard.press("Escape");
  });

  it("shows a helper the owner-only notice", async () => {
    const page = await shopAt(390, 844, "helper");
    await page.goto(`${server.url}/more/activity`);
    await expect.poll(() => page.getByText("Only the owner can see this.").count(), { timeout: 20_000 }).toBeGreaterThan(0);
    expect(await page.locator(".activity-row").count()).toBe(0);
    expect(pageErrors).toEqual([]);
  });
});
