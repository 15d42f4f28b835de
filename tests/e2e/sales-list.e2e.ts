// The sales list, the sale page and returns in Chromium, on the built interface talking to
// the local backend: the list's filters on the phone and the desk, a sale made at the till then
// returned, undone, returned again and cancelled, a sale paid by gift card returned onto the
// card, a walk-in sale paid beyond what it owes, and a second phone's return pulled by sync.
import "fake-indexeddb/auto";
import fs from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { pushOutbox } from "../../web/data/sync";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { seedShop } from "./sale-shop";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { device, edit, record } from "./sync-helpers";
import { within } from "../../scripts/lib/patience";

const PHONE = { width: 390, height: 844 };
const DESK = { width: 1366, height: 768 };
let backend: Backend;
let server: ServedInterface;
let origin: string;
let context: BrowserContext;
let userDataDir: string;

beforeAll(async () => {
  server = await servedInterface({
    backend: async (at) => {
      backend = await startBackend({ corsOrigins: [at] });
      return backend;
    },
  });
  origin = server.url;
  ({ context, userDataDir } = await launchChromium({ viewport: PHONE }));
}, within(240_000));

afterAll(async () => {
  await context?.close();
  await server?.close();
  await backend?.stop();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

/** Runs a function over the page's own modules (the build carries them under /__modules/). */
function inPage<A, R>(page: Page, fn: string, arg: A): Promise<R> {
  return page.evaluate(
    async ({ fn, arg }) => {
      const load = new Function("p", "return import(p)") as (p: string) => Promise<any>;
      const mods = { db: await load("/__modules/data/db.js"), money: await load("/__modules/lib/money.js"), account: await load("/__modules/data/account.js") };
      return new Function("mods", "arg", `return (${fn})(mods, arg)`)(mods, arg);
    },
    { fn, arg },
  ) as Promise<R>;
}

/** Sugar on hand and what Achieng owes, worked out from the shop database as every screen does. */
function figures(page: Page): Promise<{ sugar: number; owes: number }> {
  return inPage(page, String(async ({ db, money }: any) => {
    const d = db.currentDb();
    const sales = await d.sales.toArray();
    const payments = await d.payments.toArray();
    const returns = await d.returns.toArray();
    const movements = await d.stock_movements.toArray();
    return {
      sugar: money.stockLevels(movements).get("p-sugar") ?? 0,
      owes: money.customerBalances(sales, payments, returns).customers.get("c-achieng")?.balance ?? 0,
    };
  }), null);
}

async function openApp(page: Page): Promise<void> {
  await page.goto(`${origin}/app`);
  await page.locator(".app-frame").waitFor({ timeout: within(60_000) });
}

const rowNumbers = (page: Page) => page.locator(".sales-day [data-sale]").evaluateAll((els) => els.map((e) => e.getAttribute("data-sale")));

describe("the sales list", () => {
  it("lists sales by day with the day's takings, and filters by customer, payment state and day", async () => {
    const { page } = await seedShop(context, origin);
    await page.evaluate(async () => {
      const { db } = window.tellimoroData;
      const d = db.currentDb();
      const b = (await d.businesses.toCollection().first())!;
      const day = 86_400_000;
      const noon = new Date();
      noon.setHours(12, 0, 0, 0);
      const at = noon.getTime() - 3_600_000;
      const base = (id: string, t: number) => ({ id, business_id: b.id, created_at: t, updated_at: t, deleted_at: null });
      await d.customers.put({ ...base("c-baraka", at), name: "Baraka", phone: "0733000000", email: "", notes: "", custom: {}, price_level: "", credit_limit: null });
      const sale = (n: number, t: number, customer: string | null, name: string, total: number, status = "open") => ({
        ...base(`s-${n}`, t), kind: "sale", number: `INV-AB0${n}`, customer_id: customer, customer_name: name, status,
        items: [{ product_id: "p-soda", name: "Soda", unit: "pc", factor: 1, qty: total / 10, price: 10, line_total: total }],
        subtotal: total, vat_rate: 0, vat_amount: 0, total, due_date: null, notes: "", converted_sale_id: null, sold_at: t, created_by: "Amani", receipt_token: "",
      });
      const pay = (n: number, t: number, customer: string | null, amount: number) => ({
        ...base(`pay-${n}`, t), direction: "in", customer_id: customer, supplier_id: null, sale_id: `s-${n}`, purchase_id: null, amount, method: "cash", reference: "", note: "", paid_at: t, created_by: "Amani",
      });
      await d.sales.bulkPut([
        sale(101, at, "c-achieng", "Achieng", 300),
        sale(102, at - 60_000, null, "", 120),
        sale(103, at - 120_000, null, "Wanjiru", 200),
        sale(104, at - day, "c-achieng", "Achieng", 150),
        sale(105, at - day - 60_000, null, "", 90, "void"),
        sale(106, at - 3 * day, "c-baraka", "Baraka", 500),
      ]);
      await d.payments.bulkPut([pay(102, at, null, 120), pay(103, at, null, 200), pay(104, at - day, "c-achieng", 150), pay(106, at - 3 * day, "c-baraka", 300)]);
      await d.outbox.clear();
    });
    await openApp(page);
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.getByRole("heading", { name: "Sales", level: 1 }).waitFor();
    await expect.poll(() => rowNumbers(page)).toEqual(["INV-AB0101", "INV-AB0102", "INV-AB0103", "INV-AB0104", "INV-AB0105", "INV-AB0106"]);
    const heads = await page.locator(".sales-day-head").allTextContents();
    expect(heads.slice(0, 2)).toEqual(["TodayKES 620", "YesterdayKES 150"]);
    expect(heads[2]).toMatch(/KES 500$/);
    expect(await page.locator('[data-sale="INV-AB0105"] s').textContent()).toBe("KES 90");
    expect(await page.locator('[data-sale="INV-AB0106"] .pill').textContent()).toBe("Owes KES 200");
    await page.screenshot({ path: artifactPath("sales-list-phone-390.png") });

    await page.getByRole("searchbox", { name: "Search name or number" }).fill("achieng");
    await expect.poll(() => rowNumbers(page)).toEqual(["INV-AB0101", "INV-AB0104"]);
    await page.getByRole("searchbox", { name: "Search name or number" }).fill("");
    await page.getByRole("button", { name: "Not paid" }).click();
    await expect.poll(() => rowNumbers(page)).toEqual(["INV-AB0101", "INV-AB0106"]);
    await page.getByRole("button", { name: "Paid", exact: true }).click();
    await expect.poll(() => rowNumbers(page)).toEqual(["INV-AB0102", "INV-AB0103", "INV-AB0104", "INV-AB0105"]);
    await page.getByRole("searchbox", { name: "Search name or number" }).fill("Wanj");
    await expect.poll(() => rowNumbers(page)).toEqual(["INV-AB0103"]);
    await page.getByRole("searchbox", { name: "Search name or number" }).fill("zzz");
    await page.getByText("No customer matches your search").waitFor();

    // The desk: the frame's table, filtered by day, then by customer.
    await page.setViewportSize(DESK);
    const table = page.locator('[data-table="sales"]');
    await table.locator("tbody tr").first().waitFor();
    await table.getByRole("radio", { name: "Today" }).click();
    await expect.poll(() => table.locator("tbody tr").count()).toBe(3);
    await expect.poll(async () => (await table.locator(".dt-footer, tfoot").first().textContent()) ?? "").toContain("KES 620");
    await table.getByRole("searchbox").fill("Achieng");
    await expect.poll(() => table.locator("tbody tr").count()).toBe(1);
    await page.screenshot({ path: artifactPath("sales-list-desk-1366.png") });
    await table.locator("tbody tr").first().click();
    await page.locator(".record-panel .receipt-card").waitFor();
    await page.screenshot({ path: artifactPath("sales-page-desk-1366.png") });
    // Nothing was paid on it, so the return only comes off the debt: no choice, no money back.
    await page.locator(".record-panel").getByRole("button", { name: "Return items" }).click();
    await choose(page, "Soda", 1);
    await expect.poll(() => sheet(page).locator(".return-summary").textContent()).toBe("KES 10 comes off what the customer owes");
    expect(await sheet(page).getByRole("radio", { name: "Give money back" }).count()).toBe(0);
    await page.screenshot({ path: artifactPath("sales-return-sheet-desk-1366.png") });
    await page.keyboard.press("Escape");
    await page.setViewportSize(PHONE);
    await page.close();
  });
});

/** Five bags of sugar for Achieng at the till, paid in full in cash; the till opens the sale page. */
async function sellFiveSugar(page: Page): Promise<string> {
  await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
  await page.getByRole("link", { name: "New sale" }).click();
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(60_000) });
  await page.keyboard.press("F4");
  await page.getByRole("button", { name: /Achieng/ }).click();
  await page.getByRole("button", { name: "Add item" }).click();
  await page.getByRole("searchbox", { name: "Search products" }).fill("sug");
  await page.getByRole("button", { name: /Sugar/ }).click();
  for (let i = 0; i < 4; i++) await page.locator('.sale-line[data-line="Sugar"]').getByRole("button", { name: "One more" }).click();
  await expect.poll(() => page.locator("button.sale-save").textContent()).toBe("Save sale · KES 750");
  await page.locator("button.sale-save").click();
  await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/, { timeout: within(30_000) });
  await page.locator(".receipt-card").waitFor();
  return new URL(page.url()).pathname.split("/").pop()!;
}

const sheet = (page: Page) => page.getByRole("dialog");

/** Chooses `count` of the line in the open return sheet (plus pressed `count` times). */
async function choose(page: Page, name: string, count: number): Promise<void> {
  for (let i = 0; i < count; i++) await sheet(page).getByRole("button", { name: `One more: ${name}` }).click();
}

describe("the sale page", () => {
  it("returns two of five with a refund, undoes it, returns again, and the owner's cancel puts stock and balance back", async () => {
    const { page } = await seedShop(context, origin);
    // Achieng already owed 200 from the paper book.
    await page.evaluate(async () => {
      const d = window.tellimoroData.db.currentDb();
      const b = (await d.businesses.toCollection().first())!;
      const t = Date.now() - 40 * 86_400_000;
      await d.sales.put({
        id: "s-ob", business_id: b.id, created_at: t, updated_at: t, deleted_at: null, kind: "opening", number: "OB-AB0001", customer_id: "c-achieng", customer_name: "Achieng",
        items: [{ product_id: null, name: "Opening balance", unit: "", factor: 1, qty: 1, price: 200, line_total: 200 }], subtotal: 200, vat_rate: 0, vat_amount: 0, total: 200,
        due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: t, created_by: "Amani", receipt_token: "",
      });
      await d.outbox.clear();
    });
    await openApp(page);
    const before = await figures(page);
    expect(before).toEqual({ sugar: 20, owes: 200 });
    const saleId = await sellFiveSugar(page);
    expect(await figures(page)).toEqual({ sugar: 15, owes: 200 });
    // The customer's money settles the older debt first, so 200 of this sale is still owed.
    await expect.poll(() => page.locator(".receipt-card [data-paid]").getAttribute("data-paid")).toBe("550");
    expect(await page.locator(".receipt-card [data-owed]").getAttribute("data-owed")).toBe("200");
    await page.screenshot({ path: artifactPath("sales-page-phone-390.png") });

    const returnTwo = async () => {
      await page.getByRole("button", { name: "Return items" }).click();
      await sheet(page).getByText("Sold 5 pc at KES 150").waitFor();
      await choose(page, "Sugar", 2);
      await sheet(page).getByRole("radio", { name: "Give money back" }).click();
      // The unpaid part of the sale is settled first: only what was paid goes back.
      await expect.poll(() => sheet(page).locator(".return-summary").textContent()).toBe("Give back KES 100. KES 200 comes off what is still owed on this sale");
      expect(Number(await sheet(page).locator(".return-summary").getAttribute("data-refund"))).toBeLessThanOrEqual(550);
      await sheet(page).getByRole("button", { name: "Save return · KES 300" }).click();
      await page.getByText("Return saved").first().waitFor();
      await expect.poll(() => figures(page)).toEqual({ sugar: 17, owes: 0 });
    };
    await returnTwo();
    await expect.poll(() => page.locator('[data-return="live"]').textContent()).toMatch(/^Returned .*: 2 pc Sugar \(KES 300\)Refunded \(Cash\): KES 100Taken off what was owed: KES 200/);
    await wholePageShot(page, "sales-page-returned-phone-390.png");

    await page.locator('[data-return="live"]').getByRole("button", { name: "Undo return" }).click();
    await sheet(page).getByRole("button", { name: "Undo return" }).click();
    await page.getByText("Return undone").first().waitFor();
    await expect.poll(() => figures(page)).toEqual({ sugar: 15, owes: 200 });
    expect(await page.locator('[data-return="undone"] .pill').textContent()).toBe("Undone");

    await returnTwo();
    await page.getByRole("button", { name: "Cancel sale" }).click();
    await sheet(page).getByText("The stock goes back on the shelf and money recorded for this sale is removed.").waitFor();
    await sheet(page).getByRole("button", { name: "Cancel sale" }).click();
    await page.locator('[data-page=sale][data-status="void"]').waitFor();
    expect(await figures(page)).toEqual(before);
    const left = await inPage(page, String(async ({ db }: any, id: string) => {
      const d = db.currentDb();
      return { payments: (await d.payments.toArray()).filter((p: any) => p.deleted_at == null).length, returns: (await d.returns.where("sale_id").equals(id).toArray()).map((r: any) => r.deleted_at != null) };
    }), saleId);
    expect(left).toEqual({ payments: 0, returns: [true, true] });
    expect(await page.getByRole("button", { name: "Return items" }).count()).toBe(0);
    await wholePageShot(page, "sales-page-void-phone-390.png");
    await page.close();
  });
});

describe("a sale paid by gift card", () => {
  it("gives the card's part of a return back on the card by default, the rest in cash", async () => {
    const { page } = await seedShop(context, origin);
    // Ten sodas for a walk-in customer: 400 from a gift card, 200 in cash.
    await page.evaluate(async () => {
      const d = window.tellimoroData.db.currentDb();
      const b = (await d.businesses.toCollection().first())!;
      const t = Date.now() - 3_600_000;
      const base = (id: string) => ({ id, business_id: b.id, created_at: t, updated_at: t, deleted_at: null });
      await d.gift_cards.put({ ...base("card"), code: "ACDE3467", value: 1000, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: null, status: "active", note: "", issued_at: t, created_by: "Amani" });
      await d.sales.put({
        ...base("s-card"), kind: "sale", number: "INV-AB0201", customer_id: null, customer_name: "", status: "open",
        items: [{ product_id: "p-soda", name: "Soda", unit: "pc", factor: 1, qty: 10, price: 60, line_total: 600 }],
        subtotal: 600, vat_rate: 0, vat_amount: 0, total: 600, due_date: null, notes: "", converted_sale_id: null, sold_at: t, created_by: "Amani", receipt_token: "",
      });
      const pay = (id: string, amount: number, card: boolean) => ({
        ...base(id), direction: "in", customer_id: null, supplier_id: null, sale_id: "s-card", purchase_id: null, amount,
        method: card ? "gift_card" : "cash", reference: card ? "ACDE3467" : "", note: "", paid_at: t, created_by: "Amani", layaway_id: null, gift_card_id: card ? "card" : null,
      });
      await d.payments.bulkPut([pay("pay-card", 400, true), pay("pay-cash", 200, false)]);
      await d.outbox.clear();
    });
    await openApp(page);
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.locator('[data-sale="INV-AB0201"]').click();
    await page.locator(".receipt-card").waitFor();

    const giveBack = async (count: number, says: string) => {
      await page.getByRole("button", { name: "Return items" }).click();
      await choose(page, "Soda", count);
      expect(await sheet(page).getByRole("radio", { name: "Gift card" }).isChecked()).toBe(true);
      await expect.poll(() => sheet(page).locator(".return-card").textContent()).toBe(says);
    };
    await giveBack(3, "KES 180 goes back on gift card ACDE3467");
    await page.screenshot({ path: artifactPath("sales-return-card-phone-390.png") });
    await sheet(page).getByRole("button", { name: "Save return · KES 180" }).click();
    await page.getByText("Return saved").first().waitFor();

    await page.setViewportSize(DESK);
    await giveBack(6, "KES 220 goes back on gift card ACDE3467 and KES 140 in cash");
    await page.screenshot({ path: artifactPath("sales-return-card-desk-1366.png") });
    await sheet(page).getByRole("button", { name: "Save return · KES 360" }).click();
    await page.getByText("Return saved").first().waitFor();
    await page.setViewportSize(PHONE);
    const out = await inPage(page, String(async ({ db }: any) => (await db.currentDb().payments.toArray()).filter((p: any) => p.direction === "out").map((p: any) => [p.method, p.amount]).sort()), null);
    expect(out).toEqual([["cash", 140], ["gift_card", 180], ["gift_card", 220]]);
    await page.close();
  });
});

describe("a sale after a return", () => {
  /** A walk-in sale of unga and a soda, paid 405 in cash an hour ago; with a card, `card` paid 400 of 800. */
  async function seedSale(page: Page, card?: { expires_at: number }): Promise<void> {
    await page.evaluate(async (card) => {
      const d = window.tellimoroData.db.currentDb();
      const b = (await d.businesses.toCollection().first())!;
      const t = Date.now() - 3_600_000;
      const base = (id: string) => ({ id, business_id: b.id, created_at: t, updated_at: t, deleted_at: null });
      const pay = (id: string, amount: number, viaCard: boolean) => ({
        ...base(id), direction: "in", customer_id: null, supplier_id: null, sale_id: "s-after", purchase_id: null, amount, method: viaCard ? "gift_card" : "cash",
        reference: viaCard ? "ACDE3467" : "", note: "", paid_at: t, created_by: "Amani", layaway_id: null, gift_card_id: viaCard ? "card" : null,
      });
      const items = card
        ? [{ product_id: "p-sugar", name: "Sugar", unit: "pc", factor: 1, qty: 4, price: 150, line_total: 600 }, { product_id: "p-soda", name: "Soda", unit: "pc", factor: 1, qty: 1, price: 200, line_total: 200 }]
        : [{ product_id: null, name: "Unga", unit: "pc", factor: 1, qty: 1, price: 340, line_total: 340 }, { product_id: "p-soda", name: "Soda", unit: "pc", factor: 1, qty: 1, price: 65, line_total: 65 }];
      const total = items.reduce((s, l) => s + l.line_total, 0);
      await d.sales.put({
        ...base("s-after"), kind: "sale", number: "INV-AB0401", customer_id: null, customer_name: "", status: "open", items,
        subtotal: total, vat_rate: 0, vat_amount: 0, total, due_date: null, notes: "", converted_sale_id: null, sold_at: t, created_by: "Amani", receipt_token: "",
      });
      if (card) {
        await d.gift_cards.put({ ...base("card"), code: "ACDE3467", value: 400, sale_id: null, customer_id: null, customer_name: "", phone: "", expires_at: card.expires_at, status: "active", note: "", issued_at: t, created_by: "Amani" });
        await d.payments.bulkPut([pay("pay-card", 400, true), pay("pay-cash", 400, false)]);
      } else await d.payments.put(pay("pay-cash", 405, false));
      await d.outbox.clear();
    }, card);
  }
  const totals = (page: Page) => page.locator(".receipt-card-totals .card-line").evaluateAll((els) => els.map((e) => e.textContent));
  const paymentRows = (page: Page) =>
    page.locator(".sale-payments .payment-row").evaluateAll((els) => els.map((e) => `${e.querySelector(".row-title")?.textContent} ${e.querySelector(".payment-amount")?.textContent}`));

  it("shows the return, what the sale comes to after it, what was paid and the refund, on the phone and the desk", async () => {
    const { page } = await seedShop(context, origin);
    await seedSale(page);
    await openApp(page);
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.locator('[data-sale="INV-AB0401"]').click();
    await page.getByRole("button", { name: "Return items" }).click();
    await choose(page, "Soda", 1);
    await expect.poll(() => sheet(page).locator(".return-summary").textContent()).toBe("Give back KES 65");
    await sheet(page).getByRole("button", { name: "Save return · KES 65" }).click();
    await page.getByText("Return saved").first().waitFor();
    await expect.poll(() => totals(page)).toEqual(["TotalKES 405", expect.stringMatching(/^Returned .+−KES 65$/), "After returnsKES 340", "PaidKES 340"]);
    expect((await paymentRows(page)).sort()).toEqual(["Payment KES 405", "Refund −KES 65"]);
    await page.locator('[data-return="live"]').getByText("Refunded (Cash): KES 65").waitFor();
    // The shop's phone as Kenya writes it.
    expect(await page.locator(".receipt-card-shop span").first().textContent()).toBe("0711 000 222");
    await wholePageShot(page, "sales-after-return-phone-390.png");
    await page.setViewportSize(DESK);
    // The desk's frame takes the page's place: the phone's card may still be there when asked.
    await expect.poll(() => totals(page)).toEqual(["TotalKES 405", expect.stringMatching(/^Returned .+−KES 65$/), "After returnsKES 340", "PaidKES 340"]);
    await wholePageShot(page, "sales-after-return-desk-1366.png");
    await page.setViewportSize(PHONE);
    await page.close();
  });

  it("puts a gift card's part back on the card with a new end when it has expired since, and says so", async () => {
    const { page } = await seedShop(context, origin);
    await seedSale(page, { expires_at: Date.now() - 60_000 });
    await openApp(page);
    await page.setViewportSize(DESK);
    await page.goto(`${origin}/sales/s-after`);
    await page.locator(".receipt-card").waitFor({ timeout: within(60_000) });
    await page.getByRole("button", { name: "Return items" }).click();
    await choose(page, "Sugar", 2);
    expect(await sheet(page).getByRole("radio", { name: "Gift card" }).isChecked()).toBe(true);
    await expect.poll(() => sheet(page).locator(".return-card").textContent()).toBe("KES 300 goes back on gift card ACDE3467");
    const until = await sheet(page).locator(".return-card-renewed").textContent();
    expect(until).toMatch(/^Gift card ACDE3467 had expired\. It can be used again until .+\.$/);
    await page.screenshot({ path: artifactPath("sales-return-expired-card-desk-1366.png") });
    await sheet(page).getByRole("button", { name: "Save return · KES 300" }).click();
    await page.getByText("Return saved").first().waitFor();
    const date = until!.replace(/^.* until (.+)\.$/, "$1");
    await page.locator('[data-return="live"]').getByText(`Back on gift card ACDE3467, use by ${date}: KES 300`).waitFor();
    const card = await inPage(page, String(async ({ db }: any) => (await db.currentDb().gift_cards.get("card")).expires_at), null);
    expect(card).toBeGreaterThan(Date.now() + 300 * 86_400_000);
    await page.setViewportSize(PHONE);
    await page.locator('[data-return="live"]').waitFor();
    await wholePageShot(page, "sales-return-expired-card-phone-390.png");
    await page.close();
  });
});

describe("a walk-in sale's later payment", () => {
  it("takes no more than the sale owes and shows the rest as change", async () => {
    const { page } = await seedShop(context, origin);
    await page.evaluate(async () => {
      const d = window.tellimoroData.db.currentDb();
      const b = (await d.businesses.toCollection().first())!;
      const t = Date.now() - 3_600_000;
      const base = (id: string) => ({ id, business_id: b.id, created_at: t, updated_at: t, deleted_at: null });
      await d.sales.put({
        ...base("s-part"), kind: "sale", number: "INV-AB0301", customer_id: null, customer_name: "", status: "open",
        items: [{ product_id: "p-soda", name: "Soda", unit: "pc", factor: 1, qty: 5, price: 60, line_total: 300 }],
        subtotal: 300, vat_rate: 0, vat_amount: 0, total: 300, due_date: null, notes: "", converted_sale_id: null, sold_at: t, created_by: "Amani", receipt_token: "",
      });
      await d.payments.put({
        ...base("pay-part"), direction: "in", customer_id: null, supplier_id: null, sale_id: "s-part", purchase_id: null, amount: 100, method: "cash", reference: "", note: "", paid_at: t, created_by: "Amani",
      });
      await d.outbox.clear();
    });
    await openApp(page);
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.locator('[data-sale="INV-AB0301"]').click();
    const payTooMuch = async () => {
      await page.getByRole("button", { name: "Receive payment" }).click();
      await sheet(page).getByLabel(/Amount/).fill("500");
      await sheet(page).getByText("Only KES 200 is owed. Give KES 300 back as change.").waitFor();
    };
    await payTooMuch();
    await page.screenshot({ path: artifactPath("sales-payment-change-phone-390.png") });
    await page.keyboard.press("Escape");
    await sheet(page).waitFor({ state: "detached" });
    await page.setViewportSize(DESK);
    await payTooMuch();
    await page.screenshot({ path: artifactPath("sales-payment-change-desk-1366.png") });
    await sheet(page).getByRole("button", { name: "Save" }).click();
    await expect.poll(() => page.locator(".receipt-card [data-paid]").getAttribute("data-paid")).toBe("300");
    expect(await page.getByRole("button", { name: "Receive payment" }).count()).toBe(0);
    await page.setViewportSize(PHONE);
    await page.close();
  });
});

describe("a return from another phone", () => {
  it("is pulled by sync and counted before the sheet allows a new return, whose refund stays within what was paid", async () => {
    const { page, shop } = await seedShop(context, origin);
    const email = `returns-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const password = "duka-la-amani-1";
    // The seeded shop goes to the backend with the first sync once the owner has an account.
    await inPage(page, String(async ({ db, account }: any, a: { email: string; password: string }) => {
      const d = db.currentDb();
      const rows: { table: string; record_id: string; at: number }[] = [];
      for (const table of ["businesses", "products", "stock_movements", "customers"])
        for (const id of await d.table(table).toCollection().primaryKeys()) rows.push({ table, record_id: id, at: Date.now() });
      await d.outbox.bulkAdd(rows);
      if ((await account.signUp(a.email, a.password)) !== "signed-in") throw new Error("not signed in");
    }), { email, password });
    await openApp(page);
    await expect.poll(async () => (await backend.sql("SELECT id FROM customers WHERE business_id = $1", [shop.businessId])).length, { timeout: within(60_000) }).toBe(1);
    const saleId = await sellFiveSugar(page);
    await expect.poll(async () => (await backend.sql("SELECT id FROM sales WHERE id = $1", [saleId])).length, { timeout: within(60_000) }).toBe(1);

    // The second phone: the same owner's account, the shop pulled, two bags come back there.
    const client = testClient(backend.url, backend.anonKey);
    const { data, error } = await client.auth.signInWithPassword({ email, password });
    expect(error).toBeNull();
    const other = await device(client, data.user!.id, shop.businessId);
    const { pullAll } = await import("../../web/data/sync");
    await pullAll(other.remote, shop.businessId, other.db);
    const sale = (await other.db.sales.get(saleId)) as Record<string, any>;
    const line = sale.items[0];
    const ret = record(shop.businessId, {
      sale_id: saleId, customer_id: shop.customerId, sale_number: sale.number, items: [{ ...line, qty: 2, line_total: 300 }], total: 300, refund: 0,
      refund_method: null, note: "", returned_at: Date.now(), created_by: "Juma",
    });
    await edit(other.db, "returns", ret);
    await edit(other.db, "stock_movements", record(shop.businessId, { product_id: shop.products.sugar, qty: 2, reason: "return", ref_id: ret.id, note: sale.number, moved_at: Date.now(), expires_at: null, batch: "", created_by: "Juma" }));
    expect((await pushOutbox(other.remote, other.db)).failed).toEqual([]);

    // This phone's next sync pulls it: the card lists it and the sheet leaves three to return.
    await page.reload();
    await page.locator('[data-return="live"]').waitFor({ timeout: within(60_000) });
    // That return was taken off what Achieng owes: she now has 300 in hand.
    expect(await figures(page)).toEqual({ sugar: 17, owes: -300 });
    await page.getByRole("button", { name: "Return items" }).click();
    await sheet(page).getByText("2 pc already returned").waitFor();
    await choose(page, "Sugar", 3);
    expect(await sheet(page).getByRole("button", { name: "One more: Sugar" }).isDisabled()).toBe(true);
    await sheet(page).getByRole("radio", { name: "Give money back" }).click();
    const paid = Number(await page.locator(".receipt-card [data-paid]").getAttribute("data-paid"));
    expect(paid).toBe(450);
    await expect.poll(() => sheet(page).locator(".return-summary").textContent()).toBe("Give back KES 450");
    expect(Number(await sheet(page).locator(".return-summary").getAttribute("data-refund"))).toBeLessThanOrEqual(paid);
    await page.screenshot({ path: artifactPath("sales-return-sheet-phone-390.png") });
    await sheet(page).getByRole("button", { name: "Save return · KES 450" }).click();
    await page.getByText("Return saved").first().waitFor();
    await expect.poll(() => figures(page)).toEqual({ sugar: 20, owes: -300 });
    const refunds = await inPage(page, String(async ({ db }: any) => (await db.currentDb().payments.toArray()).filter((p: any) => p.direction === "out").map((p: any) => p.amount)), null);
    expect(refunds).toEqual([450]);

    // Nothing is left to return, and the backend gets this phone's return too.
    await page.getByRole("button", { name: "Return items" }).click();
    await expect.poll(() => sheet(page).locator('[data-line="Sugar"]').getAttribute("data-remaining")).toBe("0");
    expect(await sheet(page).getByRole("button", { name: "One more: Sugar" }).isDisabled()).toBe(true);
    await expect.poll(async () => (await backend.sql("SELECT id FROM returns WHERE sale_id = $1", [saleId])).length, { timeout: within(60_000) }).toBe(2);
    await page.close();
  });
});


describe("a sale returned past what it sold on two tills", () => {
  it("is shown to the owner on Today and on the sale's page, on the phone and the desk", async () => {
    const { page } = await seedShop(context, origin);
    // Five bags sold for 750 cash; each of two tills, offline, took three back and gave 450.
    // The sale came back from the backend with its mark: one bag came back past what was sold.
    await page.evaluate(async () => {
      const d = window.tellimoroData.db.currentDb();
      const b = (await d.businesses.toCollection().first())!;
      const t = Date.now() - 3_600_000;
      const base = (id: string, at = t) => ({ id, business_id: b.id, created_at: at, updated_at: at, deleted_at: null });
      const sugar = (qty: number) => ({ product_id: "p-sugar", name: "Sugar", unit: "pc", factor: 1, qty, price: 150, line_total: qty * 150 });
      await d.sales.put({
        ...base("s-twice"), kind: "sale", number: "INV-AB0901", customer_id: null, customer_name: "", items: [sugar(5)], subtotal: 750, vat_rate: 0, vat_amount: 0, total: 750,
        due_date: null, notes: "", status: "open", converted_sale_id: null, sold_at: t, created_by: "Amani", receipt_token: "", returned_over: 150,
      });
      await d.payments.put({ ...base("pay-twice"), direction: "in", customer_id: null, supplier_id: null, sale_id: "s-twice", purchase_id: null, amount: 750, method: "cash", reference: "", note: "", paid_at: t, created_by: "Amani" });
      for (const [n, who] of [[1, "Amani"], [2, "Juma"]] as const) {
        const at = t + n * 60_000;
        await d.returns.put({ ...base(`r-twice-${n}`, at), sale_id: "s-twice", customer_id: null, sale_number: "INV-AB0901", items: [sugar(3)], total: 450, refund: 450, refund_method: "cash", note: "", returned_at: at, created_by: who });
        await d.payments.put({ ...base(`refund-twice-${n}`, at), direction: "out", customer_id: null, supplier_id: null, sale_id: "s-twice", purchase_id: null, amount: 450, method: "cash", reference: "", note: "Refund INV-AB0901", paid_at: at, created_by: who });
      }
      await d.outbox.clear();
    });
    const notice = page.locator(".sale-over-returned");
    for (const [size, viewport] of [["phone-390", PHONE], ["desk-1366", DESK]] as const) {
      await page.setViewportSize(viewport);
      await openApp(page);
      const card = page.locator('[data-card="over-returned"]');
      await expect.poll(() => card.textContent(), { timeout: within(30_000) }).toBe("Sale INV-AB0901 had KES 150 more returned than was sold");
      await wholePageShot(page, `sales-over-returned-today-${size}.png`);
      await card.click();
      await expect.poll(() => notice.textContent(), { timeout: within(30_000) }).toBe("Returned KES 150 more than was sold");
      // Both returns stand, with the money each till gave back.
      expect(await page.locator('[data-return="live"]').count()).toBe(2);
      await wholePageShot(page, `sales-over-returned-sale-${size}.png`);
    }
    await page.setViewportSize(PHONE);
    await page.close();
  });
});
