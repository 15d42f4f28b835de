// An incoming M-Pesa payment in Chromium against the local backend: the provider's feed puts it
// into the shop's inbox on the backend, the page pulls it, matches it to the customer by phone
// and records it on their account, where it settles the oldest credit sale first; the customer
// page and the two sales show it at phone and desk sizes, and the payment is listed no more.
import fs from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchChromium } from "./lib/chromium";
import { tempDir } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const FEED_KEY = "feed-key-for-the-browser-test";
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let page: Page;

beforeAll(async () => {
  const www = tempDir("mpesa-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url], functionEnv: { MPESA_FEED_KEY: FEED_KEY } });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend, { seedPages: true });
  const { context, userDataDir } = await launchChromium({ viewport: { width: 390, height: 844 } });
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
}, within(240_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function feed(body: Record<string, unknown>): Promise<unknown> {
  const res = await fetch(`${backend.url}/functions/v1/mpesa-feed`, {
    method: "POST",
    headers: { apikey: backend.anonKey, authorization: `Bearer ${backend.anonKey}`, "x-feed-key": FEED_KEY, "content-type": "application/json" },
    body: JSON.stringify(body),
  });
  return res.json();
}

async function openCustomer(): Promise<void> {
  await page.locator("[data-tab-bar], nav").getByRole("link", { name: "Customers" }).first().click();
  await page.getByRole("link", { name: /Achieng Otieno/ }).click();
  await page.getByRole("heading", { name: "Achieng Otieno" }).waitFor();
}

describe("an incoming M-Pesa payment", () => {
  it("pulled from the backend is matched by phone and recorded against the oldest debt", async () => {
    await page.goto(`${site.url}/__seed/mpesa-seed.html?email=achieng-shop-${crypto.randomUUID().slice(0, 8)}@example.co.ke`);
    await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
    const seeded = await page.waitForFunction(() => window.mpesaSeeded, undefined, { timeout: within(60_000) }).then((h) => h.jsonValue());
    if (!seeded || typeof seeded === "string") throw new Error(String(seeded));
    const [older, newer] = seeded.sales;

    // The name says nothing: the masked number alone finds her.
    expect(await feed({ business_id: seeded.business_id, receipt: "QK12AB34CD", amount: 300, name: "MAMA BOI", phone: "254712***678", paid_at: Date.now() - 60_000 })).toMatchObject({ status: "received" });
    let taken: unknown = null;
    await expect
      .poll(async () => (taken = await page.evaluate(() => window.mpesaTakeIncoming!())), { timeout: within(30_000), interval: 500 })
      .not.toBeNull();
    expect(taken).toEqual({ code: "QK12AB34CD", customer: seeded.customer_id, reason: "phone" });

    const [stored] = await backend.sql<{ customer_id: string; sale_id: string | null; amount: string; method: string; reference: string }>(
      "SELECT customer_id, sale_id, amount, method, reference FROM public.payments WHERE business_id = $1 AND reference <> ''",
      [seeded.business_id],
    );
    expect({ ...stored, amount: Number(stored.amount) }).toEqual({ customer_id: seeded.customer_id, sale_id: null, amount: 300, method: "mpesa", reference: "QK12AB34CD" });
    // Recorded: the inbox lists it no more.
    expect(await page.evaluate(() => window.mpesaTakeIncoming!())).toBeNull();

    await page.goto(`${site.url}/app`);
    await openCustomer();
    await expect.poll(() => page.locator("[data-balance]").getAttribute("data-balance"), { timeout: within(15_000) }).toBe("450");
    expect((await page.locator(".customer-history .row-title").allTextContents())[0]).toBe("Payment");
    await wholePageShot(page, "mpesa-inbox-phone-customer.png");

    const badge = async (saleId: string) => {
      await page.goto(`${site.url}/sales/${saleId}`);
      const pill = page.locator(".pill").first();
      await pill.waitFor({ timeout: within(15_000) });
      return pill.textContent();
    };
    expect(await badge(older)).toBe("Paid");
    expect(await badge(newer)).toBe("Owes KES 450");

    await page.setViewportSize({ width: 1366, height: 768 });
    await page.goto(`${site.url}/customers/${seeded.customer_id}`);
    await page.getByRole("heading", { name: "Achieng Otieno" }).waitFor();
    await expect.poll(() => page.locator("[data-balance]").getAttribute("data-balance")).toBe("450");
    await wholePageShot(page, "mpesa-inbox-desk-customer.png");
  });
});
