// Two shops on one device in Chromium, at phone and desk sizes, reached through the app's own
// links: a second shop is added from the shops page, 0.004 sugar is refused as nothing to move,
// 5 sugar and 2.500 kg of rice are moved into it and stock on
// hand falls by 5 in one and rises by 5 in the other; a second move is held between its two
// commits and the page closed there, and once the app opens again the totals are still right.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openDeskGroups, openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";
import { settled } from "./lib/settled";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("transfer-seed", "transferSeeded");
});

afterAll(() => shop?.close());

/** Product name → stock on hand, in one shop database of the device. */
function stockIn(page: Page, db: string): Promise<Record<string, number>> {
  return page.evaluate(
    (name) =>
      new Promise<Record<string, number>>((resolve, reject) => {
        const open = indexedDB.open(name);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(["products", "stock_movements"]);
          const products = tx.objectStore("products").getAll();
          const moves = tx.objectStore("stock_movements").getAll();
          tx.oncomplete = () => {
            open.result.close();
            const out: Record<string, number> = {};
            for (const p of products.result) {
              if (p.deleted_at != null) continue;
              out[p.name] = moves.result.filter((m) => m.product_id === p.id && m.deleted_at == null).reduce((s, m) => s + m.qty, 0);
            }
            resolve(out);
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    db,
  );
}

const otherDb = (page: Page) => page.evaluate(() => (JSON.parse(localStorage.getItem("tellimoro.shops") ?? "[]") as string[])[0]);

async function moveStock(page: Page, qty: string, button = "Move 1 product", field = "How many pc of Sugar 1kg to move"): Promise<void> {
  await page.locator('a[href="/stock"], a[href="/stock/"]').first().click();
  if (await page.locator(".desk-frame").count()) {
    await openDeskGroups(page);
  }
  await page.locator('a[href="/stock/transfer"]').first().click();
  await page.waitForURL((url) => url.pathname === "/stock/transfer");
  await page.getByLabel(field).fill(qty);
  await page.getByRole("button", { name: button, exact: true }).waitFor();
}

describe("two shops on one device", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i moves 5 sugar to the other shop, also across a closed page", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/shops");
    await page.getByRole("button", { name: "Add another shop" }).click();
    await page.getByLabel("Shop name").fill(" duka kuu ");
    await page.getByRole("button", { name: "Create the shop" }).click();
    await page.getByText("You already have a shop with this name").waitFor();
    await page.getByLabel("Shop name").fill("Tawi la Mjini");
    await page.getByLabel("Address (optional)").fill("Moi Avenue");
    await settled(page);
    await page.screenshot({ path: artifactPath(`shops-add-${width}.png`) });
    await page.getByRole("button", { name: "Create the shop" }).click();
    // The new shop opens with a full load; its list holds the copied products without stock.
    await page.waitForURL((url) => url.pathname === "/app");
    await page.locator(".desk-frame, .phone-frame").first().waitFor();
    const second = await otherDb(page);
    expect(await stockIn(page, second)).toEqual({ "Sugar 1kg": 0, Soap: 0, Rice: 0 });

    await openFromMenu(page, "/more/shops");
    await page.getByRole("button", { name: /Duka Kuu/ }).click();
    await page.waitForURL((url) => url.pathname === "/app");
    await page.locator(".desk-frame, .phone-frame").first().waitFor();
    await openFromMenu(page, "/more/shops");
    await page.getByText("Open now").waitFor();
    await wholePageShot(page, `shops-${width}.png`);

    // Less than a hundredth is nothing to move, and the page says so.
    await moveStock(page, "0.004", "Move stock");
    await page.getByRole("button", { name: "Move stock", exact: true }).click();
    await page.getByText("Enter how many to move for at least one product").first().waitFor();
    expect(await page.getByText(/Stock moved to/).count()).toBe(0);
    expect((await stockIn(page, "pembrix"))["Sugar 1kg"]).toBe(20);
    expect((await stockIn(page, second))["Sugar 1kg"]).toBe(0);

    await moveStock(page, "5");
    await wholePageShot(page, `transfer-${width}.png`);
    await page.getByRole("button", { name: "Move 1 product" }).click();
    await page.getByText("Stock moved to Tawi la Mjini").first().waitFor();
    expect((await stockIn(page, "pembrix"))["Sugar 1kg"]).toBe(15);
    expect((await stockIn(page, second))["Sugar 1kg"]).toBe(5);

    // Rice goes by the kilo, typed to the gram.
    await moveStock(page, "2.500", "Move 1 product", "How many kg of Rice to move");
    await expect.poll(() => page.getByText("8 kg here").count()).toBe(1);
    await wholePageShot(page, `transfer-kg-${width}.png`);
    await page.getByRole("button", { name: "Move 1 product" }).click();
    await page.waitForURL((url) => url.pathname === "/stock");
    await expect.poll(async () => [(await stockIn(page, "pembrix")).Rice, (await stockIn(page, second)).Rice]).toEqual([5.5, 2.5]);

    // The next move is held once the receiving shop has committed, and the page closed there.
    await moveStock(page, "3");
    await page.evaluate(() => {
      (window as unknown as Record<string, unknown>).__tellimoroBetweenTransferCommits = () => new Promise(() => {});
    });
    await page.getByRole("button", { name: "Move 1 product" }).click();
    await expect.poll(async () => (await stockIn(page, second))["Sugar 1kg"]).toBe(8);
    expect((await stockIn(page, "pembrix"))["Sugar 1kg"]).toBe(15);
    const context = page.context();
    await page.close();

    const again = await context.newPage();
    await again.goto(`${shop.url}/app`);
    await again.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
    await expect.poll(async () => (await stockIn(again, "pembrix"))["Sugar 1kg"], { timeout: within(15_000) }).toBe(12);
    expect((await stockIn(again, second))["Sugar 1kg"]).toBe(8);
    await openFromMenu(again, "/stock/transfer").catch(async () => {
      await again.locator('a[href="/stock"], a[href="/stock/"]').first().click();
      await again.locator('a[href="/stock/transfer"]').first().click();
    });
    await again.getByText("Recent moves").waitFor();
    expect(await again.getByText("Sent → Tawi la Mjini").count()).toBe(3);
    await wholePageShot(again, `transfer-history-${width}.png`);
    expect(shop.pageErrors).toEqual([]);
  });
});
