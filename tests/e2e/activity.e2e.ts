// The activity log in Chromium against the built interface: the owner reaches it from the More
// page and finds a discounted sale, its cancellation and a price change, newest first; a
// helper's phone shows the owner-only notice instead.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("activity-seed", "activitySeeded");
});

afterAll(() => shop?.close());

describe("activity log", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i lists the discount, the cancellation and the price change, newest first, with the change in full", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/activity");
    const rows = page.locator(".activity-row");
    await expect.poll(() => rows.count(), { timeout: within(20_000) }).toBe(3);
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
    const page = await shop.open(390, 844, "role=helper");
    await page.goto(`${shop.url}/more/activity`);
    await expect.poll(() => page.getByText("Only the owner can see this.").count(), { timeout: within(20_000) }).toBeGreaterThan(0);
    expect(await page.locator(".activity-row").count()).toBe(0);
    expect(shop.pageErrors).toEqual([]);
  });
});
