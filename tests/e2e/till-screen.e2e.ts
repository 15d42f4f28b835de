// The till as a new shop's owner uses it, at 390 x 844 and 1366 x 768 in Chromium against the
// built interface: a cart parked from its sheet (the sheet's field takes the keys and Enter,
// the next customer's first item is typed where it belongs, the header keeps its title whole
// beside the parked sales), who served readable beside a full cart, notices that stay clear
// of the header's buttons and the till's own fields, and stock warnings said plainly.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { seededShop, type SeededShop } from "./lib/seeded-shop";
import { wholePageShot } from "./lib/screenshot";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("frame-seed", "frameSeeded");
});

afterAll(() => shop?.close());

const sizes = [
  [390, 844],
  [1366, 768],
] as const;

const desk = (page: Page) => page.viewportSize()!.width >= 1024;

/** The till through the app's own links: the desk menu's New sale, or the phone's Sales tab. */
async function openTill(page: Page): Promise<void> {
  if (desk(page)) await page.locator(".desk-menu").getByRole("link", { name: /New sale/ }).click();
  else {
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.getByRole("link", { name: "New sale" }).click();
  }
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
}

/** A product into the cart as a person adds it: a tile of the desk's shelf, or the phone's picker. */
async function addProduct(page: Page, name: string): Promise<void> {
  if (desk(page)) await page.locator(".till-tile", { hasText: name }).first().click();
  else {
    await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("dialog").getByRole("button", { name: new RegExp(`^${name}`) }).click();
  }
  await page.locator(`[data-line="${name}"]`).waitFor();
}

/** The number of lines a heading's text takes. */
const linesOf = (heading: Locator) =>
  heading.evaluate((h) => Math.round(h.getBoundingClientRect().height / parseFloat(getComputedStyle(h).lineHeight)));

const focused = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent?.trim() ?? "");

/** A line's quantity set in its sheet. */
async function setQuantity(page: Page, name: string, qty: string): Promise<void> {
  await page.locator(`[data-line="${name}"] .sale-line-main`).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByLabel("Quantity").fill(qty);
  await dialog.getByRole("button", { name: "Done" }).click();
  await dialog.waitFor({ state: "detached" });
}

async function park(page: Page, label: string): Promise<void> {
  await page.getByRole("button", { name: "Park sale" }).click();
  const field = page.getByRole("dialog").getByLabel("Name for this sale (optional)");
  await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
  await page.keyboard.type(label);
  await page.keyboard.press("Enter");
  await page.getByRole("dialog").waitFor({ state: "detached" });
}

describe("the till", () => {
  it.each(sizes)("at %i x %i parks a cart from a sheet that takes the keys, leaves the focus where the next item goes, and keeps its title whole", async (width, height) => {
    const page = await shop.open(width, height);
    await openTill(page);
    await addProduct(page, "Soda");
    await park(page, "Red cap");
    const parked = page.getByRole("button", { name: "Parked sales · 1 waiting" });
    await parked.waitFor();
    expect(await page.locator(".sale-line").count()).toBe(0);
    // The next customer's first item goes where it is looked for: the shelf's search on the
    // desk, which takes a name and Enter; the Add item button on the phone.
    if (desk(page)) {
      expect(await focused(page)).toBe("Search or scan, then press Enter");
      await page.keyboard.type("Bread");
      await page.keyboard.press("Enter");
      await page.locator("[data-line=Bread]").waitFor();
    } else expect(await focused(page)).toBe("Add item");
    const title = page.locator(".page-title");
    expect(await title.textContent()).toBe("New sale");
    expect(await linesOf(title)).toBe(1);
    await wholePageShot(page, `till-parked-${width}.png`);

    await parked.click();
    await expect.poll(() => page.getByRole("dialog").locator(".sale-parked .sale-pick-name").allTextContents()).toEqual(["Red cap"]);
    expect(shop.pageErrors).toEqual([]);
    await page.close();
  });

  it.each(sizes)("at %i x %i shows who served in full beside a cart of six lines", async (width, height) => {
    const page = await shop.open(width, height, "staff=1&bulk=3");
    await openTill(page);
    for (const name of ["Soda", "Bread", "Maize flour 2kg", "Item 01", "Item 02", "Item 03"]) await addProduct(page, name);
    // One line with a stock warning under it, a line taller than the others.
    await setQuantity(page, "Soda", "25");
    await page.locator("[data-line=Soda] .warn").waitFor();
    const row = page.getByRole("group", { name: "Served by" });
    await row.scrollIntoViewIfNeeded();
    expect(await row.locator(".chip").allTextContents()).toEqual(["Mary", "Jane", "Wanjiru"]);
    // Every line and every part of the panel's scrolling block at its own height: none squeezed.
    const squeezed = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>(".sale-lines > .sale-line, .till-scroll > *, .sale-served .chip-row")].filter((el) => el.scrollHeight > el.clientHeight + 1).map((el) => `${el.className}: ${el.clientHeight} of ${el.scrollHeight} px`),
    );
    expect(squeezed).toEqual([]);
    const chip = (await row.locator(".chip").first().boundingBox())!;
    expect(chip.height).toBeGreaterThanOrEqual(30);
    await row.getByRole("button", { name: "Jane" }).click();
    expect(await row.getByRole("button", { name: "Jane" }).getAttribute("aria-pressed")).toBe("true");
    await wholePageShot(page, `till-served-by-${width}.png`);
    await page.close();
  });

  it.each(sizes)("at %i x %i keeps its notices clear of the header's buttons and the till's fields, and lets clicks through them", async (width, height) => {
    const page = await shop.open(width, height);
    await openTill(page);
    // Three carts parked in a row: three notices, one after another.
    for (const label of ["One", "Two", "Three"]) {
      await addProduct(page, "Soda");
      await park(page, label);
    }
    const notice = page.locator('[data-sonner-toast][data-front="true"]', { hasText: "Sale parked" });
    await notice.waitFor();
    const box = (await notice.boundingBox())!;
    // The pointer rests on the notice, where the library used to spread the pile and hold it.
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const overlaps = await page.evaluate(() => {
      const shown = [...document.querySelectorAll<HTMLElement>("[data-sonner-toast]")].filter((t) => getComputedStyle(t).opacity !== "0").map((t) => t.getBoundingClientRect());
      const controls = [...document.querySelectorAll<HTMLElement>(".page-header a, .page-header button, .sale-screen input, .sale-screen button, .sale-screen [role=radio]")];
      // A scrolled page passes under the frame's header: only what shows below it counts.
      const band = Math.max(0, ...[...document.querySelectorAll(".phone-header, .desk-top")].map((h) => h.getBoundingClientRect().bottom));
      const meet = (a: DOMRect, b: DOMRect) => a.left < b.right && b.left < a.right && a.top < b.bottom && Math.max(b.top, band) < a.bottom && b.bottom > band;
      return controls.filter((c) => shown.some((t) => meet(t, c.getBoundingClientRect()))).map((c) => c.getAttribute("aria-label") ?? c.textContent?.trim());
    });
    expect(overlaps).toEqual([]);
    // What lies under the notice takes the click, and the header's buttons take theirs.
    const under = await page.evaluate(([x, y]) => !document.elementFromPoint(x, y)?.closest("[data-sonner-toaster]"), [box.x + box.width / 2, box.y + box.height / 2]);
    expect(under).toBe(true);
    await page.getByRole("button", { name: "Parked sales · 3 waiting" }).click();
    await page.getByRole("dialog").getByText("Three").waitFor();
    await wholePageShot(page, `till-notices-${width}.png`);
    await page.close();
  });

  it("at 1366 x 768 keeps what is scanned the moment a sale is saved for the next customer", async () => {
    const page = await shop.open(1366, 768);
    await openTill(page);
    await addProduct(page, "Soda");
    // F9, and the next customer's bread scanned before the sale is written.
    await page.evaluate(() => {
      const target = document.activeElement ?? document.body;
      target.dispatchEvent(new KeyboardEvent("keydown", { key: "F9", bubbles: true, cancelable: true }));
      const start = performance.now();
      [..."7001001", "Enter"].forEach((key, i) => {
        const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
        Object.defineProperty(event, "timeStamp", { value: start + i * 2 });
        target.dispatchEvent(event);
      });
    });
    // The soda is sold (its tile counts one fewer) and the bread waits in the cart, alone.
    await expect.poll(() => page.locator(".till-tile", { hasText: "Soda" }).innerText()).toMatch(/\b19$/);
    await page.locator('[data-line="Bread"]').waitFor();
    expect(await page.locator(".sale-line").count()).toBe(1);
    await page.close();
  });

  it.each(sizes)("at %i x %i says how much stock is left, and \"Out of stock\" once none is", async (width, height) => {
    const page = await shop.open(width, height);
    await openTill(page);
    const warning = page.locator("[data-line=Soda] .warn");
    await addProduct(page, "Soda");
    expect(await warning.count()).toBe(0);
    await setQuantity(page, "Soda", "23");
    await expect.poll(() => warning.textContent()).toBe("Only 20 pc in stock");
    // Sold anyway: the shop's books now hold three sodas fewer than none.
    await page.locator("button.sale-save").click();
    if (!desk(page)) {
      await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
      await openTill(page);
    }
    await addProduct(page, "Soda");
    await expect.poll(() => warning.textContent()).toBe("Out of stock");
    await wholePageShot(page, `till-out-of-stock-${width}.png`);
    await page.close();
  });
});
