// Staff performance and commission in Chromium against the built interface, on a seeded month:
// the owner sees everyone ranked with their details, a helper sees only their own figures.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath } from "./lib/paths";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("staff-seed", "staffSeeded");
});

afterAll(() => shop?.close());

const sizes = [
  [390, 844],
  [1366, 768],
] as const;

async function picture(page: Page, name: string) {
  await settled(page);
  await page.screenshot({ path: artifactPath(name) });
}

describe("staff performance", () => {
  it.each(sizes)("at %i x %i the owner sees each person's month, best first, and a person's details", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/performance");
    await page.locator(".performance-page[data-ready]").waitFor();
    const rows = page.locator(".perf-row");
    await expect.poll(() => rows.locator(".perf-row-head").allInnerTexts()).toEqual(["1. Jane\nKES 2,000", "2. Mary\nKES 1,000"]);
    expect(await rows.locator(".hint").allTextContents()).toEqual(["67% of sales · 1 sale · average KES 2,000", "33% of sales · 2 sales · average KES 750"]);
    expect(await page.locator(".tile-value").allTextContents()).toEqual(["KES 3,000", "3"]);
    await picture(page, `staff-performance-${width}.png`);

    await rows.nth(1).click();
    const details = page.locator(".sheet .perf-details");
    await expect.poll(() => details.locator("dd").allTextContents()).toEqual(["KES 1,000", "2", "KES 750", "1", "1 · KES 500", "KES 0", "1 · KES 300", "33%"]);
    await page.locator(".sheet .bar-chart").waitFor();
    await picture(page, `staff-performance-person-${width}.png`);
    await page.keyboard.press("Escape");

    await openFromMenu(page, "/more/staff");
    await page.getByRole("heading", { name: "Staff and pay" }).waitFor();
    const pay = page.locator(".staff-pay-row");
    await expect.poll(() => pay.locator(".row-trailing").allTextContents()).toEqual(["KES 100", "KES 100"]);
    expect(await pay.locator(".row-subtitle").allTextContents()).toEqual(["1 sale · KES 2,000 · 5% commission", "2 sales · KES 1,000 · 10% commission"]);
    await picture(page, `staff-pay-${width}.png`);
    expect(shop.pageErrors).toEqual([]);
  });

  it.each(sizes)("at %i x %i a helper sees only their own commission, and not the performance page", async (width, height) => {
    const page = await shop.open(width, height, "role=helper");
    await openFromMenu(page, "/more/staff");
    await page.getByRole("heading", { name: "My commission" }).waitFor();
    await expect.poll(() => page.locator(".tile-value").textContent()).toBe("KES 100");
    expect(await page.locator(".staff-mine-line").textContent()).toBe("1 sale · KES 2,000 · 5% commission");
    expect(await page.locator(".staff-page .row-link .row-title").allTextContents()).toEqual(["INV-AA0003"]);
    expect(await page.locator(".staff-page").textContent()).not.toContain("Mary");
    await picture(page, `staff-mine-${width}.png`);

    expect(await page.locator('a[href="/more/performance"]').count()).toBe(0);
    await page.goto(`${shop.url}/more/performance`);
    await expect.poll(() => page.locator("section.page").textContent()).toContain("Only the owner can see this.");
    expect(await page.locator(".perf-row").count()).toBe(0);
    expect(shop.pageErrors).toEqual([]);
  });
});
