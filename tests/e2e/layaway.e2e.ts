// Layaways in Chromium on a seeded shop served from the built interface: set aside from
// the till with a deposit, paid into a sale, cancelled with a fee, and the days to the end day.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { openFromMenu } from "./lib/seeded-shop";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { readShop, seedShop, wedgeScan } from "./sale-shop";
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

/** The application's own modules, imported in the page. */
function inPage<T>(page: Page, fn: string, arg?: unknown): Promise<T> {
  return page.evaluate(
    async ([body, a]) => {
      const load = new Function("p", "return import(p)") as (p: string) => Promise<any>;
      const mods = { db: await load("/__modules/data/db.js"), selling: await load("/__modules/lib/selling.js") };
      return new Function("m", "arg", `return (async () => { ${body} })()`)(mods, a);
    },
    [fn, arg] as const,
  ) as Promise<T>;
}

/** A shop with a radio of 1,000 in stock (5 on hand). */
async function radioShop(): Promise<Page> {
  const { page } = await seedShop(context, origin);
  await inPage(
    page,
    `const d = m.db.currentDb(); const b = (await d.businesses.toArray())[0]; const now = Date.now();
     const base = (id) => ({ id, business_id: b.id, created_at: now, updated_at: now, deleted_at: null });
     await d.products.put({ ...base("p-radio"), name: "Radio", barcode: "8001001", base_unit: "pc", sell_price: 1000, cost_price: 600,
       low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "" });
     await d.stock_movements.put({ ...base("m-radio"), product_id: "p-radio", qty: 5, reason: "opening", ref_id: "", note: "", moved_at: now,
       expires_at: null, batch: "", created_by: "" });`,
  );
  return page;
}

// The opening stock is left out: only what the layaways moved.
const radioMovements = async (page: Page) => (await readShop(page)).movements.filter((m) => m.product_id === "p-radio").sort((a, b) => a.moved_at - b.moved_at).map((m) => [m.qty, m.reason]);

async function layawayPage(page: Page) {
  await page.waitForURL(/\/more\/layaway\/[0-9a-f-]{36}$/, { timeout: within(30_000) });
  await page.locator("[data-layaway]").waitFor({ timeout: within(30_000) });
}

async function pay(page: Page, amount: string | null) {
  await page.getByRole("button", { name: "Take a payment" }).click();
  if (amount) await page.getByLabel("Amount").fill(amount);
  else await page.getByRole("button", { name: /^All of it/ }).click();
  await page.getByRole("button", { name: "Save", exact: true }).click();
  await page.locator(".sheet").last().waitFor({ state: "detached", timeout: within(10_000) }).catch(() => {});
}

describe("layaways", () => {
  it("holds the goods on a deposit of 200 and becomes one sale after two payments, with no second stock movement", async () => {
    const page = await radioShop();
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    await wedgeScan(page, "8001001");
    await page.keyboard.press("F4");
    await page.getByRole("button", { name: /Achieng/ }).click();
    await page.getByRole("button", { name: "Set aside on layaway" }).click();
    await page.getByText("Achieng pays KES 1,000 over time. The items leave the shelf now.").waitFor();
    await page.getByLabel("Deposit now").fill("200");
    await page.getByRole("button", { name: "Set aside · KES 1,000" }).click();
    await layawayPage(page);
    expect(await radioMovements(page)).toEqual([[-1, "layaway"]]);
    await expect.poll(() => page.locator(".tile-value").allTextContents()).toEqual(["KES 200", "KES 800"]);
    await settled(page);
    await page.screenshot({ path: artifactPath("layaway-390.png") });

    await pay(page, "300");
    await expect.poll(() => page.locator(".tile-value").allTextContents()).toEqual(["KES 500", "KES 500"]);
    await pay(page, null);
    await page.getByRole("link", { name: "View the sale" }).waitFor({ timeout: within(10_000) });
    const db = await readShop(page);
    expect(db.sales.map((s) => [s.number, s.total, s.kind, Boolean(s.layaway_id)])).toEqual([[expect.stringMatching(/^INV-[A-Z0-9]{2}0001$/), 1000, "sale", true]]);
    expect(db.payments.map((p) => p.sale_id)).toEqual([db.sales[0].id, db.sales[0].id, db.sales[0].id]);
    expect(await radioMovements(page)).toEqual([[-1, "layaway"]]);
    await page.close();
  });

  it("cancels another with a fee of 100, hands back the rest and puts the goods back", async () => {
    const page = await radioShop();
    const id = await inPage<string>(
      page,
      `const { layaway } = await m.selling.createLayaway({ customer_id: "c-achieng", deposit: 300, method: "cash",
         items: [{ product_id: "p-radio", name: "Radio", unit: "pc", factor: 1, qty: 1, price: 1000, line_total: 1000 }] });
       return layaway.id;`,
    );
    await page.goto(`${origin}/more/layaway/${id}`);
    await layawayPage(page);
    await page.getByRole("button", { name: "Cancel layaway" }).click();
    await page.getByLabel("Fee kept").fill("100");
    await expect.poll(() => page.locator(".layaway-refund").textContent()).toBe("Hand back: KES 200");
    await page.getByRole("button", { name: "Cancel the layaway" }).click();
    await page.waitForURL((url) => url.pathname === "/more/layaway");
    const db = await readShop(page);
    expect(db.payments.map((p) => [p.direction, p.amount, p.sale_id]).sort()).toEqual([["in", 300, null], ["out", 200, null]]);
    expect(await radioMovements(page)).toEqual([[-1, "layaway"], [1, "layaway"]]);
    await page.getByRole("radio", { name: "Cancelled" }).click();
    // What stays paid on a cancelled layaway is the fee the shop kept.
    await expect.poll(() => page.locator(".row-list .row-subtitle").first().textContent()).toContain("Paid KES 100 of KES 1,000");
    await page.close();
  });

  it("counts the end day as 0 days left and the day after as 1 day late, at phone and desk sizes", async () => {
    const page = await radioShop();
    const [today, yesterday] = await inPage<string[]>(
      page,
      `const ids = [];
       for (const back of [0, 1]) {
         const d = new Date(); d.setDate(d.getDate() - back); d.setHours(23, 59, 59, 0);
         const { layaway } = await m.selling.createLayaway({ customer_id: "c-achieng", deposit: 100, method: "cash", due_at: d.getTime(),
           items: [{ product_id: "p-radio", name: "Radio", unit: "pc", factor: 1, qty: 1, price: 1000, line_total: 1000 }] });
         ids.push(layaway.id);
       }
       return ids;`,
    );
    await page.goto(`${origin}/more/layaway/${today}`);
    await layawayPage(page);
    await expect.poll(() => page.locator("[data-days]").textContent()).toBe(" · 0 days left");
    await page.goto(`${origin}/more/layaway/${yesterday}`);
    await layawayPage(page);
    await expect.poll(() => page.locator("[data-days]").textContent()).toBe(" · 1 day late");

    await page.goto(`${origin}/app`);
    await page.locator(".phone-frame").waitFor({ timeout: within(30_000) });
    await openFromMenu(page, "/more/layaway");
    const rows = page.locator(".row-list .row-title");
    await expect.poll(() => rows.count(), { timeout: within(20_000) }).toBe(2);
    expect(await page.locator(".pill").allTextContents()).toEqual(["Late"]);
    await settled(page);
    await page.screenshot({ path: artifactPath("layaways-390.png") });
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(".desk-frame").waitFor();
    await settled(page);
    await page.screenshot({ path: artifactPath("layaways-1366.png") });
    await page.goto(`${origin}/more/layaway/${yesterday}`);
    await layawayPage(page);
    await settled(page);
    await page.screenshot({ path: artifactPath("layaway-1366.png") });
    await page.close();
  });
});
