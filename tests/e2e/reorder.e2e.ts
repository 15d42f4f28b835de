// The reorder list in Chromium against the built interface: reached from the Stock page's
// shortcut (phone) or the menu (desk), the low milk suggested as one carton under its supplier,
// and the WhatsApp order carrying the quantity; a cleared quantity leaves the message.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { openFromStock, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("reorder-seed", "reorderSeeded");
});

afterAll(() => shop?.close());

describe("reorder list", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i suggests a carton and sends the order", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromStock(page, "/stock/reorder");
    const field = page.getByLabel("Quantity of Milk (carton)");
    await expect.poll(() => field.inputValue(), { timeout: within(20_000) }).toBe("1");
    expect(await page.getByText("Jumla Ltd").count()).toBeGreaterThan(0);
    await settled(page);
    await page.screenshot({ path: artifactPath(`reorder-${width}.png`) });

    await page.evaluate(() => {
      window.open = ((url: string) => ((window as unknown as { opened: string }).opened = url, null)) as never;
    });
    await page.getByRole("button", { name: "Send order on WhatsApp" }).click();
    const opened = await page.evaluate(() => (window as unknown as { opened: string }).opened);
    expect(opened).toContain("254722000111");
    expect(decodeURIComponent(opened)).toContain("Hello Jumla Ltd, Duka la Amani would like to order:\n• 1 carton Milk\nPlease confirm the price and delivery. Thank you.");
    await field.fill("");
    await expect.poll(() => page.getByRole("button", { name: "Send order on WhatsApp" }).count()).toBe(0);
    expect(shop.pageErrors).toEqual([]);
  });
});
