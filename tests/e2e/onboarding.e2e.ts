// A new retail shop meets its onboarding in Chromium, at phone and desk sizes: the welcome tour
// (left with Skip), the guided set-up through items, a customer left for later and the first
// sale to the end, the first-steps card on Today, and the tour taken again from Help.
import fs from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openFromMenu } from "./lib/seeded-shop";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

let site: { url: string; close: () => Promise<void> };
const cleanups: Array<() => Promise<unknown> | unknown> = [];

beforeAll(async () => {
  site = await serveBuiltInterface();
  cleanups.push(() => site.close());
});

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function newRetailShop(page: Page): Promise<void> {
  await page.goto(`${site.url}/app`);
  await page.getByRole("button", { name: "English" }).click();
  await page.getByRole("button", { name: "Set up a shop" }).click();
  await page.getByRole("button", { name: /I own the shop/ }).click();
  await page.getByRole("radio", { name: /Shop or kiosk/ }).click();
  await page.getByLabel("Business name").fill("Duka la Neema");
  await page.getByLabel("Your name").fill("Neema");
  await page.getByLabel("WhatsApp number").fill("0712 345 678");
  await page.getByRole("button", { name: "Start", exact: true }).click();
}

const tourCount = (page: Page) => page.locator("[data-tour-card] .tour-top .hint").textContent();

/**
 * How the tour stands on the window: its box, whether it is what lies under the window's corners
 * and middle (the frame's header, tabs and side menu included), and its main button's width
 * beside its card's.
 */
const tourPlace = (page: Page) =>
  page.evaluate(() => {
    const tour = document.querySelector<HTMLElement>("[data-tour-card]")!;
    const r = tour.getBoundingClientRect();
    const [w, h] = [document.documentElement.clientWidth, document.documentElement.clientHeight];
    const points = [[4, 4], [w - 4, 4], [4, h - 4], [w - 4, h - 4], [w / 2, h / 2], [w / 2, 20], [w / 2, h - 20]];
    return {
      box: [r.left, r.top, r.width, r.height].map(Math.round),
      onTop: points.every(([x, y]) => tour.contains(document.elementFromPoint(x, y))),
      button: Math.round(tour.querySelector(".onboarding-actions .btn-primary")!.getBoundingClientRect().width),
      card: Math.round(tour.querySelector(".tour-card")!.getBoundingClientRect().width),
    };
  });

describe.each([
  ["phone", 390, 844],
  ["desk", 1366, 768],
])("onboarding at %s size", (size, width, height) => {
  it("guides a new retail shop through its first sale, and the tour can be left and taken again", async () => {
    const { context, userDataDir } = await launchChromium({ viewport: { width, height } });
    cleanups.push(() => fs.rmSync(userDataDir, { recursive: true, force: true }));
    const errors: string[] = [];
    try {
      const page = await context.newPage();
      page.on("pageerror", (e) => errors.push(String(e)));
      await newRetailShop(page);

      // The tour: welcome card for this kind, forward and back, then left with Skip.
      const tour = page.getByRole("dialog", { name: "Welcome tour" });
      await tour.waitFor({ timeout: within(30_000) });
      await page.getByRole("heading", { name: "Welcome, Duka la Neema" }).waitFor();
      expect(await tour.getByText("Set up for: Shop or kiosk").count()).toBe(1);
      expect(await tourCount(page)).toBe("1 of 6");
      const firstRun = await tourPlace(page);
      expect(firstRun).toEqual({ box: [0, 0, width, height], onTop: true, button: firstRun.card, card: firstRun.card });
      await page.screenshot({ path: artifactPath(`onboarding-${size}-tour.png`) });
      expect(await tour.getByRole("button", { name: "Back" }).count()).toBe(0);
      await tour.getByRole("button", { name: "Next" }).click();
      await page.getByRole("heading", { name: "Sell in a few taps" }).waitFor();
      await tour.getByRole("button", { name: "Next" }).click();
      await tour.getByRole("button", { name: "Back" }).click();
      expect(await tourCount(page)).toBe("2 of 6");
      await tour.getByRole("button", { name: "Skip" }).click();

      // Step 1 of 3: what the shop sells, from the starter list.
      const guided = page.getByRole("dialog", { name: "Add what you sell" });
      await guided.waitFor({ timeout: within(30_000) });
      expect(await guided.getByText("Step 1 of 3").count()).toBe(1);
      await page.screenshot({ path: artifactPath(`onboarding-${size}-guided-items.png`) });
      await guided.getByRole("button", { name: "Do this now" }).click();
      await page.waitForURL((u) => u.pathname === "/stock/starter");
      await page.locator("[data-guided-bar=items]").waitFor();
      expect(await page.locator("[data-guided-bar=items]").textContent()).toContain("Set-up 1 of 3");
      await page.locator(".starter-item input[type=checkbox]").first().check();
      await page.getByLabel(/^Selling price per/).first().fill("120");
      await page.getByRole("button", { name: /^Add 1 product/ }).click();

      // Back in the overlay with the first step ticked; the customer is left for later.
      const customer = page.getByRole("dialog", { name: "Add a customer" });
      await customer.waitFor({ timeout: within(30_000) });
      expect(await customer.getByText("Done: Add what you sell").count()).toBe(1);
      expect(await customer.getByText("Step 2 of 3").count()).toBe(1);
      await customer.getByRole("button", { name: "Do this later" }).click();

      // The first sale, through the till.
      const sale = page.getByRole("dialog", { name: "Make your first sale" });
      await sale.waitFor();
      await sale.getByRole("button", { name: "Do this now" }).click();
      await page.waitForURL((u) => u.pathname === "/sales/new");
      await page.locator("[data-guided-bar=sale]").waitFor();
      await page.screenshot({ path: artifactPath(`onboarding-${size}-sale-bar.png`) });
      if (size === "phone") {
        await page.getByRole("button", { name: "Add item" }).click();
        await page.getByRole("searchbox", { name: "Search products" }).fill("maize");
        await page.getByRole("button", { name: /Maize flour 2kg/ }).click();
      } else {
        await page.locator(".till-tile").first().click();
      }
      await page.locator("button.sale-save").click();
      if (size === "phone") {
        // The phone opens the saved sale: the receipt can be sent before going on.
        await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
        await page.locator("[data-guided-bar=saved]").waitFor();
        await page.screenshot({ path: artifactPath(`onboarding-${size}-sale-saved.png`) });
        await page.getByRole("button", { name: "Continue" }).click();
      }

      // The end: the customer was skipped, so the rest waits on Today.
      const finish = page.locator("[data-guided-finish]");
      await finish.waitFor({ timeout: within(30_000) });
      expect(await finish.getAttribute("data-guided-finish")).toBe("later");
      expect(await page.getByRole("heading", { name: "You can finish later" }).count()).toBe(1);
      await page.screenshot({ path: artifactPath(`onboarding-${size}-finish.png`) });
      await page.getByRole("button", { name: "Go to Today" }).click();
      await page.waitForURL((u) => u.pathname === "/app");
      const card = page.locator("[data-first-steps]");
      await card.waitFor();
      expect(await card.getByText(/^\d of 8 done$/).count()).toBe(1);
      expect(await page.locator("[data-guided-finish], .guided-bar, [data-tour-card]").count()).toBe(0);
      await page.screenshot({ path: artifactPath(`onboarding-${size}-today.png`) });

      // A reload keeps both closed: the tour is seen on this device, the set-up closed for good.
      await page.reload();
      await page.locator("[data-first-steps]").waitFor({ timeout: within(30_000) });
      expect(await page.locator(".onboarding-screen").count()).toBe(0);

      // The tour again from Help, this time to its end.
      await openFromMenu(page, "/more/help");
      await page.getByRole("button", { name: "See the short tour again" }).click();
      await tour.waitFor();
      // Full-screen as on the first run: over the frame's header, tabs and menu, its buttons as wide as its card.
      expect(await tourPlace(page)).toEqual(firstRun);
      await page.screenshot({ path: artifactPath(`onboarding-${size}-tour-again.png`) });
      // The page's keys stay quiet under it: "/" does not open the desk's search.
      await page.keyboard.press("/");
      expect(await page.evaluate(() => document.activeElement?.closest("[data-tour-card]") !== null || document.activeElement === document.body)).toBe(true);
      // The main button stays under the finger from card to card.
      const main = tour.locator(".onboarding-actions .btn-primary");
      const places: number[] = [];
      for (let i = 1; i <= 6; i++) {
        await expect.poll(() => tourCount(page)).toBe(`${i} of 6`);
        places.push(Math.round((await main.boundingBox())!.y));
        if (i === 2) await page.screenshot({ path: artifactPath(`onboarding-${size}-tour-2.png`) });
        if (i < 6) await tour.getByRole("button", { name: "Next" }).click();
      }
      expect(new Set(places).size, JSON.stringify(places)).toBe(1);
      expect(await tourCount(page)).toBe("6 of 6");
      expect(await tour.getByRole("button", { name: "Skip" }).count()).toBe(0);
      await page.getByRole("heading", { name: "Your first steps are ready" }).waitFor();
      await tour.getByRole("button", { name: "Start using the app" }).click();
      expect(await tour.count()).toBe(0);
      const list = page.locator("[data-first-steps-list]");
      const doneSteps = () => list.locator("li[data-done]").evaluateAll((els) => els.map((e) => e.getAttribute("data-step")));
      expect(await doneSteps()).toEqual(expect.arrayContaining(["items", "sale"]));
      expect(await doneSteps()).not.toContain("team");
      await page.getByRole("button", { name: "I work alone" }).click();
      await expect.poll(doneSteps).toContain("team");
      await wholePageShot(page, `onboarding-${size}-help.png`);
      expect(errors).toEqual([]);
    } finally {
      await context.close();
    }
  });
});
