// A stocktake in Chromium against the built interface: another phone's count and a sale are
// already in; the owner reaches the count from the Stock page (phone) or the menu (desk), has
// "1O" refused, counts (rice to the gram), and approves exactly the differences against stock at
// each count's time.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openFromStock, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("stocktake-seed", "stocktakeSeeded");
});

afterAll(() => shop?.close());

describe("stocktake", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i refuses 1O, counts and approves the differences at each count's time", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromStock(page, "/stock/stocktake");
    await page.getByText("Shelf count").first().click();
    await expect.poll(() => page.getByText("1 of 3 counted").count(), { timeout: within(20_000) }).toBe(1);
    await settled(page);
    await page.screenshot({ path: artifactPath(`stocktake-${width}-count.png`) });

    await page.locator('[data-product]', { hasText: "Soda" }).click();
    const sheet = page.getByRole("dialog");
    await sheet.getByLabel("pc").fill("1O");
    await sheet.getByRole("button", { name: "Save count" }).click();
    await expect.poll(() => sheet.getByText("That is not a number. Check what you typed.").count()).toBe(1);
    await page.screenshot({ path: artifactPath(`stocktake-${width}-refused.png`) });
    await sheet.getByLabel("pc").fill("9");
    await sheet.getByRole("button", { name: "Save count" }).click();
    await expect.poll(() => page.getByText("2 of 3 counted").count()).toBe(1);
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
    // Rice is weighed: 2.500 kg is two and a half kilos.
    await page.locator('[data-product]', { hasText: "Rice" }).click();
    await page.getByRole("dialog").getByLabel("kg").fill("2.500");
    await settled(page);
    await page.screenshot({ path: artifactPath(`stocktake-${width}-kg.png`) });
    await page.getByRole("dialog").getByRole("button", { name: "Save count" }).click();
    await expect.poll(() => page.getByText("3 of 3 counted").count()).toBe(1);
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);

    await page.getByRole("radio", { name: "Differences" }).click();
    await expect.poll(() => page.getByRole("radio", { name: "Differences" }).getAttribute("aria-checked")).toBe("true");
    await expect.poll(() => page.getByText("3 products differ").count()).toBe(1);
    // Soda: 12 − 2 sold before the count = 10 expected; bread: 5 when Baraka counted, before its sale.
    await expect.poll(() => page.locator('[data-product]', { hasText: "Soda" }).textContent()).toContain("Expected 10 · counted 9");
    await expect.poll(() => page.locator('[data-product]', { hasText: "Bread" }).textContent()).toContain("Expected 5 · counted 4");
    await expect.poll(() => page.locator('[data-product]', { hasText: "Rice" }).textContent()).toContain("Expected 4 · counted 2.50");
    await wholePageShot(page, `stocktake-${width}-differences.png`);
    await page.getByRole("button", { name: "Approve and correct stock" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Approve and correct stock" }).click();
    await expect.poll(() => page.getByText("by Amani,", { exact: false }).count()).toBe(1);
    await wholePageShot(page, `stocktake-${width}-approved.png`);

    const written = await page.evaluate(async () => {
      const open = indexedDB.open("pembrix");
      const db: IDBDatabase = await new Promise((ok, bad) => ((open.onsuccess = () => ok(open.result)), (open.onerror = bad)));
      const rows: { qty: number; reason: string; ref_id: string | null; product_id: string }[] = await new Promise((ok) => {
        const req = db.transaction("stock_movements").objectStore("stock_movements").getAll();
        req.onsuccess = () => ok(req.result);
      });
      const stock = (name: string) => rows.filter((r) => r.product_id === name).reduce((s, r) => s + r.qty, 0);
      const products: { id: string; name: string }[] = await new Promise((ok) => {
        const req = db.transaction("products").objectStore("products").getAll();
        req.onsuccess = () => ok(req.result);
      });
      const id = (name: string) => products.find((p) => p.name === name)!.id;
      return {
        corrections: rows.filter((r) => r.reason === "stocktake").map((r) => [products.find((p) => p.id === r.product_id)?.name, r.qty]).sort(),
        soda: stock(id("Soda")),
        bread: stock(id("Bread")),
        rice: stock(id("Rice")),
      };
    });
    expect(written).toEqual({ corrections: [["Bread", -1], ["Rice", -1.5], ["Soda", -1]], soda: 9, bread: 3, rice: 2.5 });
    expect(shop.pageErrors).toEqual([]);
  });
});
