// The expiry list in Chromium against the built interface: reached from the Stock page (phone)
// or the menu (desk), soonest first, expiring tonight as "0 days" and last night as "Expired".
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { openFromStock, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("expiry-seed", "expirySeeded");
});

afterAll(() => shop?.close());

describe("expiry dates", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i lists the batches by local days", async (width, height) => {
    const page = await shop.open(width, height);
    // The stock list has rows of the same products (by name): read only once the expiry page is drawn.
    await openFromStock(page, "/stock/expiry");
    const rows = page.locator("section.page .row-link");
    await expect.poll(() => rows.locator(".row-title").allTextContents(), { timeout: within(20_000) }).toEqual(["Milk", "Yoghurt", "Cheese"]);
    expect(await rows.locator(".row-trailing").allTextContents()).toEqual(["Expired", "0 days"]);
    // Let the page's entrance finish, so the picture shows this page alone.
    await settled(page);
    await page.screenshot({ path: artifactPath(`expiry-${width}.png`) });
    expect(shop.pageErrors).toEqual([]);
  });
});
