// The labels page in Chromium against the built interface: 30 labels of one product on 3 × 8
// sticker sheets print as two A4 pages holding those labels and nothing else of the screen, on
// the phone and on the desk, with the other pages' print styles loaded and the list still chosen
// after printing; the page drawn on the phone and on the desk.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { wholePageShot } from "./lib/screenshot";
import { printedPages, timesIn } from "./lib/pdf";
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

/** The labels page of a freshly seeded shop in a profile of its own at the given size. */
async function labelsAt(width: number, height: number): Promise<Page> {
  const c = await launchChromium({ viewport: { width, height } });
  contexts.push(c);
  const page = await c.context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  await page.goto(`${server.url}/__seed/frame-seed.html`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.frameSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.addInitScript(() => {
    window.print = () => document.body.setAttribute("data-printed", "");
  });
  await page.goto(`${server.url}/stock/labels`);
  await page.getByRole("heading", { name: "Labels", exact: true }).waitFor({ timeout: within(60_000) });
  return page;
}

/** Soda chosen through the search, with the given number of labels. */
async function chooseSoda(page: Page, copies: string): Promise<void> {
  await page.getByRole("searchbox", { name: "Search products" }).fill("sod");
  await page.getByRole("button", { name: "Soda", exact: true }).click();
  await page.getByRole("spinbutton", { name: "Number of labels for Soda" }).fill(copies);
}

describe("the labels page", () => {
  it("prints a list of labels as A4 sticker sheets", async () => {
    const page = await labelsAt(390, 844);
    await page.getByRole("searchbox", { name: "Search products" }).fill("sod");
    await page.getByRole("button", { name: "Soda", exact: true }).click();
    await page.getByRole("heading", { name: "1 product, 1 label" }).waitFor();
    await page.getByRole("spinbutton", { name: "Number of labels for Soda" }).fill("30");
    await page.getByRole("textbox", { name: /Stickers already used/ }).fill("5");
    await page.getByText("2 sheets. Print at 100% (actual size).").waitFor();
    expect(await page.locator(".label-sheet-preview .label-cell:has(.label-price)").count()).toBe(19);
    await wholePageShot(page, "labels-phone-390.png");
    await page.getByRole("button", { name: "Print 30 labels" }).click();
    await page.locator("body[data-printed]").waitFor();
    const pdf = (await page.pdf({ preferCSSPageSize: true })).toString("latin1");
    expect(pdf.match(/\/Type\s*\/Page\b/g)).toHaveLength(2);
    // A4 is 595 x 842 points.
    const boxes = pdf.match(/\/MediaBox \[0 0 [\d.]+ [\d.]+\]/g) ?? [];
    expect(boxes).toHaveLength(2);
    for (const box of boxes) expect(box.match(/[\d.]+/g)!.slice(2).map((x) => Math.round(Number(x)))).toEqual([595, 842]);
    expect(pageErrors).toEqual([]);
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i prints the chosen labels with the other pages' print styles loaded, and keeps the list", async (width, height) => {
    const page = await labelsAt(width, height);
    // The frame's preloading brings the sale, customer and report pages' styles in; opening
    // those pages makes sure of it.
    for (const [path, shown] of [
      ["/sales/s-0072", '[data-receipt="INV-AB0072"]'],
      ["/statement/c-baraka", ".statement-card"],
      ["/more/record", ".report-print-article"],
      ["/stock/labels", ".labels-page"],
    ]) {
      await page.evaluate((to) => {
        history.pushState(null, "", to);
        dispatchEvent(new PopStateEvent("popstate"));
      }, path);
      await page.locator(shown).first().waitFor({ timeout: within(30_000) });
    }
    await page.locator(width >= 1024 ? ".desk-frame" : ".phone-frame").waitFor();
    await chooseSoda(page, "3");
    await page.getByRole("searchbox", { name: "Search products" }).fill("bre");
    await page.getByRole("button", { name: "Bread", exact: true }).click();
    await page.getByText("2 products, 4 labels").waitFor();
    await page.getByRole("button", { name: "Print 4 labels" }).click();
    await page.locator("body[data-printed]").waitFor();
    const pages = await printedPages(page, `labels-printed-${width}.pdf`);
    expect(pages).toHaveLength(1);
    expect([timesIn(pages[0], "Soda"), timesIn(pages[0], "Bread"), timesIn(pages[0], "KES 60"), timesIn(pages[0], "KES 65")]).toEqual([3, 1, 3, 1]);
    expect(pages[0]).not.toMatch(/Labels|What to show|Print 4 labels/);
    // Laid out at A4 width the page stayed where it was: same frame, same list.
    expect(await page.locator(width >= 1024 ? ".desk-frame" : ".phone-frame").count()).toBe(1);
    expect(await page.getByRole("spinbutton", { name: "Number of labels for Soda" }).inputValue()).toBe("3");
    await page.getByText("2 products, 4 labels").waitFor();
    expect(pageErrors).toEqual([]);
  });

  it("draws the list, the choices and the preview on the desk", async () => {
    const page = await labelsAt(1366, 768);
    await page.locator(".desk-frame").waitFor();
    await chooseSoda(page, "3");
    await page.getByRole("searchbox", { name: "Search products" }).fill("bre");
    await page.getByRole("button", { name: "Bread", exact: true }).click();
    await page.getByText("2 products, 4 labels").waitFor();
    await page.getByRole("radio", { name: "Receipt printer" }).click();
    await page.getByText("No receipt printer is set up on this phone.").waitFor();
    expect(await page.getByRole("button", { name: "Print 4 labels" }).isDisabled()).toBe(true);
    await page.getByRole("radio", { name: "A4 sticker sheet" }).click();
    await page.getByText("1 sheet. Print at 100% (actual size).").waitFor();
    expect(await page.locator(".label-sheet-preview .label-cell:has(.label-price)").count()).toBe(4);
    expect(pageErrors).toEqual([]);
    // Last: a full-page picture resizes the view for a moment, which can pass the desk's width
    // and draw the page anew.
    await wholePageShot(page, "labels-desk-1366.png");
  });

  it("shows every field chip within a phone's width", async () => {
    const page = await labelsAt(390, 844);
    const chips = page.locator(".labels-page .chip-row").first().locator(".chip");
    expect(await chips.count()).toBe(5);
    for (const box of await chips.evaluateAll((els) => els.map((e) => e.getBoundingClientRect().toJSON() as DOMRect))) {
      expect(box.left).toBeGreaterThanOrEqual(0);
      expect(box.right).toBeLessThanOrEqual(390);
    }
    expect(pageErrors).toEqual([]);
  });
});
