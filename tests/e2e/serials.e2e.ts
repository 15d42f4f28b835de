// The serial lookup in Chromium against the built interface: reached from the Stock page (phone)
// or the menu (desk), a part of an IMEI number finds both sales newest first with their badges,
// and a phone brought back is returned by its number; a number sold on two tills reaches the
// owner from Today; the till refuses a number already sold or typed twice.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { openFromStock, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { wholePageShot } from "./lib/screenshot";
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

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i shows the owner a number sold on two tills, from Today to both sales", async (width, height) => {
    const page = await shop.open(width, height);
    const card = page.getByRole("link", { name: "Serial number 861234050001111 is on more than one sale" });
    await card.waitFor({ timeout: within(30_000) });
    await wholePageShot(page, `serials-twice-today-${width}.png`);
    await card.click();
    await page.waitForURL((url) => url.pathname === "/stock/serials");
    const rows = page.locator("section.page .row-link");
    await expect.poll(() => rows.locator(".serial-number").allTextContents(), { timeout: within(20_000) }).toEqual(["861234050001111", "861234050001111"]);
    await settled(page);
    await page.screenshot({ path: artifactPath(`serials-twice-lookup-${width}.png`) });
    await rows.first().click();
    await page.waitForURL((url) => url.pathname.startsWith("/sales/"));
    await page.getByText("Serial number 861234050001111 is also on another sale").waitFor();
    await settled(page);
    await page.screenshot({ path: artifactPath(`serials-twice-sale-${width}.png`) });
    expect(shop.pageErrors).toEqual([]);
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i refuses at the till a number already on another sale or typed twice, and sells a cancelled sale's number", async (width, height) => {
    const page = await shop.open(width, height, "", "/sales/new");
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    if (width < 1024) {
      await page.getByRole("button", { name: "Add item" }).click();
      await page.getByRole("dialog", { name: "Choose a product" }).getByRole("button", { name: /Tecno Spark/ }).click();
    } else {
      await page.locator(".till-tile", { hasText: "Tecno Spark" }).click();
    }
    await expect.poll(() => page.locator(".sale-line").count()).toBe(1);
    const serials = async (text: string) => {
      await page.locator(".sale-line-main").click();
      await page.locator("#sale-serials").fill(text);
      await page.getByRole("dialog").getByRole("button", { name: "Done" }).click();
      await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
      await page.locator("button.sale-save").click();
    };
    const refusal = page.locator(".sale-error");
    await serials("3569 0001 1112 222");
    await expect.poll(() => refusal.textContent()).toBe("Serial number 356900011112222 is already on another sale.");
    await page.getByRole("button", { name: "One more" }).click();
    await serials("861234050009999\n861234050009999");
    await expect.poll(() => refusal.textContent()).toBe("The same serial number is entered twice: 861234050009999");
    await settled(page);
    await page.screenshot({ path: artifactPath(`serials-till-refused-${width}.png`) });
    await serials("356900013334444\n861234050009999");
    await page.getByText("Sale saved").first().waitFor({ timeout: within(15_000) });
    expect(shop.pageErrors).toEqual([]);
  });
});
