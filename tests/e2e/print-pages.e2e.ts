// Printing a sale's receipt, a customer's statement and the business record in Chromium against
// the built interface, on the phone and on the desk (where a sale opens in the panel beside the
// sales table), after the labels page and the frame's preloading have brought every page's print
// style in: each prints its own card, whole, and none of the screen around it.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { printedPages } from "./lib/pdf";
import { seededShop, type SeededShop } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("frame-seed", "frameSeeded");
});

afterAll(() => shop?.close());

async function shopAt(width: number, height: number): Promise<Page> {
  const page = await shop.open(width, height, "", "/stock/labels");
  await page.locator(".labels-page").waitFor({ timeout: within(60_000) });
  return page;
}

/** Opens a page of the app in place, as its own links do. */
async function openInPlace(page: Page, path: string, shown: string): Promise<void> {
  await page.evaluate((to) => {
    history.pushState(null, "", to);
    dispatchEvent(new PopStateEvent("popstate"));
  }, path);
  await page.locator(shown).first().waitFor({ timeout: within(30_000) });
}

const PRINTS: [what: string, path: string, shown: string, holds: RegExp[]][] = [
  ["a sale's receipt", "/sales/s-0072", '[data-receipt="INV-AB0072"]', [/INV-AB0072/, /Baraka/, /Soda/, /KES 120/]],
  ["a customer's statement", "/statement/c-baraka", ".statement-card", [/Baraka/, /INV-AB0072/, /KES 120/]],
  ["the business record", "/more/record", ".report-print-article", [/Duka la Amani/, /Month +Sales +Received +Expenses/]],
];

describe.each([
  [390, 844],
  [1366, 768],
])("printing at %i x %i", (width, height) => {
  let page: Page;
  beforeAll(async () => {
    page = await shopAt(width, height);
  });

  it.each(PRINTS)("prints %s and nothing around it", async (what, path, shown, holds) => {
    await openInPlace(page, path, shown);
    await page.locator(width >= 1024 ? ".desk-frame" : ".phone-frame").waitFor();
    const pages = await printedPages(page, `print-${what.replace(/\W+/g, "-")}-${width}.pdf`);
    const text = pages.join("\n");
    for (const want of holds) expect(text).toMatch(want);
    expect(text).not.toMatch(/Print or save as PDF|Search products|New sale/);
    expect(pages.filter((p) => p.trim() !== "")).toHaveLength(pages.length);
    expect(shop.pageErrors).toEqual([]);
  });
});
