import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import { seededShop } from "./lib/seeded-shop";
import { wholePageShot } from "./lib/screenshot";

// The product and stock pages in Debian's Chromium, over a shop seeded in the page. Two pages
// of one profile share the shop's database, as two tabs of one phone do.

let harness: ServedInterface;
let context: BrowserContext;
let userDataDir: string;
let url: string;

async function openPage(): Promise<Page> {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tellimoroShopReady === true);
  return page;
}

const go = (page: Page, to: string) => page.evaluate((path) => window.tellimoroShop.navigate(path), to);

async function onHand(page: Page, id: string): Promise<number> {
  return page.evaluate(async (productId) => window.tellimoroShop.stock.stockOnHand(productId), id);
}

/** Sells `qty` of a unit of the product through the selling action, paid in cash. */
async function sell(page: Page, id: string, unit: string, qty: number): Promise<void> {
  await page.evaluate(
    async ([productId, unitName, count]) => {
      const { db, selling, products } = window.tellimoroShop;
      const product = (await db.currentDb().products.get(productId as string))!;
      const choice = products.productUnits(product as never).find((u) => u.name === unitName)!;
      const line = selling.saleLine(product as never, "", choice, count as number, choice.price);
      await selling.makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: line.line_total, method: "cash" });
    },
    [id, unit, qty] as const,
  );
}

beforeAll(async () => {
  harness = await servedInterface();
  url = harness.harnessUrl.replace("/data/testing/harness.html", "/ui/stock/testing/harness.html");
  ({ context, userDataDir } = await launchChromium({ viewport: { width: 420, height: 900 } }));
  const page = await openPage();
  await page.evaluate(async () => {
    const { business } = window.tellimoroShop;
    await business.createBusiness({
      name: "Amani Wholesale",
      phone: "",
      industry: "wholesale",
      language: "en",
      owner: { name: "Amani", whatsapp: "254711000222", email: "" },
      country: "KE",
    });
  });
  await page.close();
});

afterAll(async () => {
  await context?.close();
  await harness?.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

describe("products and stock in Chromium", () => {
  let productId = "";

  it("creates a product with a carton and a level price, and finds it by name and by barcode", async () => {
    const page = await openPage();
    await go(page, "/stock/new");
    await page.getByLabel("Product name").fill("Sugar 1kg");
    await page.getByLabel("Selling price").fill("150");
    await page.getByLabel("Sold by").fill("pkt");
    await page.getByLabel("Barcode", { exact: true }).fill("6161000000011");
    await page.getByLabel("In stock now (pkt)").fill("48");
    await page.getByRole("button", { name: "Add a unit" }).click();
    await page.getByLabel("Unit name").fill("carton");
    await page.getByLabel("Holds how many pkt").fill("24");
    await page.getByLabel("Price for this unit").fill("3400");
    await page.getByLabel("Barcode of this unit").fill("6161000000028");
    await page.getByLabel("Price per carton").fill("3300");
    // A form with a missing name is not saved and says why.
    await page.getByLabel("Product name").fill(" ");
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("Enter the product name").waitFor();
    await page.getByLabel("Product name").fill("Sugar 1kg");
    await page.getByRole("button", { name: "Save" }).click();

    const row = page.getByRole("link", { name: /Sugar 1kg/ });
    await row.waitFor();
    const search = page.getByRole("searchbox", { name: "Search products" });
    for (const query of ["sugar", "6161000000028", "6161000000011"]) {
      await search.fill(query);
      await expect(row.isVisible()).resolves.toBe(true);
    }
    await search.fill("rice");
    await page.getByText("No product matches").waitFor();

    const saved = await page.evaluate(async () => {
      const rows = await window.tellimoroShop.db.currentDb().products.toArray();
      const biz = await window.tellimoroShop.business.currentBusiness();
      return { product: rows[0], level: biz!.price_levels[0].id };
    });
    productId = saved.product.id;
    expect(saved.product).toMatchObject({
      name: "Sugar 1kg",
      base_unit: "pkt",
      sell_price: 150,
      barcode: "6161000000011",
      track_stock: true,
      units: [{ name: "carton", factor: 24, price: 3400, barcode: "6161000000028" }],
      level_prices: { [saved.level]: { carton: 3300 } },
    });
    const found = await page.evaluate(
      async ([code, level]) => {
        const { db, products } = window.tellimoroShop;
        const list = (await db.currentDb().products.toArray()) as never[];
        const hit = products.findByBarcode(list, code)!;
        return { unit: hit.unit.name, levelPrice: products.levelPrice(hit.product, hit.unit, level) };
      },
      [" 6161000000028 ", saved.level] as const,
    );
    expect(found).toEqual({ unit: "carton", levelPrice: 3300 });
    await page.close();
  });

  it("sells a carton and shows stock on hand fall; an adjustment and a loss leave their movements", async () => {
    const page = await openPage();
    await go(page, `/stock/${productId}`);
    const figure = page.locator("[data-on-hand]");
    await expect(figure.getAttribute("data-on-hand")).resolves.toBe("48");
    await expect(figure.textContent()).resolves.toBe("2 carton");

    await sell(page, productId, "carton", 1);
    await page.locator('[data-on-hand="24"]').waitFor();

    await page.getByRole("button", { name: "Count stock" }).click();
    await page.getByText("The app shows 24 pkt. Type what is really on the shelf.").waitFor();
    await page.getByLabel("Counted (pkt)").fill("20");
    await page.getByRole("button", { name: "Save" }).click();
    await page.locator('[data-on-hand="20"]').waitFor();

    await page.getByRole("button", { name: "Count stock" }).click();
    await page.getByRole("radio", { name: "Lost or damaged" }).click();
    await page.getByLabel("How many pkt lost, damaged or expired").fill("2");
    await page.getByLabel("Notes (optional)").fill("rats");
    await page.getByRole("button", { name: "Save" }).click();
    await page.locator('[data-on-hand="18"]').waitFor();

    const history = page.locator(".movement-row");
    await expect(history.allTextContents()).resolves.toEqual([
      expect.stringMatching(/^Lost or damaged · rats.*−2 pkt$/),
      expect.stringMatching(/^Stock count.*−4 pkt$/),
      expect.stringMatching(/^Sold · INV-.*−24 pkt$/),
      expect.stringMatching(/^Starting stock.*\+48 pkt$/),
    ]);
    const movements = await page.evaluate(async (id) => {
      const rows = await window.tellimoroShop.db.currentDb().stock_movements.where("product_id").equals(id).toArray();
      return rows.map((m) => [m.reason, m.qty]).sort();
    }, productId);
    expect(movements).toEqual([["adjust", -4], ["loss", -2], ["opening", 48], ["sale", -24]].sort());
    await page.close();
  });

  it("ends a count made while another page sells at the counted quantity", async () => {
    const counter = await openPage();
    const till = await openPage();
    // The page in front runs its animations at full speed; the till works from behind.
    await counter.bringToFront();
    await go(counter, `/stock/${productId}`);
    await counter.getByRole("button", { name: "Count stock" }).click();
    await counter.getByLabel("Counted (pkt)").fill("10");

    // The till sells one packet after another while the count is saved.
    const selling = till.evaluate(async (id) => {
      const { db, selling, products } = window.tellimoroShop;
      for (let i = 0; i < 6; i++) {
        const product = (await db.currentDb().products.get(id))!;
        const unit = products.productUnits(product as never)[0];
        await selling.makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [selling.saleLine(product as never, "", unit, 1, unit.price)], paid: 150, method: "cash" });
        await new Promise((r) => setTimeout(r, 15));
      }
    }, productId);
    await counter.waitForTimeout(30);
    await counter.getByRole("button", { name: "Save" }).click();
    await selling;
    await counter.getByLabel("Counted (pkt)").waitFor({ state: "detached" });

    // In commit order (the outbox sequence), the stock right after the count is what was counted.
    const result = await counter.evaluate(async (id) => {
      const d = window.tellimoroShop.db.currentDb();
      const outbox = (await d.outbox.toArray()).filter((r) => r.table === "stock_movements");
      const rows = new Map((await d.stock_movements.where("product_id").equals(id).toArray()).map((m) => [m.id, m]));
      let stock = 0;
      let afterCount: number | null = null;
      let countsSeen = 0;
      for (const entry of outbox.sort((a, b) => a.seq! - b.seq!)) {
        const m = rows.get(entry.record_id);
        if (!m) continue;
        stock = Math.round((stock + m.qty) * 100) / 100;
        if (m.reason === "adjust") {
          countsSeen += 1;
          if (countsSeen === 2) afterCount = stock;
        }
      }
      const sales = [...rows.values()].filter((m) => m.reason === "sale").length;
      return { afterCount, stock, sales, onHand: await window.tellimoroShop.stock.stockOnHand(id) };
    }, productId);
    expect(result.afterCount).toBe(10);
    expect(result.sales).toBe(7);
    expect(result.onHand).toBe(result.stock);
    expect(await onHand(till, productId)).toBe(result.onHand);
  });
});

describe("the product form", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i sets Selling price and Sold by side by side, their inputs level whatever stands under them", async (width, height) => {
    const shop = await seededShop("frame-seed", "frameSeeded");
    try {
      const page = await shop.open(width, height, "", "/stock");
      await page.getByRole("link", { name: "Add product" }).first().click();
      await page.waitForURL((u) => u.pathname === "/stock/new");
      const [price, unit] = [page.getByLabel("Selling price"), page.getByLabel("Sold by")];
      await unit.waitFor();
      const top = async () => [Math.round((await price.boundingBox())!.y), Math.round((await unit.boundingBox())!.y)];
      // "Sold by" has a hint under it, "Selling price" none; then an error under the price alone.
      const [a, b] = await top();
      expect(a).toBe(b);
      await page.getByRole("button", { name: "Save" }).click();
      await page.getByText("Enter the product name").waitFor();
      const [c, d] = await top();
      expect(c).toBe(d);
      await wholePageShot(page, `product-form-${width}.png`);
      expect(shop.pageErrors).toEqual([]);
    } finally {
      await shop.close();
    }
  });
});
