// The owner's reports in Chromium against the built interface, on the export's seeded month
// (every record made today): the day's summary as it will be sent, profit, the tax summary and
// the business record reached from the reports page; a helper sees only the pages' titles.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { wholePageShot } from "./lib/screenshot";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("export-seed", "exportSeeded");
});

afterAll(() => shop?.close());

const figure = (page: Page, name: string) => page.locator(`[data-figure="${name}"] .report-amount`).first().textContent();
const figures = async (page: Page, names: string[]) => Object.fromEntries(await Promise.all(names.map(async (n) => [n, await figure(page, n)])));

describe("reports", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i show the day, profit, the tax month and the business record", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/more/reports");
    const summary = page.locator("[data-summary] .summary-line");
    await expect.poll(() => summary.count(), { timeout: within(30_000) }).toBeGreaterThan(5);
    const lines = await summary.allTextContents();
    // The date in the interface's date locale: the day before the month.
    expect(lines[0]).toMatch(/^Duka la Amani · \d{1,2} [A-Z][a-z]{2} \d{4}$/);
    expect(await summary.first().locator("strong").count()).toBe(1);
    expect(lines.slice(1)).toEqual([
      "Sales: KES 610 (3)",
      "Received: cash KES 190, M-Pesa KES 100, bank KES 60",
      "Sold on credit: KES 320",
      "Returns: KES 40",
      "Expenses: KES 50",
      "Customers owe: KES 220 (overdue KES 0)",
    ]);
    expect(await page.getByRole("link", { name: "Send summary on WhatsApp" }).getAttribute("href")).toMatch(/^https:\/\/wa\.me\/254711000222\?text=\*Duka/);

    await expect.poll(() => figure(page, "net"), { timeout: within(30_000) }).toBe("KES 145");
    // 610 sold less 40 back; goods cost 400 less the 25 that came back; 50 spent on transport.
    expect(await figures(page, ["sales", "returns", "cost", "gross", "expense-transport"])).toEqual({
      sales: "KES 610",
      returns: "− KES 40",
      cost: "− KES 375",
      gross: "KES 195",
      "expense-transport": "− KES 50",
    });
    await page.getByRole("radio", { name: "Last month" }).click();
    await expect.poll(() => figure(page, "net")).toBe("KES 0");
    await wholePageShot(page, `reports-${width}.png`);

    await page.getByRole("link", { name: "Tax summary for KRA returns" }).click();
    await page.waitForURL((u) => u.pathname === "/more/tax");
    await expect.poll(() => page.locator("h1.page-title").allTextContents()).toEqual(["Tax summary"]);
    await expect.poll(() => figure(page, "net"), { timeout: within(30_000) }).toBe("KES 570");
    expect(await figures(page, ["sales", "cash", "mpesa", "bank", "received", "credit", "purchases", "expenses"])).toEqual({
      sales: "KES 610",
      cash: "KES 190",
      mpesa: "KES 100",
      bank: "KES 60",
      received: "KES 350",
      credit: "KES 320",
      purchases: "KES 1,000",
      expenses: "KES 50",
    });
    expect(await page.locator('[data-figure="sales"] .report-label').textContent()).toBe("Total sales (3)");
    await wholePageShot(page, `tax-${width}.png`);
    const older = await page.locator("#tax-month option").nth(1).getAttribute("value");
    await page.locator("#tax-month").selectOption(older!);
    await expect.poll(() => page.getByText("Nothing was recorded in this month.").count()).toBe(1);

    await page.locator("[data-back-arrow]").first().click();
    await page.waitForURL((u) => u.pathname === "/more/reports");
    await page.getByRole("link", { name: "Business record for lenders" }).click();
    await page.waitForURL((u) => u.pathname === "/more/record");
    await expect.poll(() => page.locator("h1.page-title").allTextContents()).toEqual(["Business record"]);
    await expect.poll(() => page.locator(".report-table tbody tr").count(), { timeout: within(30_000) }).toBe(1);
    expect(await page.locator(".report-table tbody tr td").allTextContents()).toEqual(["KES 570", "KES 350", "KES 50"]);
    expect(await figures(page, ["average", "mix", "owed", "overdue", "customers", "stock"])).toEqual({
      average: "KES 570",
      mix: "Cash 54%, M-Pesa 29%, bank 17%",
      owed: "KES 220",
      overdue: "KES 0",
      customers: "3",
      // 47 bags of sugar at 100 and 27 packets of salt at 25.
      stock: "KES 5,375",
    });
    expect(await page.locator(".report-shop .hint").textContent()).toMatch(/^Prepared .+ · Records since .+$/);
    await wholePageShot(page, `record-${width}.png`);
    expect(shop.pageErrors).toEqual([]);
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i write a loss as every line taken off is written", async (width, height) => {
    const page = await shop.open(width, height);
    // The day's rent, paid out of today's KES 145 profit.
    await openFromMenu(page, "/more/expenses");
    await page.getByRole("button", { name: "Add expense" }).click();
    await page.getByRole("radio", { name: "Rent" }).click();
    await page.getByLabel(/^Amount/).fill("3165");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    await openFromMenu(page, "/more/reports");
    await expect.poll(() => figure(page, "net"), { timeout: within(30_000) }).toBe("− KES 3,020");
    expect(await figures(page, ["gross", "expense-rent"])).toEqual({ gross: "KES 195", "expense-rent": "− KES 3,165" });
    expect(await page.locator(".report-tiles .tile").filter({ hasText: /^Profit/ }).locator(".tile-value").textContent()).toBe("− KES 3,020");
    await wholePageShot(page, `reports-loss-${width}.png`);
    expect(shop.pageErrors).toEqual([]);
  });

  it("shows a helper only the pages' titles", async () => {
    const page = await shop.open(390, 844);
    await page.evaluate(
      () =>
        new Promise<void>((resolve, reject) => {
          const open = indexedDB.open("pembrix");
          open.onsuccess = () => {
            const tx = open.result.transaction("meta", "readwrite");
            tx.objectStore("meta").put({ key: "role", value: "helper" });
            tx.oncomplete = () => resolve();
            tx.onerror = () => reject(tx.error);
          };
        }),
    );
    for (const [path, title] of [
      ["/more/reports", "Reports"],
      ["/more/record", "Business record"],
      ["/more/tax", "Tax summary"],
      ["/more/export", "Accounting export"],
    ]) {
      await page.goto(`${shop.url}${path}`);
      await expect.poll(() => page.getByText("Only the owner can see this.").count(), { timeout: within(30_000) }).toBe(1);
      expect(await page.locator("h1.page-title").textContent()).toBe(title);
    }
  });
});
