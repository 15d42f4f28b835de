// The end-of-day cash-up and the expenses list in Chromium against the built interface, on a
// day of cash and M-Pesa sales, a cash refund, a cash expense and a cash supplier payment.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("cashup-seed", "cashUpSeeded");
});

afterAll(() => shop?.close());

const tileValue = (page: Page, label: string) => page.locator(".tile", { hasText: label }).locator(".tile-value").textContent();

describe("cash-up", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i expects float + cash in − out − spent, shows the difference, and a recount edits the first count", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/cashup");
    await page.getByLabel(/^Opening float/).fill("200");
    // 200 + (300 + 120) − (60 refunded + 100 to the supplier) − 50 spent
    await expect.poll(() => tileValue(page, "Expected cash"), { timeout: within(20_000) }).toBe("KES 410");
    expect(await tileValue(page, "Expected M-Pesa")).toBe("KES 240");

    await page.getByRole("button", { name: "Save the count" }).click();
    await expect.poll(() => page.getByText("Enter the amount").count()).toBeGreaterThan(0);
    await page.getByLabel("Cash counted").fill("400");
    await page.getByLabel(/^M-Pesa counted/).fill("240");
    await page.getByRole("button", { name: "Save the count" }).click();
    const counts = page.locator(".cashup-count[data-person]");
    await expect.poll(() => counts.count()).toBe(1);
    await expect.poll(() => counts.first().locator(".pill").textContent()).toBe("KES 10 short");
    expect(await counts.first().textContent()).toContain("KES 200 + KES 420 − KES 210");
    expect(await page.getByLabel(/^Opening float/).inputValue()).toBe("200");

    await expect.poll(() => page.getByRole("button", { name: "Count again" }).count()).toBe(1);
    await page.getByLabel("Cash counted").fill("410");
    await page.getByRole("button", { name: "Count again" }).click();
    await expect.poll(() => counts.first().locator(".pill").textContent()).toBe("Balanced");
    expect(await counts.count()).toBe(1);
    expect(await page.evaluate(() => new Promise<number>((resolve) => {
      const req = indexedDB.open("pembrix");
      req.onsuccess = () => {
        const all = req.result.transaction("cash_ups").objectStore("cash_ups").count();
        all.onsuccess = () => resolve(all.result);
      };
    }))).toBe(1);
    // Last: a full-page picture resizes the view for a moment, which may redraw the frame.
    await wholePageShot(page, `cashup-${width}.png`);
  });
});

describe("expenses", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i lists the day's expense with the month's total, adds one and deletes it", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/expenses");
    const rows = page.locator(".expense-row");
    await expect.poll(() => rows.count(), { timeout: within(20_000) }).toBe(1);
    expect(await rows.first().textContent()).toMatch(/^Transport · boda to the wholesaler.*Cash · Amani.*KES 50$/);
    expect(await tileValue(page, "Spent this month")).toBe("KES 50");

    await page.getByRole("button", { name: "Add expense" }).click();
    await page.getByRole("radio", { name: "Airtime and data" }).click();
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await expect.poll(() => page.getByText("Enter the amount").count()).toBeGreaterThan(0);
    await page.getByLabel(/^Amount/).fill("25");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await expect.poll(() => rows.count()).toBe(2);
    await expect.poll(() => tileValue(page, "Spent this month")).toBe("KES 75");
    await page.screenshot({ path: artifactPath(`expenses-${width}.png`) });

    await rows.filter({ hasText: "Airtime" }).click();
    await page.getByRole("button", { name: "Delete" }).first().click();
    await page.getByRole("dialog", { name: "Delete this expense?" }).getByRole("button", { name: "Delete" }).click();
    await expect.poll(() => rows.count()).toBe(1);
    expect(shop.pageErrors).toEqual([]);
  });

  // Without page transitions each page plays an entry animation instead, which once held the
  // floating button against the page, over the list, rather than against the window.
  it.each([
    [390, 844, "reduced motion"],
    [390, 844, "no typed page transitions"],
    [1366, 768, "reduced motion"],
  ] as const)("at %i x %i with %s keeps Add expense in its place, clear of the list", async (width, height, setting) => {
    const page = await shop.open(width, height);
    if (setting === "reduced motion") await page.emulateMedia({ reducedMotion: "reduce" });
    else
      await page.addInitScript(() => {
        delete (ViewTransition.prototype as { types?: unknown }).types;
      });
    await page.reload();
    await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
    await openFromMenu(page, "/more/expenses");
    const row = page.locator(".expense-row").first();
    await row.waitFor({ timeout: within(20_000) });
    const add = page.getByRole("button", { name: "Add expense" });
    await add.waitFor();
    await page.locator(".page-frame").evaluate((el) => Promise.all(el.getAnimations().map((a) => a.finished)));
    const [button, amount] = [(await add.boundingBox())!, (await row.locator(".row-trailing").boundingBox())!];
    const meet = button.x < amount.x + amount.width && amount.x < button.x + button.width && button.y < amount.y + amount.height && amount.y < button.y + button.height;
    expect(meet).toBe(false);
    if (width < 1024) {
      // Against the window: 1 rem from its right edge, 5 rem above its bottom (above the tabs).
      expect(Math.round(width - (button.x + button.width))).toBe(16);
      expect(Math.round(height - (button.y + button.height))).toBe(80);
    } else expect(await add.evaluate((el) => !!el.closest(".page-header"))).toBe(true);
    await wholePageShot(page, `expenses-action-${width}-${setting.replace(/ /g, "-")}.png`);
  });
});
