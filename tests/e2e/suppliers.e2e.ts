// Buying from a supplier in Chromium against the built interface, reached through the app's own
// tabs, menu and links on the phone and on the desk: 2 cartons of 12 with an expiry come in as
// 24 packets of that batch, a part payment leaves the rest owed, and cancelling the purchase
// takes the stock back while the day's expected cash stays what it was.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { cashUpExpectation, type CashPayment } from "../../web/lib/insights/cash-up";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";
import { settled } from "./lib/settled";

let server: { url: string; close: () => Promise<void> };
let root: string;
const contexts: { context: BrowserContext; userDataDir: string }[] = [];

beforeAll(async () => {
  root = await interfaceWithSeed("suppliers-seed");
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

async function shopAt(width: number, height: number, errors: string[]): Promise<Page> {
  const c = await launchChromium({ viewport: { width, height } });
  contexts.push(c);
  const page = await c.context.newPage();
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`${server.url}/__seed/suppliers-seed.html`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.suppliersSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  return page;
}

/** A store of the shop's database as it is on the device. */
function rows<T>(page: Page, store: string): Promise<T[]> {
  return page.evaluate(
    (name) =>
      new Promise<T[]>((resolve, reject) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const all = open.result.transaction(name).objectStore(name).getAll();
          all.onsuccess = () => (open.result.close(), resolve(all.result as T[]));
          all.onerror = () => reject(all.error);
        };
      }),
    store,
  );
}

type Movement = { product_id: string; qty: number; reason: string; batch: string; expires_at: number | null; deleted_at: number | null };

async function milkStock(page: Page): Promise<number> {
  const moves = await rows<Movement>(page, "stock_movements");
  return moves.filter((m) => m.product_id === "p-milk" && m.deleted_at == null).reduce((s, m) => s + m.qty, 0);
}

/** The expected cash of today's cash-up of the person who paid, from the payments on the device. */
async function expectedCash(page: Page): Promise<number> {
  const payments = await rows<CashPayment>(page, "payments");
  const day = await page.evaluate(() => new Date().setHours(0, 0, 0, 0));
  return cashUpExpectation(day, "Amani Otieno", 0, payments, []).cash;
}

describe.each([
  ["phone", 390, 844],
  ["desk", 1366, 768],
] as const)("buying from a supplier on the %s", (frame, width, height) => {
  const errors: string[] = [];
  // The page's entry animation ends before each picture.
  const shot = async (page: Page, name: string) => {
    await settled(page);
    await page.screenshot({ path: artifactPath(`suppliers-${frame}-${name}.png`) });
  };

  it("records 2 cartons of 12 with expiry, part paid, and cancels it without changing the day's cash", async () => {
    const page = await shopAt(width, height, errors);
    await page.goto(`${server.url}/app`);
    await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });

    if (frame === "phone") {
      await page.locator(".tab-bar").getByRole("link", { name: "Stock" }).click();
      await page.getByRole("link", { name: "Suppliers", exact: true }).click();
    } else {
      const group = page.locator('[data-desk-group="stock"]');
      if ((await group.getAttribute("aria-expanded")) === "false") await group.click();
      await page.locator("nav.desk-menu").getByRole("link", { name: "Suppliers", exact: true }).click();
    }
    await page.getByRole("heading", { name: "Suppliers" }).waitFor();
    await page.getByRole("link", { name: /Brookside Dairy/ }).waitFor();
    await shot(page, "list");
    await page.getByRole("link", { name: /Brookside Dairy/ }).click();
    await page.getByRole("heading", { name: "Brookside Dairy" }).waitFor();
    await expect.poll(() => page.locator("[data-owed]").getAttribute("data-owed")).toBe("0");
    await page.getByRole("link", { name: "Record purchase" }).click();

    await page.getByRole("heading", { name: "Record purchase" }).waitFor();
    await expect.poll(() => page.locator("[data-supplier-choice]").textContent()).toBe("Brookside Dairy");
    await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("searchbox", { name: "Search products" }).fill("milk");
    await page.getByRole("button", { name: /Fresh Milk 500ml/ }).click();
    const editor = page.getByRole("dialog", { name: "Fresh Milk 500ml" });
    await editor.getByRole("radio", { name: "carton" }).click();
    await expect(editor.getByLabel("Cost per carton").inputValue()).resolves.toBe("540");
    await editor.getByLabel("Quantity bought (carton)").fill("2");
    await editor.getByLabel(/Expiry date/).fill("2027-03-31");
    await editor.getByLabel(/Batch/).fill("B-0425");
    await shot(page, "line-editor");
    await editor.getByRole("button", { name: "Done" }).click();
    await editor.waitFor({ state: "detached" });
    await expect.poll(() => page.locator(".purchase-line").textContent()).toMatch(/^Fresh Milk 500ml2 carton × KES 540 · expires .*2027KES 1,080/);
    await page.evaluate(() => window.scrollTo(0, 0));
    await shot(page, "purchase-line");

    await page.getByRole("radio", { name: "Part paid" }).click();
    await page.getByLabel("Amount paid now (KES)").fill("600");
    await page.getByRole("radio", { name: "Cash" }).click();
    await shot(page, "purchase");
    await page.getByRole("button", { name: "Save purchase · KES 1,080" }).click();
    await page.waitForURL(/\/stock\/suppliers\/s-brookside$/);
    await page.getByText("Purchase saved. Stock updated.").waitFor();

    // The supplier is owed what was not paid; the stock came in as 24 packets of that batch.
    await expect.poll(() => page.locator("[data-owed]").getAttribute("data-owed")).toBe("480");
    const expires = await page.evaluate(() => new Date(2027, 2, 31, 23, 59, 59).getTime());
    const bought = (await rows<Movement>(page, "stock_movements")).filter((m) => m.reason === "purchase");
    expect(bought).toEqual([expect.objectContaining({ product_id: "p-milk", qty: 24, batch: "B-0425", expires_at: expires })]);
    expect(await milkStock(page)).toBe(30);
    const cashBefore = await expectedCash(page);
    expect(cashBefore).toBe(-600);
    await shot(page, "owed");

    // Cancelling takes the stock back; the 600 that left the drawer stays paid, ahead.
    const row = page.locator(".purchase-row").first();
    await expect(row.textContent()).resolves.toMatch(/2 carton Fresh Milk 500ml/);
    await row.getByRole("button", { name: "Cancel this purchase" }).click();
    const confirm = page.getByRole("dialog", { name: "Cancel this purchase" });
    await confirm.getByText("What you paid for it stays with the supplier as money paid ahead.", { exact: false }).waitFor();
    await confirm.getByRole("button", { name: "Cancel this purchase" }).click();
    await page.getByText("Saved", { exact: true }).waitFor();
    await confirm.waitFor({ state: "detached" });
    await expect.poll(() => page.locator("[data-owed]").getAttribute("data-owed")).toBe("0");
    await page.getByText("Paid ahead: KES 600").waitFor();
    await row.getByText("Cancelled").waitFor();
    expect(await milkStock(page)).toBe(6);
    expect(await expectedCash(page)).toBe(cashBefore);
    const payments = await rows<{ amount: number; deleted_at: number | null }>(page, "payments");
    expect(payments.map((p) => [p.amount, p.deleted_at])).toEqual([[600, null]]);
    await shot(page, "cancelled");
    expect(errors).toEqual([]);
  });
});

describe.each([
  ["phone", 390, 844],
  ["desk", 1366, 768],
] as const)("weighed goods bought on the %s", (frame, width, height) => {
  it("takes 2.500 kg of sugar as two and a half kilos, with its total and its stock", async () => {
    const errors: string[] = [];
    const page = await shopAt(width, height, errors);
    await page.goto(`${server.url}/stock/purchases/new`);
    await page.getByRole("heading", { name: "Record purchase" }).waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("searchbox", { name: "Search products" }).fill("sugar");
    await page.getByRole("button", { name: /Sugar loose/ }).click();
    const editor = page.getByRole("dialog", { name: "Sugar loose" });
    await editor.getByLabel("Quantity bought (kg)").fill("2.500");
    await settled(page);
    await page.screenshot({ path: artifactPath(`suppliers-${frame}-kg-editor.png`) });
    await editor.getByRole("button", { name: "Done" }).click();
    await editor.waitFor({ state: "detached" });
    await expect.poll(() => page.locator(".purchase-line").textContent()).toMatch(/^Sugar loose2\.50 kg × KES 140KES 350/);
    await settled(page);
    await page.screenshot({ path: artifactPath(`suppliers-${frame}-kg-line.png`) });
    await page.getByRole("button", { name: "Save purchase · KES 350" }).click();
    await page.getByText("Purchase saved. Stock updated.").waitFor();
    const bought = (await rows<Movement>(page, "stock_movements")).filter((m) => m.reason === "purchase");
    expect(bought.map((m) => [m.product_id, m.qty])).toEqual([["p-sugar", 2.5]]);
    expect(errors).toEqual([]);
  });
});

describe("a purchase another phone already cancelled", () => {
  it("says so instead of Saved and takes no stock off twice; paying the supplier lowers what is owed", async () => {
    const errors: string[] = [];
    const page = await shopAt(390, 844, errors);
    // A purchase of 12 packets synchronised from another phone, open when the page reads it.
    await page.evaluate(async () => {
      const now = Date.now();
      const business = await new Promise<string>((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const get = open.result.transaction("meta").objectStore("meta").get("business_id");
          get.onsuccess = () => (open.result.close(), resolve(get.result.value));
        };
      });
      const base = (id: string) => ({ id, business_id: business, created_at: now, updated_at: now, deleted_at: null });
      const put = (store: string, row: object) =>
        new Promise<void>((resolve, reject) => {
          const open = indexedDB.open("pembrix");
          open.onsuccess = () => {
            const tx = open.result.transaction(store, "readwrite");
            tx.objectStore(store).put(row);
            tx.oncomplete = () => (open.result.close(), resolve());
            tx.onerror = () => reject(tx.error);
          };
        });
      const item = { product_id: "p-milk", name: "Fresh Milk 500ml", unit: "carton", factor: 12, qty: 1, cost: 540, line_total: 540 };
      await put("purchases", { ...base("pur-other"), supplier_id: "s-brookside", supplier_name: "Brookside Dairy", reference: "INV-9", items: [item], total: 540, notes: "", status: "open", purchased_at: now, created_by: "Baraka" });
      await put("stock_movements", { ...base("m-other"), product_id: "p-milk", qty: 12, reason: "purchase", ref_id: "pur-other", note: "INV-9", moved_at: now, created_by: "Baraka", expires_at: null, batch: "" });
    });
    await page.goto(`${server.url}/stock/suppliers/s-brookside`);
    await page.getByRole("heading", { name: "Brookside Dairy" }).waitFor({ timeout: within(30_000) });
    await expect.poll(() => page.locator("[data-owed]").getAttribute("data-owed")).toBe("540");

    await page.getByRole("button", { name: "Pay supplier" }).click();
    const sheet = page.getByRole("dialog", { name: "Pay supplier" });
    await sheet.getByRole("button", { name: "Full amount: KES 540" }).waitFor();
    await sheet.getByLabel("Amount (KES)").fill("200");
    await sheet.getByRole("button", { name: "Save" }).click();
    await page.getByText("Payment saved").waitFor();
    await expect.poll(() => page.locator("[data-owed]").getAttribute("data-owed")).toBe("340");
    await page.locator(".payment-row").getByText("Payment to supplier").waitFor();

    await page.locator(".purchase-row").getByRole("button", { name: "Cancel this purchase" }).click();
    const confirm = page.getByRole("dialog", { name: "Cancel this purchase" });
    await confirm.waitFor();
    // Meanwhile the other phone's cancellation arrives.
    await page.evaluate(
      () =>
        new Promise<void>((resolve) => {
          const open = indexedDB.open("pembrix");
          open.onsuccess = () => {
            const tx = open.result.transaction("purchases", "readwrite");
            const store = tx.objectStore("purchases");
            const get = store.get("pur-other");
            get.onsuccess = () => store.put({ ...get.result, status: "void", updated_at: Date.now() });
            tx.oncomplete = () => (open.result.close(), resolve());
          };
        }),
    );
    await confirm.getByRole("button", { name: "Cancel this purchase" }).click();
    await page.getByText("This purchase was already cancelled.").waitFor();
    await confirm.waitFor({ state: "detached" });
    await settled(page);
    await page.screenshot({ path: artifactPath("suppliers-phone-already-cancelled.png") });
    expect(await milkStock(page)).toBe(18);
    expect(errors).toEqual([]);
  });
});
