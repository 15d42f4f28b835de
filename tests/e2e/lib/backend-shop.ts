// The built interface pointed at a local backend, and the two ways a device joins a shop there
// through the app's own first-run screens: an owner setting up a shop with an account, and a
// helper joining it with the owner's invite code.
import fs from "node:fs";
import path from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { testClient } from "../../../backend/testing/client";
import { startBackend, type Backend } from "../../../backend/testing/start";
import { launchChromium } from "./chromium";
import { repoRoot, tempDir } from "./paths";
import { serveBuiltInterface } from "./static-server";
import { interfaceForBackend } from "./backend-interface";
import { passOnboarding } from "./onboarding";
import { within } from "../../../scripts/lib/patience";

export interface BackendSite {
  backend: Backend;
  url: string;
  /**
   * A new browser profile on /app, its language chosen; with `signIn`, another device of that
   * account, signed in and holding its shop.
   */
  profile(viewport?: { width: number; height: number }, signIn?: { email: string; password: string }): Promise<{ context: BrowserContext; page: Page }>;
  close(): Promise<void>;
}

export async function builtAgainstBackend(tag: string): Promise<BackendSite> {
  const cleanups: Array<() => Promise<unknown> | unknown> = [];
  const www = tempDir(`${tag}-www`);
  cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
  const site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  const backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  process.env.VITE_SUPABASE_URL = backend.url;
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
  await interfaceForBackend(www, backend);
  return {
    backend,
    url: site.url,
    async profile(viewport, signIn) {
      const { context, userDataDir } = await launchChromium(viewport ? { viewport } : {});
      cleanups.push(async () => {
        await context.close();
        fs.rmSync(userDataDir, { recursive: true, force: true });
      });
      const page = await context.newPage();
      await page.goto(`${site.url}/app`);
      await page.getByRole("button", { name: "Kiswahili" }).click();
      if (!signIn) {
        await page.getByRole("button", { name: "Anzisha duka" }).click();
        return { context, page };
      }
      await page.getByRole("button", { name: "Tayari nina akaunti" }).click();
      await page.getByLabel("Barua pepe").fill(signIn.email);
      await page.getByLabel("Nenosiri", { exact: true }).fill(signIn.password);
      await page.locator("form.account-form button[type=submit]").click();
      await page.locator(".app-frame").waitFor({ timeout: within(60_000) });
      await passOnboarding(page);
      return { context, page };
    },
    async close() {
      for (const c of cleanups.reverse()) await c();
    },
  };
}

/** A meta entry of the device's first shop database. */
export function shopMeta(page: Page, key: string): Promise<unknown> {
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

/** The ids in a store of the device's first shop database, sorted. */
export function shopStoreIds(page: Page, store: string): Promise<string[]> {
  return page.evaluate(
    (name) =>
      new Promise<string[]>((resolve) => {
        const open = indexedDB.open("pembrix");
        open.onsuccess = () => {
          const all = open.result.transaction(name).objectStore(name).getAllKeys();
          all.onsuccess = () => resolve((all.result as string[]).sort());
          all.onerror = () => resolve([]);
        };
        open.onerror = () => resolve([]);
      }),
    store,
  );
}

/**
 * The owner's session on the backend puts a product (soda at 60, barcode 6001001) and a
 * customer (Achieng) into the shop, as another device of the owner's would.
 */
export async function ownerStocksShop(site: BackendSite, businessId: string, login: { email: string; password: string }, opts: { trackStock: boolean }) {
  const client = testClient(site.backend.url, site.backend.anonKey);
  const { error } = await client.auth.signInWithPassword(login);
  if (error) throw error;
  const now = Date.now();
  const base = { business_id: businessId, created_at: now, updated_at: now, deleted_at: null };
  const product = { ...base, id: crypto.randomUUID(), name: "Soda", barcode: "6001001", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0, track_stock: opts.trackStock, units: [], level_prices: {}, track_expiry: false, track_serial: false, warranty_months: 0, category: "" };
  const customer = { ...base, id: crypto.randomUUID(), name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "", credit_limit: null };
  for (const [table, row] of [["products", product], ["customers", customer]] as const) {
    const put = await client.from(table).upsert([row]);
    if (put.error) throw put.error;
  }
  return { client, product, customer };
}

/** The owner's first run: a retail shop with an account; resolves once the backend holds it. */
export async function ownerSetsUp(site: BackendSite, owner: Page, shop: { name: string; person: string; email: string; password: string }): Promise<string> {
  await owner.getByRole("button", { name: /Mimi ni mwenye duka/ }).click();
  await owner.getByRole("radio", { name: /Duka au kioski/ }).click();
  await owner.getByLabel("Jina la biashara").fill(shop.name);
  await owner.getByLabel("Jina lako").fill(shop.person);
  await owner.getByLabel("Namba ya WhatsApp").fill("0712 345 678");
  await owner.getByLabel(/^Barua pepe/).fill(shop.email);
  await owner.getByLabel("Chagua nenosiri", { exact: true }).fill(shop.password);
  await owner.getByRole("button", { name: "Anza", exact: true }).click();
  await owner.locator(".app-frame").waitFor({ timeout: within(30_000) });
  await passOnboarding(owner);
  const businessId = String(await shopMeta(owner, "business_id"));
  const deadline = Date.now() + within(30_000);
  while ((await site.backend.sql("SELECT id FROM businesses WHERE id = $1", [businessId])).length === 0) {
    if (Date.now() > deadline) throw new Error("the shop never reached the backend");
    await new Promise((r) => setTimeout(r, 200));
  }
  return businessId;
}

/** The owner makes an invite code on the Helpers screen and the helper joins with it; gives the code. */
export async function helperJoins(site: BackendSite, owner: Page, helper: Page, name: string): Promise<string> {
  await owner.goto(`${site.url}/more/team`);
  await owner.getByRole("button", { name: "Alika msaidizi" }).click();
  const code = (await owner.getByTestId("invite-code").textContent({ timeout: within(30_000) }))!.trim();
  await helper.getByRole("button", { name: /Ninafanya kazi dukani/ }).click();
  await helper.getByRole("button", { name: /Jiunge kwa msimbo wa mwaliko/ }).click();
  await helper.getByLabel("Msimbo wa mwaliko").fill(code);
  await helper.getByLabel("Jina lako").fill(name);
  await helper.getByRole("button", { name: "Jiunge na duka" }).click();
  await helper.locator(".app-frame").waitFor({ timeout: within(30_000) });
  await passOnboarding(helper);
  return code;
}
