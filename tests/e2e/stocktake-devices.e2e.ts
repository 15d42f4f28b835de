// One stocktake counted on two phones of a shop against the local backend: the owner starts it,
// the helper counts the soda on theirs, a sale of two sodas follows, the owner counts the bread
// and approves. Each count is held against the stock the books had when it was made, so the sale
// after the helper's count does not show as missing soda.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { testClient } from "../../backend/testing/client";
import { builtAgainstBackend, helperJoins, ownerSetsUp, type BackendSite } from "./lib/backend-shop";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { within } from "../../scripts/lib/patience";

const PASSWORD = "hesabu-ya-duka-1";
let site: BackendSite;

beforeAll(async () => {
  site = await builtAgainstBackend("stocktake-devices");
}, within(180_000));

afterAll(() => site?.close());

async function inEnglish(page: Page): Promise<void> {
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
}

/** Opens the page afresh (a start syncs) until `ready` holds. */
async function reloadUntil(page: Page, path: string, ready: () => Promise<boolean>, ms = 60_000): Promise<void> {
  const end = Date.now() + within(ms);
  for (;;) {
    await page.goto(`${site.url}${path}`);
    await page.locator(".app-frame").waitFor({ timeout: within(30_000) });
    const until = Date.now() + within(5_000);
    while (Date.now() < until) {
      if (await ready()) return;
      await page.waitForTimeout(250);
    }
    if (Date.now() > end) throw new Error(`${path} never became ready`);
  }
}

async function count(page: Page, product: string, qty: string): Promise<void> {
  await page.locator("[data-product]", { hasText: product }).click();
  const sheet = page.getByRole("dialog");
  await sheet.getByLabel("pc").fill(qty);
  await sheet.getByRole("button", { name: "Save count" }).click();
  await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
}

describe("a stocktake on two phones", () => {
  it("approves exactly the differences at each count's time", async () => {
    const email = `stocktake-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;
    const { page: owner } = await site.profile({ width: 390, height: 844 });
    const businessId = await ownerSetsUp(site, owner, { name: "Duka la Hesabu", person: "Amani", email, password: PASSWORD });
    const { page: helper } = await site.profile({ width: 390, height: 844 });
    await helperJoins(site, owner, helper, "Juma");
    await inEnglish(owner);
    await inEnglish(helper);

    // The shop's goods, entered on another of the owner's devices.
    const client = testClient(site.backend.url, site.backend.anonKey);
    expect((await client.auth.signInWithPassword({ email, password: PASSWORD })).error).toBeNull();
    const at = Date.now();
    const row = (fields: Record<string, unknown>) => ({ id: crypto.randomUUID(), business_id: businessId, created_at: at, updated_at: at, deleted_at: null, ...fields });
    const product = (name: string, cost: number) =>
      row({ name, barcode: "", base_unit: "pc", sell_price: cost * 2, cost_price: cost, low_stock_level: 0, track_stock: true, units: [], level_prices: {}, track_expiry: false, track_serial: false, warranty_months: 0, category: "Shelf" });
    const soda = product("Soda", 30);
    const bread = product("Bread", 50);
    expect((await client.from("products").upsert([soda, bread])).error).toBeNull();
    const movement = (productId: string, qty: number, reason: string, moved: number) =>
      row({ product_id: productId, qty, reason, ref_id: null, note: "", moved_at: moved, created_by: "Amani", expires_at: null, batch: "" });
    expect((await client.from("stock_movements").upsert([movement(soda.id, 12, "opening", at), movement(bread.id, 5, "opening", at)])).error).toBeNull();

    try {
      // The owner starts the count from the Stock page.
      await reloadUntil(owner, "/stock", async () => (await owner.locator('a[href="/stock/stocktake"]').count()) > 0 && (await owner.getByText("Soda").count()) > 0);
      await owner.locator('a[href="/stock/stocktake"]').first().click();
      await owner.getByRole("button", { name: "Start a count" }).first().click();
      await owner.getByRole("dialog").getByLabel(/^Name/).fill("Shelf count");
      await owner.getByRole("dialog").getByRole("button", { name: "Start counting" }).click();
      await owner.waitForURL((url) => /^\/stock\/stocktake\/[^/]+$/.test(url.pathname));
      const stocktakePath = new URL(owner.url()).pathname;
      await expect.poll(async () => (await site.backend.sql("SELECT id FROM stocktakes WHERE business_id = $1", [businessId])).length, { timeout: within(60_000) }).toBe(1);

      // The helper's phone has it after a sync and counts the soda: 11 where the books say 12.
      await reloadUntil(helper, "/stock/stocktake", async () => (await helper.getByText("Shelf count").count()) > 0);
      await helper.getByText("Shelf count").first().click();
      await helper.waitForURL((url) => url.pathname === stocktakePath);
      await count(helper, "Soda", "11");
      await expect.poll(async () => (await site.backend.sql("SELECT id FROM stocktake_counts WHERE business_id = $1", [businessId])).length, { timeout: within(60_000) }).toBe(1);

      // Two sodas are sold at the till after that count.
      const sold = Date.now();
      const sale = row({ number: "INV-TL0001", kind: "sale", status: "open", customer_id: null, customer_name: "", items: [{ product_id: soda.id, name: "Soda", unit: "pc", factor: 1, qty: 2, price: 60, line_total: 120 }], total: 120, sold_at: sold, receipt_token: "" });
      expect((await client.from("sales").upsert([sale])).error).toBeNull();
      // Written after the count, as a till stamps what it writes.
      expect((await client.from("stock_movements").upsert([{ ...movement(soda.id, -2, "sale", sold), ref_id: sale.id, created_at: sold, updated_at: sold }])).error).toBeNull();

      // The owner counts the bread, and sees both counts once the helper's has come in.
      await reloadUntil(owner, stocktakePath, async () => (await owner.getByText("1 of 2 counted").count()) > 0);
      await count(owner, "Bread", "4");
      await expect.poll(() => owner.getByText("2 of 2 counted").count()).toBe(1);
      await owner.getByRole("radio", { name: "Differences" }).click();
      await expect.poll(() => owner.locator("[data-product]", { hasText: "Soda" }).textContent(), { timeout: within(20_000) }).toContain("Expected 12 · counted 11");
      await expect.poll(() => owner.locator("[data-product]", { hasText: "Bread" }).textContent()).toContain("Expected 5 · counted 4");
      await wholePageShot(owner, "stocktake-devices-differences.png");
      await owner.getByRole("button", { name: "Approve and correct stock" }).click();
      await owner.getByRole("dialog").getByRole("button", { name: "Approve and correct stock" }).click();

      const corrections = async () =>
        (await site.backend.sql<{ product_id: string; qty: number }>("SELECT product_id, qty FROM stock_movements WHERE business_id = $1 AND reason = 'stocktake' ORDER BY product_id", [businessId]))
          .map((m) => [m.product_id === soda.id ? "Soda" : "Bread", Number(m.qty)])
          .sort();
      await expect.poll(corrections, { timeout: within(60_000) }).toEqual([["Bread", -1], ["Soda", -1]]);
    } catch (e) {
      await owner.screenshot({ path: artifactPath("stocktake-devices-owner-failed.png") });
      await helper.screenshot({ path: artifactPath("stocktake-devices-helper-failed.png") });
      throw e;
    }
  }, within(300_000));
});
