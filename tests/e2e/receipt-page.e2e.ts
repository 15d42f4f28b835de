// The public receipt page in Chromium against the local backend: a sale's receipt link opens in a
// fresh profile with the sale's lines and totals, in English or Kiswahili; a guessed token shows
// the missing message and a backend that does not answer shows the error message.
import fs from "node:fs";
import path from "node:path";
import { randomUUID } from "node:crypto";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { receiptToken } from "../../web/data/receipt-token";
import { businessRow, record, signUp } from "./sync-helpers";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let token = "";

beforeAll(async () => {
  const www = tempDir("receipt-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);

  const owner = await signUp(backend, "receipt-page");
  const shop = randomUUID();
  // The shop's phone as it was stored by an older set-up, digits only.
  const biz = businessRow(shop, { name: "Duka la Mama Amina", phone: "0712345678", address: "Moi Avenue, Nairobi", kra_pin: "P051234567X", currency: "KES", receipt_footer: "Asante kwa kununua!", settings: { country: "KE" } });
  expect((await owner.client.from("businesses").upsert([biz])).error).toBeNull();
  const sale = record(shop, {
    number: "INV-AB0042", kind: "sale", status: "open", sold_at: Date.UTC(2026, 11, 14, 9, 30), customer_name: "Wanjiku",
    items: [
      { name: "Sugar 2 kg", qty: 2, unit: "pc", price: 300, line_total: 600 },
      { name: "Cooking oil 1 L", qty: 1, unit: "pc", price: 450, discount: 50, line_total: 400 },
    ],
    subtotal: 1000, total: 1000,
  });
  token = receiptToken(shop, sale.id);
  sale.receipt_token = token;
  // Half paid at the till; a sugar brought back two days later comes off what was owed.
  expect((await owner.client.from("sales").upsert([sale])).error).toBeNull();
  expect((await owner.client.from("payments").upsert([record(shop, { direction: "in", sale_id: sale.id, amount: 500, method: "cash", paid_at: sale.sold_at })])).error).toBeNull();
  const back = Date.UTC(2026, 11, 16, 11);
  const items = [{ name: "Sugar 2 kg", qty: 1, unit: "pc", price: 200, line_total: 200 }];
  expect((await owner.client.from("returns").upsert([record(shop, { sale_id: sale.id, customer_id: null, items, total: 200, refund: 0, refund_method: null, returned_at: back }, back)])).error).toBeNull();
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function freshPage(viewport: { width: number; height: number }): Promise<Page> {
  const { context, userDataDir } = await launchChromium({ viewport });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  return context.newPage();
}

describe("public receipt page", () => {
  it("shows the sale's lines and totals from its link, in either language, at both sizes", async () => {
    for (const [name, viewport] of [["phone", { width: 390, height: 844 }], ["desk", { width: 1366, height: 768 }]] as const) {
      const page = await freshPage(viewport);
      await page.goto(`${site.url}/r/${token}`);
      const card = page.getByTestId("public-receipt");
      await card.waitFor({ timeout: within(20_000) });
      for (const text of ["Duka la Mama Amina", "0712 345 678", "KRA PIN: P051234567X", "Invoice INV-AB0042", "Customer: Wanjiku", "Sugar 2 kg", "2 pc × 300", "Discount −50", "1 pc Sugar 2 kg", "Asante kwa kununua!"]) {
        await expect(card.getByText(text, { exact: true }).first().isVisible(), text).resolves.toBe(true);
      }
      const rows = await card.locator(".pubr-row").allInnerTexts();
      expect(rows.map((r) => r.replace(/\s+/g, " ").trim())).toEqual([
        "Total KES 1,000",
        "Paid at the time of sale KES 500",
        "Returned 16 Dec 2026 −KES 200",
        "Taken off what was owed KES 200",
        "After returns KES 800",
        "Still owed KES 300",
      ]);
      expect(await page.title()).toContain("Receipt");
      await page.screenshot({ path: artifactPath(`receipt-page-${name}.png`), fullPage: true });
      if (name === "phone") {
        await page.getByRole("button", { name: "Kiswahili" }).click();
        await card.getByText("Kilicholipwa wakati wa mauzo").waitFor();
        await page.screenshot({ path: artifactPath("receipt-page-phone-sw.png"), fullPage: true });
      }
    }
  });

  it("tells the debt paid later apart from what was paid at the sale, and turns to a receipt once nothing is owed", async () => {
    const owner = await signUp(backend, "receipt-page-later");
    const shop = randomUUID();
    expect((await owner.client.from("businesses").upsert([businessRow(shop, { name: "Duka la Baraka", currency: "KES", settings: { country: "KE" } })])).error).toBeNull();
    const sold = Date.UTC(2026, 2, 2, 9);
    const sale = record(shop, { number: "INV-AB0043", kind: "sale", status: "open", sold_at: sold, items: [{ name: "Mabati", qty: 2, unit: "pc", price: 500, line_total: 1000 }], subtotal: 1000, total: 1000 });
    sale.receipt_token = receiptToken(shop, sale.id);
    expect((await owner.client.from("sales").upsert([sale])).error).toBeNull();
    const later = (amount: number, days: number) => record(shop, { direction: "in", sale_id: sale.id, amount, method: "mpesa", paid_at: sold + days * 86_400_000 });
    expect((await owner.client.from("payments").upsert([later(600, 3)])).error).toBeNull();
    for (const [name, viewport] of [["phone", { width: 390, height: 844 }], ["desk", { width: 1366, height: 768 }]] as const) {
      if (name === "desk") expect((await owner.client.from("payments").upsert([later(400, 9)])).error).toBeNull();
      const page = await freshPage(viewport);
      await page.goto(`${site.url}/r/${sale.receipt_token}`);
      const card = page.getByTestId("public-receipt");
      await card.waitFor({ timeout: within(20_000) });
      const rows = (await card.locator(".pubr-row").allInnerTexts()).map((r) => r.replace(/\s+/g, " ").trim());
      if (name === "phone") {
        await card.getByText("Invoice INV-AB0043", { exact: true }).waitFor();
        expect(rows).toEqual(["Total KES 1,000", "Paid at the time of sale KES 0", "Paid on 5 Mar 2026 KES 600", "Still owed KES 400"]);
      } else {
        await card.getByText("Receipt INV-AB0043", { exact: true }).waitFor();
        expect(rows).toEqual(["Total KES 1,000", "Paid at the time of sale KES 0", "Paid on 5 Mar 2026 KES 600", "Paid on 11 Mar 2026 KES 400"]);
      }
      await page.screenshot({ path: artifactPath(`receipt-page-paid-later-${name}.png`), fullPage: true });
    }
  });

  it("says so when the link is wrong or the backend cannot be reached", async () => {
    const page = await freshPage({ width: 390, height: 844 });
    await page.goto(`${site.url}/r/Guess23456789abcdefg`);
    await page.getByText("This receipt could not be found. Ask the shop to send it again.").waitFor({ timeout: within(20_000) });
    await page.route("**/rest/v1/rpc/get_receipt", (route) => route.abort());
    await page.goto(`${site.url}/r/${token}`);
    await page.getByText("Could not load the receipt. Check your internet and try again.").waitFor({ timeout: within(20_000) });
    await page.screenshot({ path: artifactPath("receipt-page-error.png") });
  });
});
