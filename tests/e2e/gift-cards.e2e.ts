// Discounts and gift cards in Chromium on a seeded shop served from the built interface:
// the helpers' limit at the till, saved discounts on their days, and a card sold, spent in
// parts and refused with the reason.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { openFromMenu } from "./lib/seeded-shop";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { readShop, seedShop, wedgeScan, type ShopSeed } from "./sale-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let harness: ServedInterface;
let context: BrowserContext;
let userDataDir: string;
let origin: string;

beforeAll(async () => {
  harness = await servedInterface();
  origin = new URL(harness.harnessUrl).origin;
  ({ context, userDataDir } = await launchChromium({ viewport: { width: 390, height: 844 } }));
});

afterAll(async () => {
  await context?.close();
  await harness?.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

async function shopAt(path: string, seed: ShopSeed = {}) {
  const { page } = await seedShop(context, origin, seed);
  await page.goto(`${origin}${path}`);
  await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
  return page;
}

async function waitForTill(page: Page) {
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
}

async function sheetDone(page: Page) {
  await page.locator(".sheet").last().waitFor({ state: "detached", timeout: within(5_000) }).catch(() => {});
}

/** Opens the line's discount sheet from the line's own sheet. */
async function lineDiscount(page: Page, name: string) {
  await page.locator(`.sale-line[data-line="${name}"] .sale-line-main`).click();
  await page.getByRole("button", { name: /Add a discount|Change the discount/ }).click();
}

const today = (offset = 0) => {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
};

describe("discounts", () => {
  it("refuses a helper's typed 15% with the default cap of 10% and takes 10%", async () => {
    const page = await shopAt("/sales/new", { role: "helper" });
    await waitForTill(page);
    await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("searchbox", { name: "Search products" }).fill("sug");
    await page.getByRole("button", { name: /Sugar/ }).click();
    await lineDiscount(page, "Sugar");
    await page.getByLabel("Percent off").fill("15");
    await page.getByLabel("Reason").fill("Regular");
    await page.getByRole("button", { name: "Apply" }).click();
    await expect
      .poll(() => page.getByRole("alert").last().textContent())
      .toBe("You can take off at most 10% (KES 15) without the owner. Ask the owner, or use a saved discount.");
    await page.getByLabel("Percent off").fill("10");
    await page.getByRole("button", { name: "Apply" }).click();
    await expect.poll(() => page.locator('.sale-line[data-line="Sugar"] .sale-line-total').textContent()).toBe("KES 135");
    await page.locator("button.sale-save").click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
    const db = await readShop(page);
    expect(db.sales.map((s) => [s.total, s.items[0].discount])).toEqual([[135, 15]]);
    await page.close();
  });

  it("offers a saved discount made on the discounts page on its days only", async () => {
    const page = await shopAt("/app");
    await openFromMenu(page, "/more/discounts");
    await page.getByRole("heading", { name: "Discounts", exact: true }).waitFor();
    const add = async (name: string, value: string, first: string, items: boolean) => {
      await page.getByRole("button", { name: "New saved discount" }).click();
      await page.getByLabel("Name").fill(name);
      await page.getByLabel("Percent off").fill(value);
      if (items) {
        await page.getByRole("radio", { name: "Chosen items" }).click();
        await page.getByLabel("Soda").check();
      }
      await page.getByLabel(/First day/).fill(first);
      await page.getByRole("button", { name: "Save", exact: true }).click();
      await sheetDone(page);
    };
    await add("Soda week", "20", today(), true);
    await add("Tomorrow deal", "5", today(1), false);
    const rows = page.locator(".discount-row");
    await expect.poll(() => rows.locator(".row-trailing").allTextContents()).toEqual(["On now", "Not today"]);
    await settled(page);
    await page.screenshot({ path: artifactPath("discounts-390.png") });
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(".desk-frame").waitFor();
    await settled(page);
    await page.screenshot({ path: artifactPath("discounts-1366.png") });
    await page.setViewportSize({ width: 390, height: 844 });

    await page.goto(`${origin}/sales/new`);
    await waitForTill(page);
    await wedgeScan(page, "6001001");
    await wedgeScan(page, "7001001");
    await lineDiscount(page, "Soda");
    await page.getByRole("button", { name: /Soda week/ }).click();
    await expect.poll(() => page.locator('.sale-line[data-line="Soda"] .sale-line-total').textContent()).toBe("KES 48");
    // The whole-sale discount of tomorrow is not on offer today; a bread line gets no offer.
    await page.getByRole("button", { name: "Discount on the whole sale" }).click();
    await page.locator(".sheet").last().waitFor();
    expect(await page.getByText("Tomorrow deal").count()).toBe(0);
    await page.keyboard.press("Escape");
    await sheetDone(page);
    await lineDiscount(page, "Bread");
    expect(await page.getByRole("button", { name: /Soda week/ }).count()).toBe(0);
    await page.close();
  });
});

/**
 * The controls of the open sheet that reach past its sides (the inside of its padding, which is
 * all of the window on a phone), by accessible name or text. Chips are left out: their row
 * scrolls sideways on purpose.
 */
async function pastTheSheet(page: Page): Promise<string[]> {
  return page.locator(".sheet .sheet-body").last().evaluate((sheet) => {
    const box = sheet.getBoundingClientRect();
    const style = getComputedStyle(sheet);
    const edge = { left: box.left + parseFloat(style.paddingLeft), right: box.right - parseFloat(style.paddingRight) };
    const controls = sheet.querySelectorAll<HTMLElement>("input, button, select, textarea, label, [role=radio], [role=switch], .field, .switch-row, .discount-product");
    return [...controls]
      .filter((c) => !c.closest(".chip-row") && c.getClientRects().length > 0)
      .filter((c) => {
        const box = c.getBoundingClientRect();
        return box.left < edge.left - 0.5 || box.right > edge.right + 0.5;
      })
      .map((c) => `${c.tagName.toLowerCase()} ${c.getAttribute("aria-label") ?? c.textContent?.trim().slice(0, 30) ?? ""}`);
  });
}

describe("the saved-discount editor", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("keeps every control inside the sheet at %i px", async (width, height) => {
    const page = await shopAt("/app");
    await page.setViewportSize({ width, height });
    await page.locator(width >= 1024 ? ".desk-frame" : ".phone-frame").waitFor();
    await openFromMenu(page, "/more/discounts");
    await page.getByRole("button", { name: "New saved discount" }).click();
    await page.getByRole("radio", { name: "Chosen items" }).click();
    await page.getByRole("radio", { name: "Amount", exact: true }).click();
    await page.getByLabel("Soda").check();
    await page.getByLabel(/First day/).fill(today());
    await page.getByLabel(/Last day/).fill(today(-1));
    await page.getByRole("button", { name: "Save", exact: true }).click();
    // The errors under their fields take room too.
    await page.getByText("The last day is before the first").waitFor();
    await settled(page);
    expect(await pastTheSheet(page)).toEqual([]);
    await page.locator(".sheet .sheet-body").evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await settled(page);
    await page.screenshot({ path: artifactPath(`discount-editor-${width}.png`) });
    await page.close();
  });
});

describe("gift cards", () => {
  it("sells a card of 500, spends 300, refuses 250 as over its balance, takes 200, and names an expired card", async () => {
    const page = await shopAt("/app");
    await openFromMenu(page, "/more/gift-cards");
    // The page waits for the cards and every payment; a busy machine takes its time.
    await page.getByRole("button", { name: "Sell a gift card" }).waitFor({ timeout: within(60_000) });
    await page.getByRole("button", { name: "Sell a gift card" }).click();
    await page.getByLabel("Value (KES)").fill("500");
    await page.getByRole("button", { name: "Sell a gift card" }).last().click();
    const cardSheet = page.locator("[data-card]");
    await cardSheet.waitFor({ timeout: within(10_000) });
    const code = (await cardSheet.getAttribute("data-card"))!;
    expect(code).toMatch(/^[34679ACDEFGHJKMNPQRTUVWXY]{8}$/);
    await expect.poll(() => cardSheet.locator(".gift-code-big").textContent()).toBe(code);
    await settled(page);
    await page.screenshot({ path: artifactPath("gift-card-390.png") });
    await page.keyboard.press("Escape");
    await sheetDone(page);
    await expect.poll(() => page.locator(".tile-value").allTextContents()).toEqual(["KES 500", "1"]);

    // An expired card, as synchronised from another phone.
    await page.evaluate(async () => {
      const db = await (new Function("p", "return import(p)") as (p: string) => Promise<any>)("/__modules/data/db.js");
      const d = db.currentDb();
      const b = (await d.businesses.toArray())[0];
      const at = new Date(2025, 0, 15, 23, 59, 59).getTime();
      await d.gift_cards.put({
        id: "g-old", business_id: b.id, created_at: 1, updated_at: 1, deleted_at: null, code: "KMNP3479", value: 300, sale_id: null,
        customer_id: null, customer_name: "", phone: "", expires_at: at, status: "active", note: "", issued_at: 1, created_by: "",
      });
    });

    const payWithCard = async (typed: string, amount: string) => {
      await page.getByRole("button", { name: "Pay with a gift card" }).click();
      await page.getByLabel("Gift card code").fill(typed);
      if (amount) await page.getByLabel(/Take from the card/).fill(amount);
    };

    await page.goto(`${origin}/sales/new`);
    await waitForTill(page);
    for (let i = 0; i < 5; i++) await wedgeScan(page, "6001001");
    await payWithCard(code.toLowerCase().replace(/(.{4})/, "$1-"), "300");
    await page.getByRole("button", { name: "Use KES 300" }).click();
    await expect.poll(() => page.locator(".sale-card").textContent()).toContain("The gift card pays all of it.");
    await page.locator("button.sale-save").click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);

    await page.goto(`${origin}/sales/new`);
    await waitForTill(page);
    for (let i = 0; i < 5; i++) await wedgeScan(page, "6001001");
    await payWithCard("KMNP3479", "");
    await expect.poll(() => page.getByRole("alert").last().textContent()).toBe("This gift card expired on 15 Jan 2025");
    await page.getByLabel("Gift card code").fill(code);
    await expect.poll(() => page.locator(".gift-found").textContent()).toContain("Balance KES 200");
    await page.getByLabel(/Take from the card/).fill("250");
    await page.getByRole("button", { name: "Use KES 250" }).click();
    await expect.poll(() => page.getByRole("alert").last().textContent()).toBe("Only KES 200 is left on this card");
    await page.getByLabel(/Take from the card/).fill("200");
    await page.getByRole("button", { name: "Use KES 200" }).click();
    await expect.poll(() => page.locator(".sale-card").textContent()).toContain("Rest to pay: KES 100");
    await page.locator("button.sale-save").click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);

    const db = await readShop(page);
    const byCard = db.payments.filter((p) => p.method === "gift_card").sort((a, b) => a.paid_at - b.paid_at).map((p) => [p.amount, p.reference]);
    expect(byCard).toEqual([
      [300, code],
      [200, code],
    ]);
    // The card's own sale was paid in cash; the second sale's rest too.
    expect(db.payments.filter((p) => p.method === "cash").sort((a, b) => a.paid_at - b.paid_at).map((p) => p.amount)).toEqual([500, 100]);

    await page.goto(`${origin}/more/gift-cards`);
    await page.getByRole("radio", { name: "Used up" }).click();
    await expect.poll(() => page.locator(".gift-row .row-subtitle").allTextContents()).toEqual(["KES 0 left of KES 500 · Use by " + (await useBy(page))]);
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(".desk-frame").waitFor();
    await settled(page);
    await page.screenshot({ path: artifactPath("gift-cards-1366.png") });
    await page.close();
  });
});

/** The sold card's expiry as the list shows it. */
async function useBy(page: Page): Promise<string> {
  return page.evaluate(() => {
    const d = new Date();
    d.setMonth(d.getMonth() + 12);
    return new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(d);
  });
}
