// The Today screen in Chromium against the built interface, on a shop with a sale yesterday, a
// cash sale, a credit sale fallen due, a return and an expense today: the owner's figures on
// the phone and the desk, and a helper's screen without money figures.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { wholePageShot } from "./lib/screenshot";
import { settled } from "./lib/settled";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

let server: { url: string; close: () => Promise<void> };
let root: string;
const contexts: { context: BrowserContext; userDataDir: string }[] = [];
const pageErrors: string[] = [];

beforeAll(async () => {
  root = await interfaceWithSeed("today-seed");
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
  await page.goto(`${server.url}/__seed/today-seed.html?role=${role}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.todaySeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  // Reached as a new user would: the app opens on Today.
  await page.goto(`${server.url}/app`);
  await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
  return page;
}

const text = (page: Page, selector: string) => page.locator(selector).first().innerText();

describe("Today screen", () => {
  it("shows the owner's figures on the phone: sales after the return, the bars before it, what is owed and overdue", async () => {
    const page = await shopAt(390, 844);
    const sales = page.locator('[data-figure="sales-today"]');
    await expect.poll(() => sales.locator(".today-total [data-value]").getAttribute("data-value"), { timeout: within(30_000) }).toBe("260");
    await expect.poll(() => text(page, ".today-count")).toBe("2 sales today");
    // Today's bar holds both sales (320) against yesterday's 100; the return does not lower it.
    const bars = page.locator(".bar-strip-slot");
    expect(await bars.count()).toBe(7);
    expect(await bars.evaluateAll((els) => els.slice(-2).map((e) => e.getAttribute("data-value")))).toEqual(["100", "320"]);
    expect(await text(page, ".bar-strip-caption")).toBe("220% more than yesterday");
    await bars.last().click();
    // The day as weekday, day and month, the day before the month as on every other page.
    await expect.poll(() => text(page, ".bar-strip-caption")).toMatch(/^[A-Z][a-z]+, \d{1,2} [A-Z][a-z]+ · KES 320$/);
    await bars.last().click();
    await expect.poll(() => text(page, ".bar-strip-caption")).toBe("220% more than yesterday");

    await expect.poll(() => text(page, '[data-tile="owed"] .tile-value')).toBe("KES 200");
    expect(await text(page, '[data-tile="overdue"] .tile-value')).toBe("KES 200");
    expect(await text(page, '[data-tile="week"] .tile-value')).toBe("KES 0");
    expect(await text(page, '[data-tile="low"] .tile-label')).toBe("1 product running low");
    await expect.poll(() => page.locator('[data-card="reminders"]').innerText()).toBe("1 customer to remind today");
    expect(await page.locator('[data-card="backup"]').count()).toBe(1);
    await wholePageShot(page, "today-390.png");

    // The reminder card leads to the reminder, which once noted leaves the list and the card.
    await page.locator('[data-card="reminders"]').click();
    await page.waitForURL(/\/more\/reminders$/);
    const card = page.locator('.reminder-card[data-customer="Baraka"]');
    await expect.poll(() => card.count(), { timeout: within(20_000) }).toBe(1);
    expect(await card.innerText()).toContain("1 day late");
    await page.locator(".reminders-page").waitFor();
    await settled(page);
    expect(await card.locator("a.btn-primary").getAttribute("href")).toMatch(/^https:\/\/wa\.me\/254712000111\?text=Hello%20Baraka/);
    await wholePageShot(page, "today-390-reminders.png");
    await card.getByRole("button", { name: "Reminded another way" }).click();
    await expect.poll(() => page.getByText("Nobody to remind today").count()).toBe(1);
    await page.goto(`${server.url}/app`);
    await expect.poll(() => sales.locator(".today-total [data-value]").getAttribute("data-value"), { timeout: within(30_000) }).toBe("260");
    expect(await page.locator('[data-card="reminders"]').count()).toBe(0);
  });

  it("lays the owner's figures out as the desk dashboard, with F2 for a new sale", async () => {
    const page = await shopAt(1366, 768);
    const sales = page.locator('[data-figure="sales-today"]');
    await expect.poll(() => sales.locator(".today-total [data-value]").getAttribute("data-value"), { timeout: within(30_000) }).toBe("260");
    // Against yesterday the tile compares the sales after the return: 260 against 100.
    expect(await sales.locator(".today-up").innerText()).toBe("160% more than yesterday");
    expect(await page.locator(".today-chart-slot").count()).toBe(14);
    expect(await text(page, '[data-tile="low"] .tile-value')).toBe("1");
    await expect.poll(() => page.locator(".today-latest .today-row").count()).toBe(3);
    expect(await page.locator('[data-owes="Baraka"]').innerText()).toMatch(/Baraka\s+KES 200/);
    expect(await page.locator('[data-low="Soda"]').innerText()).toMatch(/Soda\s+2 pc/);
    expect(await text(page, ".today-date")).toMatch(/^[A-Z][a-z]+, \d{1,2} [A-Z][a-z]+$/);
    expect(await text(page, ".today-chart-tip")).toMatch(/^[A-Z][a-z]+, \d{1,2} [A-Z][a-z]+ · KES 320$/);
    await wholePageShot(page, "today-1366.png");

    await page.keyboard.press("F2");
    await page.waitForURL(/\/sales\/new$/);
    await page.goBack();
    await expect.poll(() => sales.locator(".today-total [data-value]").getAttribute("data-value"), { timeout: within(20_000) }).toBe("260");
  });

  it("shows a helper on the phone the buttons, the low-stock tile and no money", async () => {
    const page = await shopAt(390, 844, "helper");
    await expect.poll(() => page.locator('[data-tile="low"]').count(), { timeout: within(30_000) }).toBe(1);
    expect(await page.locator('[data-figure="sales-today"], [data-tile="owed"], [data-tile="overdue"], [data-card="reminders"], [data-card="backup"]').count()).toBe(0);
    expect(await page.locator(".bar-strip").count()).toBe(0);
    expect(await page.locator('a[href="/sales/new"]').count()).toBeGreaterThan(0);
    expect(await page.locator(".today-page").innerText()).not.toMatch(/KES/);
    await wholePageShot(page, "today-390-helper.png");
  });

  it("shows a helper on the desk the to-do list across the page and the latest sales, without the owner's tiles and lists", async () => {
    const page = await shopAt(1366, 768, "helper");
    await expect.poll(() => page.locator(".today-latest .today-row").count(), { timeout: within(30_000) }).toBe(3);
    expect(await page.locator('.today-grid.helper').count()).toBe(1);
    expect(await page.locator('[data-figure="sales-today"], [data-tile], .today-chart, [data-owes], [data-low], [data-card="reminders"], [data-card="backup"]').count()).toBe(0);
    await wholePageShot(page, "today-1366-helper.png");
    expect(pageErrors).toEqual([]);
  });
});
