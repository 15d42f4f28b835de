// The eTIMS screen and a sale's tax invoice in Chromium against the local backend and a fake
// invoicing provider on loopback: the owner reaches the screen from the More page, is sent to
// Business details for the KRA PIN, turns sending on and picks the default tax type; a sale at
// the till comes back with its KRA CU invoice number; a refused sale says so and "Send to KRA
// now" sends it again, as it does a sale waiting between tries; a cancelled sale says its invoice
// will not be sent. Phone and desk sizes.
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchChromium } from "./lib/chromium";
import { tempDir } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { serveBuiltInterface } from "./lib/static-server";
import { wedgeScan } from "./sale-shop";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let page: Page;
let refuseNext = false;
let issued = 0;

beforeAll(async () => {
  const provider = http.createServer((req, res) => {
    req.resume();
    req.on("end", () => {
      if (refuseNext) {
        refuseNext = false;
        return res.writeHead(422, { "content-type": "application/json" }).end(JSON.stringify({ error: "invalid_item_code" }));
      }
      const cu = `KRACU${String(++issued).padStart(6, "0")}`;
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ cu_invoice_no: cu, verify_url: `https://etims.example/v/${cu}` }));
    });
  });
  await new Promise<void>((r) => provider.listen(0, "127.0.0.1", r));
  cleanups.push(() => provider.close());
  const www = tempDir("etims-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({
    corsOrigins: [site.url],
    functionEnv: { ETIMS_PROVIDER: `http://127.0.0.1:${(provider.address() as AddressInfo).port}/invoices`, ETIMS_PROVIDER_KEY: "vscu-key", ETIMS_PROVIDER_NAME: "Fake VSCU" },
  });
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

async function openEtimsFromMore(): Promise<void> {
  await page.locator("[data-tab-bar]").getByRole("link", { name: "More" }).click();
  await page.getByRole("link", { name: /KRA eTIMS/ }).first().click();
  await page.getByRole("heading", { name: "KRA eTIMS" }).waitFor();
}

async function sellSoda(): Promise<void> {
  await page.locator("[data-tab-bar]").getByRole("link", { name: "Today" }).click();
  await page.getByRole("link", { name: "New sale" }).first().click();
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
  await wedgeScan(page, "6001001");
  await expect.poll(() => page.locator(".sale-line").count()).toBe(1);
  await page.locator("button.sale-save").click();
  await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
}

const etimsLine = () => page.locator(".etims-line");

describe("KRA eTIMS", () => {
  it("is set up from the More page and puts the CU number on a till sale; a refused sale is sent again", async () => {
    await page.goto(`${site.url}/__seed/etims-seed.html?email=kodi-${crypto.randomUUID().slice(0, 8)}@example.co.ke`);
    await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
    const seeded = await page.waitForFunction(() => window.etimsSeeded, undefined, { timeout: within(60_000) }).then((h) => h.jsonValue());
    if (!seeded || typeof seeded === "string") throw new Error(String(seeded));

    await page.goto(`${site.url}/app`);
    await openEtimsFromMore();
    await page.getByText("Add your KRA PIN under Business details first.").waitFor();
    await wholePageShot(page, "etims-phone-needs-pin.png");
    await page.getByRole("link", { name: "Business details" }).click();
    await page.getByLabel(/KRA PIN/).fill(" p051234567x ");
    await page.getByRole("button", { name: "Save" }).click();
    await page.waitForURL(/\/more$/);
    await page.getByRole("link", { name: /KRA eTIMS/ }).first().click();

    await page.getByRole("switch", { name: "Send sales to eTIMS" }).click();
    await page.getByText("Connected. New sales are sent to KRA.").waitFor({ timeout: within(15_000) });
    // VAT is off and no default is stored: D.
    expect(await page.getByRole("radio", { name: "D · Non-VAT" }).getAttribute("aria-checked")).toBe("true");
    await page.getByRole("radio", { name: "C · Zero-rated" }).click();
    await expect.poll(() => page.getByRole("radio", { name: "C · Zero-rated" }).getAttribute("aria-checked")).toBe("true");
    await wholePageShot(page, "etims-phone-settings.png");

    await sellSoda();
    await expect.poll(() => etimsLine().textContent(), { timeout: within(30_000) }).toBe("KRA CU invoice: KRACU000001");
    await wholePageShot(page, "etims-phone-sale-sent.png");
    const [stored] = await backend.sql<{ settings: { etims_on: boolean; etims_default_tax: string }; kra_pin: string }>("SELECT settings, kra_pin FROM public.businesses WHERE id = $1", [seeded.business_id]);
    expect([stored.settings.etims_on, stored.settings.etims_default_tax]).toEqual([true, "C"]);

    refuseNext = true;
    await sellSoda();
    await expect.poll(() => etimsLine().locator("span").textContent(), { timeout: within(30_000) }).toBe("eTIMS: Not accepted: invalid_item_code");
    await wholePageShot(page, "etims-phone-sale-refused.png");
    await etimsLine().getByRole("button", { name: "Send to KRA now" }).click();
    await expect.poll(() => etimsLine().textContent(), { timeout: within(30_000) }).toBe("KRA CU invoice: KRACU000002");
    const sentSale = page.url();

    // A sale whose try failed waits for its next one (a day, after the seventh); the owner need
    // not wait: the button is there while it waits, at both sizes, and sends it at once.
    let failedTries = 0;
    await page.route("**/functions/v1/etims", async (route) => {
      if (JSON.parse(route.request().postData() ?? "{}").action !== "submit") return route.fallback();
      failedTries++;
      return route.abort("internetdisconnected");
    });
    await sellSoda();
    await expect.poll(() => failedTries, { timeout: within(30_000) }).toBeGreaterThan(0);
    await expect.poll(() => etimsLine().locator("span").textContent()).toBe("eTIMS: Waiting to send");
    const sendWaiting = etimsLine().getByRole("button", { name: "Send to KRA now" });
    await sendWaiting.waitFor();
    await wholePageShot(page, "etims-phone-sale-waiting.png");
    await page.setViewportSize({ width: 1366, height: 768 });
    await sendWaiting.waitFor();
    await wholePageShot(page, "etims-desk-sale-waiting.png");
    await page.unroute("**/functions/v1/etims");
    await sendWaiting.click();
    await expect.poll(() => etimsLine().textContent(), { timeout: within(30_000) }).toBe("KRA CU invoice: KRACU000003");
    expect(failedTries).toBe(1);
    await page.setViewportSize({ width: 390, height: 844 });

    // A refused sale cancelled: it will never be sent, and the page says so rather than wait.
    refuseNext = true;
    await sellSoda();
    await expect.poll(() => etimsLine().locator("span").textContent(), { timeout: within(30_000) }).toBe("eTIMS: Not accepted: invalid_item_code");
    await page.getByRole("button", { name: "Cancel sale" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Cancel sale" }).click();
    await page.locator('[data-page=sale][data-status="void"]').waitFor();
    await expect.poll(() => etimsLine().textContent()).toBe("eTIMS: Will not be sent: this sale was cancelled");
    expect(await etimsLine().getByRole("button").count()).toBe(0);
    await wholePageShot(page, "etims-phone-sale-cancelled.png");
    await page.setViewportSize({ width: 1366, height: 768 });
    await etimsLine().waitFor();
    await wholePageShot(page, "etims-desk-sale-cancelled.png");

    await page.goto(sentSale);
    await expect.poll(() => etimsLine().textContent(), { timeout: within(30_000) }).toBe("KRA CU invoice: KRACU000002");
    await wholePageShot(page, "etims-desk-sale-sent.png");
    await page.goto(`${site.url}/more/etims`);
    await page.getByText("Connected. New sales are sent to KRA.").waitFor({ timeout: within(15_000) });
    await wholePageShot(page, "etims-desk-settings.png");
  });
});
