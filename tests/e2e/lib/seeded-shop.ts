// A seeded shop served from the built interface, opened in profiles of their own: the set-up most
// page tests share. The seed page sets `window[flag]` to the business id, or "failed: …".
import fs from "node:fs";
import { expect } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./chromium";
import { interfaceWithSeed } from "./seeded-interface";
import { serveBuiltInterface } from "./static-server";
import { within } from "../../../scripts/lib/patience";

export interface SeededShop {
  /** A new profile at that size with the seed run (its query added to the seed page), on `at` (/app). */
  open(width: number, height: number, query?: string, at?: string): Promise<Page>;
  /** Where the interface is served. */
  url: string;
  /** The page errors of every page opened so far. */
  pageErrors: string[];
  close(): Promise<void>;
}

export async function seededShop(seed: string, flag: string): Promise<SeededShop> {
  const root = await interfaceWithSeed(seed);
  const server = await serveBuiltInterface(root);
  const contexts: { context: BrowserContext; userDataDir: string }[] = [];
  const pageErrors: string[] = [];
  return {
    url: server.url,
    pageErrors,
    async open(width, height, query = "", at = "/app") {
      const c = await launchChromium({ viewport: { width, height } });
      contexts.push(c);
      const page = await c.context.newPage();
      page.on("pageerror", (e) => pageErrors.push(String(e)));
      await page.goto(`${server.url}/__seed/${seed}.html${query ? `?${query}` : ""}`);
      await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
      const seeded = await page.waitForFunction((f) => (window as unknown as Record<string, unknown>)[f], flag).then((h) => h.jsonValue());
      expect(seeded).not.toMatch(/^failed/);
      await page.goto(`${server.url}${at}`);
      await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
      return page;
    },
    async close() {
      for (const c of contexts) {
        await c.context.close();
        fs.rmSync(c.userDataDir, { recursive: true, force: true });
      }
      await server.close();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

/**
 * Opens every group of the desk menu. The groups are drawn once the role, the business and the
 * remote settings are known, which can be a moment after the frame.
 */
export async function openDeskGroups(page: Page): Promise<void> {
  await page.locator("[data-desk-group]").first().waitFor({ timeout: within(30_000) });
  const closed = page.locator('[data-desk-group][aria-expanded="false"]');
  while ((await closed.count()) > 0) await closed.first().click();
}

/** A page under More through the app's own links: the phone's More tab, or the desk menu's groups opened. */
export async function openFromMenu(page: Page, path: string): Promise<void> {
  if (await page.locator(".desk-frame").count()) await openDeskGroups(page);
  else {
    await page.locator('a[href="/more"], a[href="/more/"]').first().click();
  }
  await page.locator(`a[href="${path}"]`).first().click();
  await page.waitForURL((url) => url.pathname === path);
}

/** A page under Stock through the app's own links: the Stock page's shortcut (phone) or the desk menu's groups opened. */
export async function openFromStock(page: Page, path: string): Promise<void> {
  if (await page.locator(".desk-frame").count()) await openDeskGroups(page);
  else {
    await page.locator('a[href="/stock"], a[href="/stock/"]').first().click();
  }
  await page.locator(`a[href="${path}"]`).first().click();
  await page.waitForURL((url) => url.pathname.startsWith(path));
}
