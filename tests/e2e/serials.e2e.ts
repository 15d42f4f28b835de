// The serial lookup in Chromium against the built interface: reached from the Stock page (phone)
// or the menu (desk), a part of an IMEI number finds both sales newest first with their badges,
// and a phone brought back is returned by its number.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { openFromStock, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("serials-seed", "serialsSeeded");
});

afterAll(() => shop?.close());

describe("serial numbers", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i finds a number and returns the unit by it", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromStock(page, "/stock/serials");

    const search = page.getByPlaceholder("Serial or IMEI number");
    await search.fill("35");
    await expect.poll(() => page.locator("section.page .hint").first().textContent()).toMatch(/^Type or scan/);
    await search.fill("3569 0001");
    const rows = page.locator("section.page .row-link");
    await expect.poll(() => rows.locator(".serial-number").allTextContents(), { timeout: within(20_000) }).toEqual(["356900011112222", "356900013334444"]);
    const badges = await rows.locator(".pill").allTextContents();
    expect(badges[0]).toMatch(/^Under warranty until /);
    expect(badges[1]).toBe("This sale was cancelled");
    expect(await rows.first().textContent()).toContain("to Baraka");
    await settled(page);
    await page.screenshot({ path: artifactPath(`serials-${width}.png`) });

    // The customer brings the phone back: the return sheet offers its number, not a count.
    await rows.first().click();
    await page.waitForURL((url) => url.pathname.startsWith("/sales/"));
    await page.getByRole("button", { name: "Return items" }).click();
    const chip = page.getByRole("button", { name: "356900011112222" });
    await chip.click();
    await expect.poll(() => chip.getAttribute("aria-pressed")).toBe("true");
    await page.screenshot({ path: artifactPath(`serials-return-${width}.png`) });
    await page.getByRole("button", { name: /^Save return/ }).click();
    await page.getByText("Return saved").first().waitFor();
    expect(shop.pageErrors).toEqual([]);
  });
});
