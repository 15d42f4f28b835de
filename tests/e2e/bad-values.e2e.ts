// A shop holding rows an older backend let in, as its device pulled them (a sale dated 1e20, a
// sale and a payment of "Infinity", an expense of NaN and one dated 1e20, an activity entry far
// ahead), in Chromium against the built interface: reached through the app's own tabs and menu
// at 390 x 844 and 1366 x 768, Today, the sales list, the expenses, the activity log and the
// customer's page all draw, the bad figures and dates read as a dash and the good ones as before.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { picture, settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("bad-values-seed", "badValuesSeeded");
});

afterAll(() => shop?.close());

const text = (page: Page) => page.locator("main, .desk-page, .app-frame").first().innerText();

/** The page drew: no error page, nothing read as Infinity, NaN or an invalid date, and a dash where a bad value is. */
async function drew(page: Page, shows: RegExp): Promise<void> {
  await expect.poll(async () => shows.test(await text(page)) && (await text(page)).includes("—"), { timeout: within(20_000) }).toBe(true);
  await settled(page);
  expect(await page.locator("[data-page=error]").count()).toBe(0);
  expect(await page.locator("body").innerText()).not.toMatch(/Infinity|NaN|Invalid Date/);
}

describe("a shop holding values no screen can show", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i draws Today, the sales, the expenses, the activity log and the customer's page", async (width, height) => {
    const page = await shop.open(width, height);
    const desk = width >= 1024;

    // Today: the day's takings read as a dash (one of its sales is of no amount), not as text.
    await drew(page, /Sales today/);
    await picture(page, `bad-values-today-${width}.png`);

    const nav = desk ? page.locator("nav.desk-menu") : page.locator("[data-tab-bar]");
    await nav.getByRole("link", { name: "Sales" }).first().click();
    await drew(page, /INV-/);
    const sales = desk ? page.locator('[data-table="sales"]') : page.locator(".sales-day [data-sale]");
    await expect.poll(() => (desk ? sales.locator("tbody tr").count() : sales.count())).toBe(3);
    await picture(page, `bad-values-sales-${width}.png`);

    await openFromMenu(page, "/more/expenses");
    await drew(page, /boda/);
    expect(await text(page)).toMatch(/old rent/);
    expect(await text(page)).toMatch(/old power/);
    expect(await text(page)).toContain("KES 150");
    await picture(page, `bad-values-expenses-${width}.png`);

    await openFromMenu(page, "/more/activity");
    await drew(page, /Discount far ahead/);
    await page.locator(".activity-row").first().click();
    await page.getByRole("dialog").waitFor();
    expect(await page.getByRole("dialog").innerText()).toContain("—");
    await picture(page, `bad-values-activity-${width}.png`);
    await page.keyboard.press("Escape");

    await nav.getByRole("link", { name: "Customers" }).first().click();
    if (desk) await page.locator("[data-table=customers]").getByText("Achieng").click();
    else await page.getByRole("link", { name: /Achieng/ }).click();
    await drew(page, /INV-OLD0002/);
    await picture(page, `bad-values-customer-${width}.png`);
    expect(shop.pageErrors).toEqual([]);
  });
});
