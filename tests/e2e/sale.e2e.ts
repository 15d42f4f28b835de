// The till in Chromium on a seeded shop, served from the built interface.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { readShop, seedShop, wedgeScan, type ShopSeed } from "./sale-shop";
import { artifactPath } from "./lib/paths";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let harness: ServedInterface;
let context: BrowserContext;
let userDataDir: string;
let origin: string;

beforeAll(async () => {
  harness = await servedInterface();
  origin = new URL(harness.harnessUrl).origin;
  ({ context, userDataDir } = await launchChromium({ viewport: { width: 380, height: 760 } }));
});

afterAll(async () => {
  await context?.close();
  await harness?.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

async function openTill(seed: ShopSeed = {}, query = "") {
  const { page, shop } = await seedShop(context, origin, seed);
  await page.goto(`${origin}/sales/new${query}`);
  await page.getByRole("heading", { name: /New sale|Change quote/ }).waitFor({ timeout: within(30_000) });
  await page.locator("[data-page=sale][data-ready]").waitFor();
  return { page, shop };
}

const alertText = (page: Page) => page.locator(".sale-error").textContent({ timeout: within(5_000) });
const saveButton = (page: Page) => page.locator("button.sale-save");

describe("the sale screen", () => {
  it("saves a cash sale of three products by barcode and picker with its movements, payment and outbox rows", async () => {
    const { page, shop } = await openTill();
    await wedgeScan(page, "6001001");
    await wedgeScan(page, "6001001");
    await wedgeScan(page, "7001001");
    await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("searchbox", { name: "Search products" }).fill("sug");
    await page.getByRole("button", { name: /Sugar/ }).click();
    await expect.poll(() => page.locator(".sale-line").evaluateAll((els) => els.map((e) => e.getAttribute("data-line")))).toEqual(["Soda", "Bread", "Sugar"]);
    await expect.poll(() => saveButton(page).textContent()).toBe("Save sale · KES 335");
    await saveButton(page).click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);

    const db = await readShop(page);
    expect(db.sales).toHaveLength(1);
    const sale = db.sales[0];
    expect(sale).toMatchObject({ kind: "sale", status: "open", total: 335, customer_id: null, number: expect.stringMatching(/^INV-/) });
    expect(sale.items.map((l: { product_id: string; qty: number }) => [l.product_id, l.qty])).toEqual([
      [shop.products.soda, 2],
      [shop.products.bread, 1],
      [shop.products.sugar, 1],
    ]);
    const moved = new Map(db.movements.map((m) => [m.product_id, m]));
    expect(db.movements).toHaveLength(3);
    expect([shop.products.soda, shop.products.bread, shop.products.sugar].map((id) => [moved.get(id)?.qty, moved.get(id)?.ref_id])).toEqual([
      [-2, sale.id],
      [-1, sale.id],
      [-1, sale.id],
    ]);
    expect(db.payments.map((p) => [p.sale_id, p.amount, p.method])).toEqual([[sale.id, 335, "cash"]]);
    expect(db.outbox).toEqual([
      `sales:${sale.id}`,
      ...[shop.products.soda, shop.products.bread, shop.products.sugar].map((id) => `stock_movements:${moved.get(id)?.id}`),
      `payments:${db.payments[0].id}`,
    ]);
    await page.close();
  });

  it("takes 2.500 kg typed into a line as two and a half kilos", async () => {
    const { page } = await seedShop(context, origin);
    await page.evaluate(async () => {
      const d = window.tellimoroData.db.currentDb();
      const sugar = (await d.products.get("p-sugar"))!;
      await d.products.put({ ...sugar, id: "p-rice", name: "Rice", base_unit: "kg", sell_price: 120 });
      const stock = (await d.stock_movements.get("m-p-sugar"))!;
      await d.stock_movements.put({ ...stock, id: "m-p-rice", product_id: "p-rice", qty: 10 });
    });
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("searchbox", { name: "Search products" }).fill("rice");
    await page.getByRole("button", { name: /Rice/ }).click();
    await page.locator(".sale-line[data-line=Rice] .sale-line-main").click();
    const sheet = page.getByRole("dialog", { name: "Rice" });
    await sheet.getByLabel("Quantity").fill("2.500");
    await settled(page);
    await page.screenshot({ path: artifactPath("till-weighed-line.png") });
    await sheet.getByRole("button", { name: "Done" }).click();
    await sheet.waitFor({ state: "detached" });
    await expect.poll(() => saveButton(page).textContent()).toBe("Save sale · KES 300");
    await settled(page);
    await page.screenshot({ path: artifactPath("till-weighed-cart.png") });
    await saveButton(page).click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
    const db = await readShop(page);
    expect(db.sales.map((s) => s.items.map((l: { qty: number; unit: string; line_total: number }) => [l.qty, l.unit, l.line_total]))).toEqual([[[2.5, "kg", 300]]]);
    expect(db.movements.map((m) => [m.product_id, m.qty])).toEqual([["p-rice", -2.5]]);
    await page.close();
  });

  it("warns once over the credit limit and saves on the second press", async () => {
    const { page, shop } = await openTill({ creditLimit: 100 });
    await wedgeScan(page, "7001001");
    await wedgeScan(page, "7001001");
    await wedgeScan(page, "7001001");
    await page.keyboard.press("F4");
    await page.getByRole("button", { name: /Achieng/ }).click();
    await page.getByRole("radio", { name: "On credit" }).click();
    await page.keyboard.press("F9");
    expect(await alertText(page)).toBe("This takes the customer KES 95 over their credit limit. Tap save again to go ahead.");
    await expect.poll(() => saveButton(page).textContent()).toMatch(/^Save anyway/);
    expect((await readShop(page)).sales).toHaveLength(0);
    await page.keyboard.press("Control+Enter");
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
    const db = await readShop(page);
    expect(db.sales.map((s) => [s.customer_id, s.total])).toEqual([[shop.customerId, 195]]);
    expect(db.payments).toEqual([]);
    await page.close();
  });

  it("counts what the customer already owes and warns again when only the part payment changes", async () => {
    const { page, shop } = await seedShop(context, origin, { creditLimit: 200 });
    // An older sale of 100 still unpaid.
    await page.evaluate(async (customerId) => {
      const path = "/__modules/lib/selling.js";
      const selling = await (new Function("p", "return import(p)") as (p: string) => Promise<any>)(path);
      await selling.makeSale({
        kind: "sale", customer_id: customerId, customer_name: "Achieng", notes: "", paid: 0,
        items: [{ product_id: null, name: "Old debt", unit: "pc", factor: 1, qty: 1, price: 100, line_total: 100 }],
      });
    }, shop.customerId);
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    for (let i = 0; i < 3; i++) await wedgeScan(page, "7001001");
    await page.keyboard.press("F4");
    await page.getByRole("button", { name: /Achieng/ }).click();
    await page.getByRole("radio", { name: "Part paid" }).click();
    await page.getByLabel("Amount paid now").fill("50");
    await page.keyboard.press("F9");
    // 100 owed before, 145 more now: 45 over the limit of 200.
    expect(await alertText(page)).toBe("This takes the customer KES 45 over their credit limit. Tap save again to go ahead.");
    await page.getByLabel("Amount paid now").fill("20");
    await expect.poll(() => saveButton(page).textContent()).toMatch(/^Save sale/);
    await page.keyboard.press("F9");
    expect(await alertText(page)).toBe("This takes the customer KES 75 over their credit limit. Tap save again to go ahead.");
    expect((await readShop(page)).sales).toHaveLength(1);
    await page.keyboard.press("F9");
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
    const db = await readShop(page);
    const sale = db.sales.find((s) => s.total === 195);
    expect(db.payments.map((p) => [p.sale_id, p.amount])).toEqual([[sale?.id, 20]]);
    await page.close();
  });

  it("waits for the customer's balance before it judges the credit limit", async () => {
    const { page, shop } = await seedShop(context, origin, { creditLimit: 200 });
    await page.evaluate(async (customerId) => {
      const path = "/__modules/lib/selling.js";
      const selling = await (new Function("p", "return import(p)") as (p: string) => Promise<any>)(path);
      await selling.makeSale({
        kind: "sale", customer_id: customerId, customer_name: "Achieng", notes: "", paid: 0,
        items: [{ product_id: null, name: "Old debt", unit: "pc", factor: 1, qty: 1, price: 100, line_total: 100 }],
      });
    }, shop.customerId);
    // Payments stay unreadable until the test lets go: a write transaction on them, kept busy,
    // holds back every read of the till's balances.
    await page.addInitScript(() => {
      if (location.pathname !== "/sales/new") return;
      const w = window as unknown as { releasePayments?: () => void };
      let held = true;
      w.releasePayments = () => void (held = false);
      const open = indexedDB.open("pembrix");
      open.onsuccess = () => {
        const store = open.result.transaction("payments", "readwrite").objectStore("payments");
        const spin = () => {
          if (held) store.get("none").onsuccess = spin;
        };
        spin();
      };
    });
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    for (let i = 0; i < 3; i++) await wedgeScan(page, "7001001");
    await page.keyboard.press("F4");
    await page.getByRole("button", { name: /Achieng/ }).click();
    await page.getByRole("radio", { name: "On credit" }).click();
    await page.keyboard.press("F9");
    expect(await alertText(page)).toBe("Checking what the customer already owes…");
    await page.evaluate(() => (window as unknown as { releasePayments: () => void }).releasePayments());
    // With the old debt of 100 counted, 195 more is 95 over the limit of 200.
    await expect.poll(() => alertText(page)).toBe("This takes the customer KES 95 over their credit limit. Tap save again to go ahead.");
    expect((await readShop(page)).sales).toHaveLength(1);
    await page.keyboard.press("F9");
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
    expect((await readShop(page)).sales.map((s) => s.total).sort()).toEqual([100, 195]);
    await page.close();
  });

  it("offers a helper without the credit right only Paid in full, and no price change", async () => {
    const { page } = await openTill({ role: "helper" });
    await wedgeScan(page, "6001001");
    await expect.poll(() => page.getByRole("radio").allTextContents()).toEqual(["Paid in full", "Cash", "M-Pesa", "Bank"]);
    await page.locator(".sale-line-main").click();
    expect(await page.getByLabel("Price").isDisabled()).toBe(true);
    expect(await page.getByText("Only the owner can change this price").count()).toBe(1);
    // More than the shop holds is a warning only.
    await page.getByLabel("Quantity").fill("25");
    await page.getByRole("button", { name: "Done" }).click();
    await expect.poll(() => page.locator(".sale-line .warn").textContent()).toBe("Only 20 pc in stock");
    await page.close();
  });

  it("refuses a part payment of 0 with Enter the amount", async () => {
    const { page } = await openTill();
    await wedgeScan(page, "6001001");
    await page.getByRole("radio", { name: "Part paid" }).click();
    await page.getByLabel("Amount paid now").fill("0");
    await saveButton(page).click();
    expect(await alertText(page)).toBe("Enter the amount");
    expect((await readShop(page)).sales).toHaveLength(0);
    await page.close();
  });

  it("keeps every line of scans that come faster than the screen redraws", async () => {
    const { page } = await openTill();
    // Both bursts in one task: the second scan arrives before the first one's line is drawn.
    await page.evaluate(() => {
      const target = document.activeElement ?? document.body;
      const start = performance.now();
      [..."6001001", "Enter", ..."7001001", "Enter"].forEach((key, i) => {
        const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
        Object.defineProperty(event, "timeStamp", { value: start + i * 2 });
        target.dispatchEvent(event);
      });
    });
    await expect.poll(() => page.locator(".sale-line").evaluateAll((els) => els.map((e) => e.getAttribute("data-line")))).toEqual(["Soda", "Bread"]);
  });

  it("tells of an unknown barcode and drops the scan from the address", async () => {
    const { page } = await openTill({}, "?scan=123");
    expect(await alertText(page)).toBe("No product has the barcode 123");
    await expect.poll(() => new URL(page.url()).search).toBe("");
    await page.close();
  });

  it("keeps a quote's number when it is edited", async () => {
    const { page, shop } = await seedShop(context, origin);
    const quote = await page.evaluate(async (productId) => {
      const path = "/__modules/lib/selling.js";
      const selling = await (new Function("p", "return import(p)") as (p: string) => Promise<any>)(path);
      const q = await selling.makeSale({
        kind: "quote", customer_id: null, customer_name: "", notes: "",
        items: [{ product_id: productId, name: "Sugar", unit: "pc", factor: 1, qty: 2, price: 150, line_total: 300 }],
      });
      return { id: q.id, number: q.number };
    }, shop.products.sugar);
    await page.goto(`${origin}/sales/new?edit=${quote.id}`);
    await page.getByRole("heading", { name: "Change quote" }).waitFor({ timeout: within(30_000) });
    await page.locator(".sale-line-main").click();
    await page.getByLabel("Quantity").fill("5");
    await page.getByRole("button", { name: "Done" }).click();
    await expect.poll(() => saveButton(page).textContent()).toBe("Save changes · KES 750");
    await saveButton(page).click();
    await page.waitForURL(new RegExp(`/sales/${quote.id}$`));
    const db = await readShop(page);
    expect(db.sales.map((s) => [s.id, s.kind, s.number, s.total, s.items[0].qty])).toEqual([[quote.id, "quote", quote.number, 750, 5]]);
    await page.close();
  });

  it("on a wide screen takes a scan typed into the shelf box, saves with F9 and clears itself", async () => {
    const { page } = await seedShop(context, origin);
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.goto(`${origin}/sales/new`);
    const box = page.getByRole("searchbox", { name: "Search or scan, then press Enter" });
    await box.waitFor({ timeout: within(30_000) });
    await page.locator(".till-tile").first().waitFor();
    // What the scanner typed into the box before its Enter.
    await box.fill("6001001");
    await wedgeScan(page, "6001001");
    await expect.poll(() => page.locator(".sale-line").count()).toBe(1);
    expect(await box.inputValue()).toBe("");
    await page.keyboard.press("F9");
    await expect.poll(() => page.locator(".till-last").textContent()).toMatch(/^Last sale INV-[A-Z0-9]{2}0001 · KES 60/);
    expect(await page.locator(".sale-line").count()).toBe(0);
    expect(new URL(page.url()).pathname).toBe("/sales/new");
    await page.close();
  });

  it.each([
    [1366, 768],
    [1280, 800],
  ])("on a %i x %i window keeps the total and the save button's amount in view with 3 and with 30 lines", async (width, height) => {
    const { page } = await seedShop(context, origin, { bulk: 30 });
    await page.setViewportSize({ width, height });
    await page.goto(`${origin}/sales/new`);
    const box = page.getByRole("searchbox", { name: "Search or scan, then press Enter" });
    await box.waitFor({ timeout: within(30_000) });
    await page.locator(".till-tile").first().waitFor();
    const inView = (selector: string) =>
      page.locator(selector).evaluate((el) => {
        const r = el.getBoundingClientRect();
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return r.top >= 0 && r.left >= 0 && r.bottom <= window.innerHeight && r.right <= window.innerWidth && !!hit && el.contains(hit);
      });
    let expected = 0;
    for (const lines of [3, 30]) {
      for (let i = (lines === 3 ? 1 : 4); i <= lines; i++) {
        await box.focus();
        await wedgeScan(page, String(900000000 + i));
        expected += 10 + (i % 90);
      }
      // Thirty scans in a row take a while to draw on a busy machine.
      await expect.poll(() => page.locator(".sale-line").count(), { timeout: within(15_000) }).toBe(lines);
      const total = `KES ${expected.toLocaleString("en-KE")}`;
      await expect.poll(() => page.locator(".sale-total-row.strong").textContent(), { timeout: within(15_000) }).toBe(`Total${total}`);
      await page.screenshot({ path: artifactPath(`till-${width}x${height}-${lines}-lines.png`) });
      expect({ lines, total: await inView(".sale-total-row.strong"), save: await inView("button.sale-save") }).toEqual({ lines, total: true, save: true });
      expect(await saveButton(page).textContent()).toBe(`Save sale · ${total}F9`);
    }
    await page.close();
  });
});
