// The help library in Chromium against the built interface: the owner reaches it from the More
// page, searches in Kiswahili with a typo and opens the tutorial; a screen's help button opens
// its tutorial; a helper who follows a link to an owner-only tutorial is told it is not for them.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("activity-seed", "activitySeeded");
});

afterAll(() => shop?.close());

describe("help library", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i searches, opens a tutorial and finds a screen's help", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/help");
    await expect.poll(() => page.locator(".help-section").count(), { timeout: within(20_000) }).toBeGreaterThan(1);
    await wholePageShot(page, `help-${width}.png`);

    await page.getByPlaceholder("Search help").fill("mkpo");
    const rows = page.locator(".help-page .row-link[href^='/more/help/']");
    await expect.poll(() => rows.first().getAttribute("href")).toBe("/more/help/sell-on-credit");
    await page.getByPlaceholder("Search help").fill("zzqx");
    await expect.poll(() => page.locator("[data-help=nothing]").count()).toBe(1);
    await page.getByPlaceholder("Search help").fill("mkpo");
    await rows.first().click();
    await page.waitForURL((u) => u.pathname === "/more/help/sell-on-credit");
    await expect.poll(() => page.locator(".help-steps strong").first().textContent()).toBe("Start a sale");
    expect(await page.locator(".help-steps li").nth(1).locator(".help-step-title strong").textContent()).toBe("Choose customer");
    await page.getByRole("button", { name: "Yes" }).click();
    await expect.poll(() => page.getByText("Thank you for telling us.").count()).toBe(1);
    await wholePageShot(page, `help-${width}-tutorial.png`);

    await page.goto(`${shop.url}/stock/new`);
    const help = page.locator("a.help-button");
    await expect.poll(() => help.first().getAttribute("href"), { timeout: within(20_000) }).toBe("/more/help/add-products");
    await help.first().click();
    await page.waitForURL((u) => u.pathname === "/more/help/add-products");

    // On the desk the customer list is the frame's own table, which carries the button too.
    await page.goto(`${shop.url}/customers`);
    await expect.poll(() => page.locator("a.help-button").first().getAttribute("href"), { timeout: within(20_000) }).toBe("/more/help/add-customers");
    await page.screenshot({ path: artifactPath(`help-${width}-customers.png`) });
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i the public help pages list every guide and show one with its head", async (width, height) => {
    const page = await shop.open(width, height);
    await page.goto(`${shop.url}/help`);
    await expect.poll(() => page.locator("[data-help-category]").count(), { timeout: within(20_000) }).toBe(10);
    expect(await page.title()).toBe("Tellimoro Help: How to Use the App");
    await page.screenshot({ path: artifactPath(`help-site-${width}.png`) });
    await page.locator("a[href='/help/sell-on-credit']").click();
    await page.waitForURL((u) => u.pathname === "/help/sell-on-credit");
    await expect.poll(() => page.title(), { timeout: within(20_000) }).toBe("Sell on credit | Help Tellimoro");
    expect(await page.locator("#step-2 strong").first().textContent()).toBe("Press Choose customer");
    const howTo = await page.locator("script[type='application/ld+json']").evaluateAll((els) => els.map((e) => JSON.parse(e.textContent ?? "{}")).find((j) => j["@type"] === "HowTo"));
    expect(howTo.step.length).toBe(3);
    expect(await page.locator("link[rel=alternate][hreflang=x-default]").getAttribute("href")).toMatch(/\/help\/sell-on-credit$/);
    await page.locator("a[data-help-other]").click();
    await page.waitForURL((u) => u.pathname === "/help/sw/sell-on-credit");
    await expect.poll(() => page.locator("h1").textContent(), { timeout: within(20_000) }).toBe("Uza kwa mkopo");
    // On-screen names read in the page's language, whatever the visitor's interface language.
    expect(await page.locator("#step-2 strong").first().textContent()).toBe("Bonyeza Chagua mteja");
    await page.screenshot({ path: artifactPath(`help-site-${width}-tutorial.png`) });
    await page.goto(`${shop.url}/help/no-such-guide`);
    await expect.poll(() => page.locator("[data-page=not-found]").count(), { timeout: within(20_000) }).toBe(1);
  });

  it("keeps an owner-only tutorial from a helper", async () => {
    const page = await shop.open(390, 844, "role=helper");
    await page.goto(`${shop.url}/more/help/add-products`);
    await expect.poll(() => page.locator("[data-help=not-for-you]").count(), { timeout: within(20_000) }).toBe(1);
    expect(shop.pageErrors).toEqual([]);
  });
});
