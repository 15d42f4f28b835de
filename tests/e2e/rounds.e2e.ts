// Deliveries and bookings in Chromium against the built interface, at phone and desk sizes: a
// sale with delivery becomes a pending delivery with the rider's message, is delivered with
// bottles brought back; one person's overlapping bookings are held back, and a booking served
// becomes a sale.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath } from "./lib/paths";
import { openFromMenu, seededShop, type SeededShop } from "./lib/seeded-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let shop: SeededShop;

beforeAll(async () => {
  shop = await seededShop("rounds-seed", "roundsSeeded");
});

afterAll(() => shop?.close());

const sizes = [
  [390, 844],
  [1366, 768],
] as const;

const sheet = (page: Page) => page.locator(".sheet").last();
const isDesk = async (page: Page) => (await page.locator(".desk-frame").count()) > 0;

async function openCustomer(page: Page, name: string) {
  if (await isDesk(page)) {
    await page.locator("nav.desk-menu").getByRole("link", { name: "Customers" }).first().click();
    await page.locator("[data-table=customers]").getByText(name).click();
  } else {
    await page.locator("[data-tab-bar]").getByRole("link", { name: "Customers" }).click();
    await page.getByRole("link", { name: new RegExp(name) }).first().click();
  }
  await page.getByRole("heading", { name }).waitFor();
}

/** The picture of the page once its entrance and any sheet's have finished. */
async function picture(page: Page, name: string) {
  await settled(page);
  await page.screenshot({ path: artifactPath(name) });
}

describe("deliveries", () => {
  it.each(sizes)("at %i x %i: a sale with delivery is sent with the rider's message and delivered with 2 of 3 bottles back", async (width, height) => {
    const page = await shop.open(width, height);
    await openCustomer(page, "Achieng");
    await page.locator(".customer-actions").getByRole("link", { name: "New sale" }).click();
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(20_000) });
    if (!(await isDesk(page))) await page.getByRole("button", { name: "Add item" }).click();
    await page.getByRole("button", { name: /20 litre refill/ }).first().click();
    await page.getByRole("switch", { name: "Deliver this sale" }).click();
    await page.getByLabel("Where to deliver").fill("Kondele, Gate B");
    await page.getByRole("textbox", { name: /Who is taking it/ }).fill("Juma");
    await page.getByLabel(/Bottles left with the customer/).fill("3");
    await picture(page, `rounds-till-${width}.png`);
    await page.locator("button.sale-save").click();
    if (await isDesk(page)) await page.locator(".till-last a").click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);

    // The sale page leads to its delivery.
    await page.locator('.sale-deliveries a[href="/deliveries"]').click();
    await page.locator(".deliveries-page[data-ready]").waitFor();
    expect(await page.getByRole("radio", { name: "To deliver (1)" }).getAttribute("aria-checked")).toBe("true");
    const card = page.locator(".delivery-card");
    await expect.poll(() => card.count()).toBe(1);
    expect(await card.getAttribute("data-status")).toBe("pending");
    expect(await card.locator(".pill").textContent()).toBe("Paid");
    await page.locator(".saved-moment").waitFor({ state: "detached" });
    await picture(page, `rounds-deliveries-${width}.png`);

    await card.getByRole("button", { name: "More choices" }).click();
    const href = await sheet(page).getByRole("link", { name: "Send to the rider on WhatsApp" }).getAttribute("href");
    const message = new URL(href!).searchParams.get("text");
    expect(message).toBe(["*Delivery from Maji Safi*", "Customer: Achieng", "Phone: 0712345678", "Place: Kondele, Gate B", "Take: 1 pc 20 litre refill", "Already paid"].join("\n"));
    await picture(page, `rounds-delivery-sheet-${width}.png`);
    await sheet(page).getByRole("button", { name: "Edit delivery" }).click();
    await sheet(page).getByLabel(/Empty bottles brought back/).fill("2");
    await sheet(page).getByRole("button", { name: "Save", exact: true }).click();
    await expect.poll(() => card.locator(".delivery-bottles").textContent()).toBe("Bottles: 3 left, 2 brought back");

    await card.getByRole("button", { name: "On the way" }).click();
    await page.getByRole("radio", { name: "On the way (1)" }).click();
    await page.locator(".delivery-card[data-status=out]").getByRole("button", { name: "Delivered" }).click();
    await page.getByRole("radio", { name: "Delivered" }).click();
    const done = page.locator(".delivery-card[data-status=delivered]");
    await expect.poll(() => done.count()).toBe(1);
    expect(await done.locator(".hint").textContent()).toMatch(/^Juma · /);

    await openCustomer(page, "Achieng");
    await expect.poll(() => page.locator(".containers-held").getAttribute("data-containers")).toBe("1");
    expect(await page.locator(".containers-held").textContent()).toBe("Bottles with them: 1");
    expect(shop.pageErrors).toEqual([]);
  });
});

describe("bookings", () => {
  it.each(sizes)("at %i x %i: a second booking of Mary at an overlapping time is held back, and the first served becomes a sale", async (width, height) => {
    const page = await shop.open(width, height);
    await openFromMenu(page, "/bookings");
    await page.locator(".bookings-page[data-ready]").waitFor();
    await page.getByRole("button", { name: "Tomorrow" }).click();

    await page.getByRole("button", { name: "Add a booking" }).click();
    await sheet(page).getByRole("button", { name: "Choose a saved customer" }).click();
    await page.locator(".sheet").last().getByRole("button", { name: /Achieng/ }).click();
    await sheet(page).getByRole("button", { name: "Choose from my list" }).click();
    await page.locator(".sheet").last().getByRole("button", { name: /20 litre refill/ }).click();
    await sheet(page).getByRole("button", { name: "Mary" }).click();
    await sheet(page).getByLabel("Time").fill("10:00");
    await sheet(page).getByRole("button", { name: "Save", exact: true }).click();
    const cards = page.locator(".booking-card");
    await expect.poll(() => cards.count()).toBe(1);

    await page.getByRole("button", { name: "Add a booking" }).click();
    await sheet(page).getByLabel("Customer name").fill("Baraka");
    await sheet(page).getByLabel("What for").fill("Tank cleaning");
    await sheet(page).getByRole("button", { name: "Mary" }).click();
    await sheet(page).getByLabel("Time").fill("10:30");
    await sheet(page).getByRole("button", { name: "Save", exact: true }).click();
    await expect.poll(() => sheet(page).locator(".booking-clash").textContent()).toBe("Mary already has Achieng at 10:00. Save again to book anyway.");
    await picture(page, `rounds-booking-clash-${width}.png`);
    await sheet(page).getByRole("button", { name: "Cancel" }).click();
    await page.locator(".sheet").waitFor({ state: "detached" });
    expect(await cards.count()).toBe(1);
    expect(await cards.locator(".booking-time").textContent()).toBe("10:00");
    expect(await cards.locator(".booking-line").allTextContents()).toEqual(["20 litre refill", "With Mary"]);
    await picture(page, `rounds-bookings-${width}.png`);

    await cards.getByRole("link", { name: "They came: make the sale" }).click();
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(20_000) });
    await expect.poll(() => page.locator(".sale-line").getAttribute("data-line")).toBe("20 litre refill");
    expect(await page.locator(".sale-customer").textContent()).toContain("Achieng");
    expect(await page.getByRole("button", { name: "Mary" }).getAttribute("aria-pressed")).toBe("true");
    await page.locator("button.sale-save").click();
    await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
    const saleId = new URL(page.url()).pathname.split("/").pop();

    await openFromMenu(page, "/bookings");
    await page.getByRole("button", { name: "Tomorrow" }).click();
    await expect.poll(() => cards.getAttribute("data-status")).toBe("done");
    expect(await cards.locator(".pill").textContent()).toBe("Done");
    expect(await cards.getByRole("link", { name: "Open the sale" }).getAttribute("href")).toBe(`/sales/${saleId}`);
    expect(shop.pageErrors).toEqual([]);
  });
});
