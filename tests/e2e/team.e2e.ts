// Helpers against the local backend in Chromium: the owner invites a helper from the Helpers
// screen, the helper joins on a second profile, the owner turns selling on credit off and the
// helper's sale screen offers only "Paid in full" after the next sync.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { build } from "vite";
import type { BrowserContext, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchChromium } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { wedgeScan } from "./sale-shop";

const PASSWORD = "duka-la-mama-1";
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };

beforeAll(async () => {
  const www = tempDir("team-www");
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await build({ configFile: path.join(repoRoot, "web/vite.config.ts"), build: { outDir: www, emptyOutDir: true }, logLevel: "silent" });
}, 180_000);

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function profile(): Promise<{ context: BrowserContext; page: Page }> {
  const { context, userDataDir } = await launchChromium();
  cleanups.push(async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  });
  const page = await context.newPage();
  await page.goto(`${site.url}/app`);
  await page.getByRole("button", { name: "Kiswahili" }).click();
  await page.getByRole("button", { name: "Anzisha duka" }).click();
  return { context, page };
}

function meta(page: Page, key: string): Promise<unknown> {
  return page.evaluate(
    (k) =>
      new Promise((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const get = open.result.transaction("meta").objectStore("meta").get(k);
          get.onsuccess = () => resolve(get.result?.value ?? null);
          get.onerror = () => resolve(null);
        };
        open.onerror = () => resolve(null);
      }),
    key,
  );
}

const email = `team-${crypto.randomUUID().slice(0, 8)}@example.co.ke`;

describe("helpers and their rights", () => {
  it("owner invites, helper joins, credit taken away reaches the helper's sale screen", async () => {
    const { page: owner } = await profile();
    await owner.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
    await owner.getByRole("radio", { name: /Duka au kioski/ }).click();
    await owner.getByLabel("Jina la biashara").fill("Duka la Timu");
    await owner.getByLabel("Jina lako").fill("Mama Amina");
    await owner.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
    await owner.getByLabel(/^Barua pepe/).fill(email);
    await owner.getByLabel("Chagua nenosiri", { exact: true }).fill(PASSWORD);
    await owner.getByRole("button", { name: "Anza", exact: true }).click();
    await owner.locator(".app-frame").waitFor({ timeout: 30_000 });
    const businessId = String(await meta(owner, "business_id"));
    await expect.poll(async () => (await backend.sql("SELECT id FROM businesses WHERE id = $1", [businessId])).length, { timeout: 30_000 }).toBe(1);

    // A product to sell, stored by the owner's account.
    const client = testClient(backend.url, backend.anonKey);
    expect((await client.auth.signInWithPassword({ email, password: PASSWORD })).error).toBeNull();
    const now = Date.now();
    const product = { id: crypto.randomUUID(), business_id: businessId, created_at: now, updated_at: now, deleted_at: null, name: "Soda", barcode: "6001001", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0, track_stock: false, units: [], level_prices: {}, track_expiry: false, track_serial: false, warranty_months: 0, category: "" };
    expect((await client.from("products").upsert([product])).error).toBeNull();

    await owner.goto(`${site.url}/more/team`);
    await owner.getByRole("button", { name: "Alika msaidizi" }).click();
    const code = (await owner.getByTestId("invite-code").textContent({ timeout: 30_000 }))!.trim();
    expect(code).toMatch(/^\S{6,}$/);
    expect(await owner.getByRole("link", { name: "Tuma kwa WhatsApp" }).getAttribute("href")).toContain(encodeURIComponent(code));

    const { page: helper } = await profile();
    await helper.getByRole("button", { name: /Ninafanya kazi dukani/ }).click();
    await helper.getByRole("button", { name: /Jiunge kwa msimbo wa mwaliko/ }).click();
    await helper.getByLabel("Msimbo wa mwaliko").fill(code);
    await helper.getByLabel("Jina lako").fill("Juma");
    await helper.getByRole("button", { name: "Jiunge na duka" }).click();
    await helper.locator(".app-frame").waitFor({ timeout: 30_000 });
    expect(await meta(helper, "role")).toBe("helper");

    const radios = async () => {
      await helper.goto(`${site.url}/sales/new`);
      await helper.locator(".sale-screen, main").first().waitFor({ timeout: 30_000 });
      await helper.waitForTimeout(500);
      await wedgeScan(helper, "6001001");
      await helper.getByRole("radio").first().waitFor({ timeout: 30_000 });
      return helper.getByRole("radio").allTextContents();
    };
    try {
      await expect.poll(radios, { timeout: 60_000 }).toContain("Amelipa sehemu");

      // The owner turns credit off for Juma.
      await owner.reload();
      await owner.getByRole("button", { name: /Juma/ }).click({ timeout: 30_000 });
      await owner.getByRole("switch", { name: /Kuuza kwa mkopo/ }).click();
      await owner.getByRole("button", { name: "Hifadhi", exact: true }).click();
      await expect
        .poll(async () => JSON.stringify((await backend.sql<{ s: unknown }>("SELECT settings->'helpers' AS s FROM businesses WHERE id = $1", [businessId]))[0]?.s), { timeout: 60_000 })
        .toMatch(/"credit":\s*false/);

      await expect.poll(async () => (await radios()).filter((r) => r === "Amelipa sehemu" || r === "Kwa deni"), { timeout: 60_000 }).toEqual([]);
      expect(await helper.getByRole("radio", { name: "Amelipa yote" }).count()).toBe(1);
    } catch (e) {
      await owner.screenshot({ path: artifactPath("team-owner-failed.png") });
      await helper.screenshot({ path: artifactPath("team-helper-failed.png") });
      throw e;
    }
  }, 300_000);
});
