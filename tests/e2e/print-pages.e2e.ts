// Printing a sale's receipt, a customer's statement and the business record in Chromium against
// the built interface, on the phone and on the desk (where a sale opens in the panel beside the
// sales table), after the labels page and the frame's preloading have brought every page's print
// style in: each prints its own card, whole, and none of the screen around it.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { printedPages } from "./lib/pdf";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

let server: { url: string; close: () => Promise<void> };
let root: string;
const contexts: { context: BrowserContext; userDataDir: string }[] = [];
const pageErrors: string[] = [];

beforeAll(async () => {
  root = await interfaceWithSeed("frame-seed");
  server = await serveBuiltInterface(root);
});

afterAll(async () => {
  for (const c of contexts) {
    await c.context.close();
    fs.rmSync(c.userDataDir, { recursive: true, force: true });
  }
  await server?.close();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

async function shopAt(width: number, height: number): Promise<Page> {
  const c = await launchChromium({ viewport: { width, height } });
  contexts.push(c);
  const page = await c.context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  await page.goto(`${server.url}/__seed/frame-seed.html`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.frameSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.goto(`${server.url}/stock/labels`);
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
    expect(pageErrors).toEqual([]);
  });
});
