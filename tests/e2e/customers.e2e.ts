// Customers in Chromium on a seeded shop, served from the built interface: a customer buys
// on credit twice and pays part; the list, the customer page and the statement show what is
// owed; the e-mail can be cleared; the pages at phone and desk sizes.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath, removeTempDirs } from "./lib/paths";
import { wholePageShot } from "./lib/screenshot";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { wedgeScan } from "./sale-shop";
import { settled } from "./lib/settled";
import { within } from "../../scripts/lib/patience";

let server: { url: string; close: () => Promise<void> };
let context: BrowserContext;
let userDataDir: string;
let origin: string;

beforeAll(async () => {
  server = await serveBuiltInterface(await interfaceWithSeed("customers-seed"));
  origin = server.url;
  ({ context, userDataDir } = await launchChromium({ viewport: { width: 390, height: 844 } }));
}, within(120_000));

afterAll(async () => {
  await context?.close();
  await server?.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
});

/** The shop seeded once on this origin (later calls find it there), on a new page. */
async function seededPage(): Promise<Page> {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
  await page.goto(`${origin}/__seed/customers-seed.html`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.customersSeeded, undefined, { timeout: within(60_000) }).then((h) => h.jsonValue());
  if (typeof seeded === "string") throw new Error(seeded);
  return page;
}

/** A store of the shop database as it stands, read in the page. */
function readStore(page: Page, store: string): Promise<Record<string, any>[]> {
  return page.evaluate(
    (name) =>
      new Promise<Record<string, any>[]>((resolve, reject) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const all = db.transaction(name).objectStore(name).getAll();
          all.onsuccess = () => (resolve(all.result), db.close());
          all.onerror = () => reject(all.error);
        };
      }),
    store,
  );
}

const customerRow = async (page: Page) => (await readStore(page, "customers")).find((c) => c.id === "c-achieng")!;

async function creditSale(page: Page, codes: string[]) {
  await page.getByRole("link", { name: "New sale" }).first().click();
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
  await expect.poll(() => page.locator(".sale-customer").textContent()).toContain("Achieng");
  for (const code of codes) await wedgeScan(page, code);
  await expect.poll(() => page.locator(".sale-line").count()).toBeGreaterThan(0);
  await page.getByRole("radio", { name: "On credit" }).click();
  await page.locator("button.sale-save").click();
  await page.waitForURL(/\/sales\/[0-9a-f-]{36}$/);
}

async function openCustomerFromTabs(page: Page) {
  await page.locator("[data-tab-bar]").getByRole("link", { name: "Customers" }).click();
  await page.getByRole("heading", { name: "Customers" }).waitFor();
  await page.getByRole("link", { name: /Achieng/ }).click();
  await page.getByRole("heading", { name: "Achieng" }).waitFor();
}

describe("customers, debts and statements", () => {
  it("two credit sales and a part payment show the same figures on the list, the customer page and the statement", async () => {
    const page = await seededPage();
    await page.goto(`${origin}/app`);
    await openCustomerFromTabs(page);
    await wholePageShot(page, "customers-phone-empty-account.png");

    // 3 bread at 65 = 195, then 2 sodas at 60 = 120: 315 on credit.
    await creditSale(page, ["7001001", "7001001", "7001001"]);
    await openCustomerFromTabs(page);
    await creditSale(page, ["6001001", "6001001"]);
    await openCustomerFromTabs(page);
    expect(await page.locator("[data-balance]").getAttribute("data-balance")).toBe("315");

    await page.getByRole("button", { name: "Receive payment" }).click();
    await page.getByRole("button", { name: "Full amount: KES 315" }).waitFor();
    await page.getByRole("button", { name: "Save" }).click();
    await expect.poll(() => page.getByRole("alert").first().textContent().catch(() => "")).toBe("Enter the amount");
    await page.getByLabel(/^Amount/).fill("100");
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("Payment received").waitFor();
    await expect.poll(() => page.locator("[data-balance]").getAttribute("data-balance")).toBe("215");
    expect(await page.locator(".tile").first().textContent()).toBe("Owes youKES 215");
    // The reminder, the statement buttons and the history (newest first).
    // The till gave each credit sale a due date; the reminder names the earliest still owed.
    expect(await page.locator(".reminder-text").textContent()).toMatch(/^Hello Achieng, this is a reminder that you owe Duka la Amani KES 215, due on \d+ \w{3} \d{4}\. Thank you\.$/);
    const history = await page.locator(".customer-history .row-title").allTextContents();
    expect(history).toEqual(["Payment", expect.stringMatching(/^Sale INV-/), expect.stringMatching(/^Sale INV-/)]);
    await wholePageShot(page, "customers-phone-customer.png");

    const payments = await readStore(page, "payments");
    expect(payments.map((p) => [p.customer_id, p.sale_id, p.amount, p.method])).toEqual([["c-achieng", null, 100, "cash"]]);

    // The list shows what is owed.
    await page.locator("[data-tab-bar]").getByRole("link", { name: "Customers" }).click();
    await expect.poll(() => page.locator(".row-link", { hasText: "Achieng" }).locator(".pill").textContent()).toBe("KES 215");
    await wholePageShot(page, "customers-phone-list.png");

    // The statement, from the customer page.
    await page.getByRole("link", { name: /Achieng/ }).click();
    await page.getByRole("link", { name: "View statement" }).click();
    // The customer page has a "Statement" heading of its own, so the statement page is known by
    // its address and its card: a busy machine can take a moment to leave the customer page.
    await page.waitForURL((url) => url.pathname.startsWith("/statement/"));
    await page.locator(".statement-card").waitFor();
    // The page's entrance transition ends before the picture is taken.
    await settled(page);
    const entries = await page.locator(".statement-entry").evaluateAll((els) =>
      els.map((e) => [e.querySelector(".statement-label")?.textContent, e.querySelector(".statement-amount")?.textContent, e.querySelector(".statement-balance")?.textContent]),
    );
    expect(entries).toEqual([
      [expect.stringMatching(/^Sale INV-/), "+KES 195", "Balance KES 195"],
      [expect.stringMatching(/^Sale INV-/), "+KES 120", "Balance KES 315"],
      ["Payment", "\u2212KES 100", "Balance KES 215"],
    ]);
    expect(await page.locator(".statement-closing").textContent()).toBe("Balance owed: KES 215");
    const send = await page.getByRole("link", { name: "Send statement" }).getAttribute("href");
    const message = decodeURIComponent(send!.split("?text=")[1]);
    expect(message.split("\n").slice(-2)).toEqual(["*Balance owed: KES 215*", "Questions? Call 0711 000 222"]);
    expect(send!.startsWith("https://wa.me/254712345678?text=")).toBe(true);
    await wholePageShot(page, "customers-phone-statement.png");

    // Clearing the e-mail removes it; the notes the form shows stay as typed.
    await page.getByRole("link", { name: "Back" }).click();
    await page.getByRole("button", { name: "Edit" }).click();
    const email = page.getByLabel(/^Email/);
    expect(await email.inputValue()).toBe("achieng@duka.ke");
    await email.fill("");
    await page.getByRole("button", { name: "Save" }).click();
    await expect.poll(async () => (await customerRow(page)).email).toBe("");
    expect(await customerRow(page)).toMatchObject({ name: "Achieng", notes: "Stall 4, Gikomba", credit_limit: null });

    // At the desk: the table with the customer open beside it, and the statement.
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(".desk-frame").waitFor();
    await page.locator("nav.desk-menu").getByRole("link", { name: "Customers" }).first().click();
    await page.locator("[data-table=customers]").waitFor();
    await page.locator("[data-table=customers]").getByText("Achieng").click();
    await page.locator(".record-panel").getByRole("heading", { name: "Achieng" }).waitFor();
    expect(await page.locator(".record-panel [data-balance]").getAttribute("data-balance")).toBe("215");
    await page.screenshot({ path: artifactPath("customers-desk-record.png") });
    await page.locator(".record-panel").getByRole("link", { name: "View statement" }).click();
    await page.locator(".desk-page .statement-card").waitFor();
    await settled(page);
    await page.screenshot({ path: artifactPath("customers-desk-statement.png") });
    await page.close();
  });

  it("adds a customer from the list, refuses an empty name, and finds them by phone digits", async () => {
    const page = await seededPage();
    await page.setViewportSize({ width: 390, height: 844 });
    await page.goto(`${origin}/app`);
    await page.locator("[data-tab-bar]").getByRole("link", { name: "Customers" }).click();
    await page.getByRole("button", { name: "Add customer" }).click();
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("Enter a name").waitFor();
    await page.getByLabel(/^Name/).fill("Baraka Otieno");
    await page.getByLabel(/^Phone number/).fill("+254 733 100 200");
    await page.screenshot({ path: artifactPath("customers-phone-form.png") });
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByRole("link", { name: /Baraka Otieno/ }).waitFor();
    expect(page.url()).not.toContain("add=true");
    await page.getByRole("searchbox", { name: "Search customers" }).fill("733-100");
    await expect.poll(() => page.locator(".customers-page .row-title").allTextContents()).toEqual(["Baraka Otieno"]);
    await page.close();
  });
});
