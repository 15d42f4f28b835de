// Sizes and colours and production in Chromium against the built interface, at phone and desk
// sizes, reached through the app's own links: a shirt typed in sizes S, M, L becomes three
// products that share no barcode; recording one batch of bread takes flour and sugar out and
// puts 10 loaves in at the cost the recipe works out.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { openDeskGroups, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("production-seed", "productionSeeded");
});

afterAll(() => shop?.close());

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

type Product = { id: string; name: string; barcode: string; cost_price: number; units: { barcode: string }[]; variant?: { group: string; label: string } };
type Movement = { product_id: string; qty: number; reason: string; deleted_at: number | null };

async function levels(page: Page): Promise<Record<string, number>> {
  const products = await rows<Product>(page, "products");
  const moves = await rows<Movement>(page, "stock_movements");
  const out: Record<string, number> = {};
  for (const p of products) out[p.name] = moves.filter((m) => m.product_id === p.id && m.deleted_at == null).reduce((s, m) => Math.round((s + m.qty) * 100) / 100, 0);
  return out;
}

async function openStock(page: Page): Promise<void> {
  await page.locator('a[href="/stock"], a[href="/stock/"]').first().click();
  await page.waitForURL((url) => url.pathname.replace(/\/$/, "") === "/stock");
}

const sizes: [number, number][] = [
  [390, 844],
  [1366, 768],
];

describe("sizes and colours", () => {
  it.each(sizes)("at %i x %i makes a shirt in S, M and L without shared barcodes", async (width, height) => {
    const page = await shop.open(width, height);
    await openStock(page);
    await page.locator('a[href="/stock/new"]').first().click();
    await page.waitForURL((url) => url.pathname === "/stock/new");
    const name = `Shirt ${width}`;
    await page.getByLabel("Product name").fill(name);
    await page.getByLabel("Selling price").fill("800");
    await page.getByLabel("Barcode", { exact: true }).fill(`616100${width}`);
    await page.getByRole("button", { name: "Add a unit" }).click();
    await page.getByLabel("Unit name").fill("dozen");
    await page.getByLabel("Holds how many pc").fill("12");
    await page.getByLabel("Price for this unit").fill("9000");
    await page.getByLabel("Barcode of this unit").fill(`626200${width}`);
    await page.getByRole("switch", { name: "Comes in sizes or colours" }).click();
    // The product's own barcode field goes: each size is a product with a code of its own to come.
    await expect.poll(() => page.getByLabel("Barcode", { exact: true }).count()).toBe(0);
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("Enter at least one size or colour").waitFor();
    await page.getByLabel("Sizes", { exact: true }).fill("S, M, L");
    await page.getByText("3 sizes and colours").waitFor();
    await page.getByLabel("In stock now: S (pc)").fill("4");
    await page.getByLabel("In stock now: M (pc)").fill("5");
    await wholePageShot(page, `variants-form-${width}.png`);
    await page.getByRole("button", { name: "Save" }).click();
    // Three products and their stock in one write, behind the shop's reads on a busy machine.
    await page.waitForURL((url) => url.pathname.replace(/\/$/, "") === "/stock", { timeout: within(100_000) });

    const made = (await rows<Product>(page, "products")).filter((p) => p.name.startsWith(`${name} `));
    expect(made.map((p) => p.name).sort()).toEqual([`${name} L`, `${name} M`, `${name} S`]);
    expect(new Set(made.map((p) => p.variant?.group)).size).toBe(1);
    expect(made.flatMap((p) => [p.barcode, ...p.units.map((u) => u.barcode)]).filter(Boolean)).toEqual([]);
    const stock = await levels(page);
    expect([stock[`${name} S`], stock[`${name} M`], stock[`${name} L`]]).toEqual([4, 5, 0]);

    // The product page of one size lists the others.
    const small = made.find((p) => p.name === `${name} S`)!;
    if (width < 1024) {
      await page.getByRole("button", { name: new RegExp(name) }).click();
      await page.locator(`a[href="/stock/${small.id}"]`).click();
    } else {
      await page.getByText(`${name} S`, { exact: true }).first().click();
      await page.waitForURL((url) => url.pathname === `/stock/${small.id}`);
    }
    await page.getByText(`One of 3 sizes and colours of ${name}`).waitFor();
    await wholePageShot(page, `variants-product-${width}.png`);

    // The till offers the shirt once; its sheet sells a size from what is left of it.
    if (width < 1024) await page.locator('a[href="/sales"], a[href="/sales/"]').first().click();
    await page.locator('a[href="/sales/new"]').first().click();
    await page.getByRole("heading", { name: "New sale" }).waitFor();
    if (width < 1024) await page.getByRole("button", { name: "Add item" }).click();
    await page.locator(width < 1024 ? ".sale-pick-row" : ".till-tile", { hasText: name }).first().click();
    await page.getByRole("button", { name: /^M\b/ }).click();
    await page.getByText("Up to 5 in M").waitFor();
    await page.getByRole("button", { name: "One more" }).click();
    await settled(page);
    await page.screenshot({ path: artifactPath(`variants-sheet-${width}.png`) });
    await page.getByRole("button", { name: /^Add to sale — M · / }).click();
    await page.getByText(`${name} M`).first().waitFor();
    expect(shop.pageErrors).toEqual([]);
  });
});

describe("production", () => {
  it.each(sizes)("at %i x %i records 10 loaves from flour and sugar", async (width, height) => {
    const page = await shop.open(width, height);
    const before = await levels(page);
    if (width < 1024) {
      await openStock(page);
    } else {
      await openDeskGroups(page);
    }
    await page.locator('a[href="/stock/production"]').first().click();
    await page.waitForURL((url) => url.pathname === "/stock/production");
    await page.getByRole("button", { name: "Record production" }).first().click();
    await page.getByText("Makes 10 loaf").waitFor();
    await page.getByText("Cost per loaf: ").waitFor();
    await settled(page);
    await page.screenshot({ path: artifactPath(`production-sheet-${width}.png`) });
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("Production recorded").first().waitFor();

    await expect.poll(async () => (await levels(page)).Bread).toBe(before.Bread + 10);
    const after = await levels(page);
    expect(after.Flour).toBe(before.Flour - 2);
    expect(after.Sugar).toBe(before.Sugar - 0.5);
    const bread = (await rows<Product>(page, "products")).find((p) => p.name === "Bread")!;
    // (2 kg × 100 + 0.5 kg × 150 + 50) ÷ 10 loaves
    expect(bread.cost_price).toBe(32.5);
    await page.getByRole("button", { name: "Cancel this production" }).first().waitFor();
    await wholePageShot(page, `production-page-${width}.png`);
    expect(shop.pageErrors).toEqual([]);
  });
});
