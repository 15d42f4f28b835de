// The list import in Chromium against the built interface: an owner reaches it from the Stock
// page (phone) or the menu (desk), imports a CSV of 2,000 rows with the progress showing, and a
// second import of the same file finds every row already there and writes nothing. A picture
// renamed to .csv is named for what it is and leaves the list alone. A shop's whole list of 20,000
// lines goes into the box as it stands and every item of it reaches the check, also once a line
// is typed under it.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import ExcelJS from "exceljs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { openDeskGroups } from "./lib/seeded-shop";
import { within } from "../../scripts/lib/patience";

let server: { url: string; close: () => Promise<void> };
let root: string;
const contexts: { context: BrowserContext; userDataDir: string }[] = [];
const pageErrors: string[] = [];

const ROWS = 2000;
// Counts are shown grouped as money is.
const counted = (n: number) => n.toLocaleString("en-KE");
const csv = Buffer.from(
  ["Product,Price,Category", ...Array.from({ length: ROWS }, (_, i) => `Item ${String(i).padStart(4, "0")},${(i % 97) + 10},${i < 1000 ? "FOOD" : "Drinks"}`)].join("\r\n"),
);

beforeAll(async () => {
  root = await interfaceWithSeed("import-seed");
  server = await serveBuiltInterface(root);
});

afterAll(async () => {
  for (const c of contexts) {
    await c.context.close();
    fs.rmSync(c.userDataDir, { recursive: true, force: true });
  }
  await server?.close();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

async function shopAt(width: number, height: number, language = "en"): Promise<Page> {
  const c = await launchChromium({ viewport: { width, height } });
  contexts.push(c);
  const page = await c.context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  await page.goto(`${server.url}/__seed/import-seed.html`);
  await page.evaluate((l) => localStorage.setItem("pembrix.language", l), language);
  const seeded = await page.waitForFunction(() => window.importSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.goto(`${server.url}/app`);
  await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
  return page;
}

/** The phone through its Stock tab and the page's chip; the desk through its menu. */
async function openImport(page: Page): Promise<void> {
  if (await page.locator(".desk-frame").count()) {
    await openDeskGroups(page);
  } else {
    await page.locator('a[href="/stock"], a[href="/stock/"]').first().click();
    await page.waitForURL(/\/stock\/?$/);
  }
  await page.locator('a[href="/stock/import"]').first().click();
  await page.waitForURL(/\/stock\/import$/);
}

const counts = (page: Page) =>
  page.evaluate(
    () =>
      new Promise<{ products: number; outbox: number }>((resolve, reject) => {
        const open = indexedDB.open("pembrix");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(["products", "outbox"]);
          const products = tx.objectStore("products").count();
          const outbox = tx.objectStore("outbox").count();
          tx.oncomplete = () => {
            resolve({ products: products.result, outbox: outbox.result });
            open.result.close();
          };
        };
      }),
  );

async function chooseFile(page: Page, name: string, buffer: Buffer, mimeType = "text/csv") {
  await page.locator('input[type="file"]').setInputFiles({ name, mimeType, buffer });
}

describe("list import", () => {
  it("takes a whole shop's list of 20,000 lines into the box and checks every item of it", async () => {
    const big = 20_000;
    const page = await shopAt(390, 844);
    await openImport(page);
    const lines = ["Product,Price,Category", ...Array.from({ length: big }, (_, i) => `Item ${String(i).padStart(5, "0")},${(i % 97) + 10},FOOD`)];
    await chooseFile(page, "shop.csv", Buffer.from(lines.join("\r\n")));
    await expect.poll(async () => (await page.getByLabel("Your list").inputValue()).split("\n").length, { timeout: within(20_000) }).toBe(big + 1);
    expect(await page.getByLabel("Your list").inputValue()).toMatch(/Item 19999\t\S+\tFOOD$/);
    await page.screenshot({ path: artifactPath("import-390-big-file.png") });
    // A line typed at the end of the file's list keeps the file's limit (a typed list's is 500).
    await page.getByLabel("Your list").press("Control+End");
    await page.getByLabel("Your list").pressSequentially("\nExtra 10");
    await page.getByRole("button", { name: "Check the list" }).click();
    await expect.poll(() => page.getByText(`${counted(big)} items found`).count(), { timeout: within(20_000) }).toBe(1);
    expect(await page.getByRole("button", { name: `Add ${counted(big)}` }).count()).toBe(1);
    expect(pageErrors).toEqual([]);
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i imports 2,000 rows with progress, and a second import changes nothing", async (width, height) => {
    const page = await shopAt(width, height);
    await openImport(page);
    await page.screenshot({ path: artifactPath(`import-${width}-entry.png`) });

    await chooseFile(page, "prices.csv", csv);
    await expect.poll(() => page.getByLabel("Your list").inputValue()).toContain("Item 1999\t");
    await page.getByRole("button", { name: "Check the list" }).click();
    await expect.poll(() => page.getByText(`${counted(ROWS)} items found`).count(), { timeout: within(20_000) }).toBe(1);
    expect(await page.locator(".import-section").first().textContent()).toBe("Food");
    await page.screenshot({ path: artifactPath(`import-${width}-check.png`) });

    // Every progress text the page shows, kept as it appears.
    await page.evaluate(() => {
      const seen: string[] = ((window as unknown as { progressSeen: string[] }).progressSeen = []);
      new MutationObserver(() => {
        const text = document.querySelector(".import-progress [role=status]")?.textContent;
        if (text && seen.at(-1) !== text) seen.push(text);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await page.getByRole("button", { name: `Add ${counted(ROWS)}` }).click();
    await page.waitForURL(/\/stock\/?$/, { timeout: within(60_000) });
    const seen = await page.evaluate(() => (window as unknown as { progressSeen: string[] }).progressSeen);
    expect(seen.length).toBeGreaterThan(2);
    expect(seen).toContain(`Adding 250 of ${counted(ROWS)}…`);
    const after = await counts(page);
    expect(after.products).toBe(ROWS);

    await openImport(page);
    await chooseFile(page, "prices.csv", csv);
    await page.getByRole("button", { name: "Check the list" }).click();
    await expect.poll(() => page.getByText(`${counted(ROWS)} items found`).count(), { timeout: within(20_000) }).toBe(1);
    expect(await page.getByText("Already in your list").count()).toBe(40);
    expect(await page.getByRole("button", { name: "Add 0" }).isDisabled()).toBe(true);
    await page.screenshot({ path: artifactPath(`import-${width}-again.png`) });
    expect(await counts(page)).toEqual(after);

    await page.getByRole("button", { name: "Change the list" }).click();
    await chooseFile(page, "photo.csv", Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]));
    await expect.poll(() => page.getByRole("alert").textContent()).toBe(
      "“photo.csv” is not what its name says: it holds a picture. Nothing was read. Save it again as CSV or Excel (.xlsx), or paste the list here.",
    );
    await page.screenshot({ path: artifactPath(`import-${width}-mismatch.png`) });
    expect(await counts(page)).toEqual(after);
    expect(pageErrors).toEqual([]);
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i in French reads a typed list's spaced thousands and a spreadsheet's cells as a person reads them", async (width, height) => {
    const page = await shopAt(width, height, "fr");
    await openImport(page);
    const rows = () =>
      page.getByTestId("import-row").evaluateAll((els) => els.map((el) => [...el.querySelectorAll<HTMLInputElement>("input:not([type=checkbox])")].map((i) => i.value)));
    await page.getByLabel("Votre liste").fill("Téléviseur 12 500\nSucre 1kg 125,50\nFrigo 1\u202F250\u202F000");
    await page.getByRole("button", { name: "Vérifier la liste" }).click();
    await page.getByText("3 articles trouvés").waitFor();
    expect(await rows()).toEqual([
      ["Téléviseur", "12500"],
      ["Sucre 1kg", "125.5"],
      ["Frigo", "1250000"],
    ]);
    await page.screenshot({ path: artifactPath(`import-${width}-fr-typed.png`) });

    const book = new ExcelJS.Workbook();
    const sheet = book.addWorksheet("Prix");
    sheet.addRow(["Produit", "Prix", "Arrivé le"]);
    sheet.addRow(["Radio", { formula: "B5*4/3", result: 115.99999999999999 }, new Date(Date.UTC(2025, 2, 5))]);
    sheet.addRow(["Lampe", { formula: "B5/0", result: { error: "#DIV/0!" } }, { error: "#N/A" }]);
    await page.getByRole("button", { name: "Modifier la liste" }).click();
    await chooseFile(page, "prix.xlsx", Buffer.from(await book.xlsx.writeBuffer()), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    await expect.poll(() => page.getByLabel("Votre liste").inputValue()).toBe("Produit\tPrix\tArrivé le\nRadio\t116\t5 mars 2025\nLampe\t#DIV/0!\t#N/A");
    await page.getByRole("button", { name: "Vérifier la liste" }).click();
    await page.getByText("2 articles trouvés").waitFor();
    expect(await rows()).toEqual([
      ["Radio", "116"],
      ["Lampe", ""],
    ]);
    await page.screenshot({ path: artifactPath(`import-${width}-fr-sheet.png`) });
    expect(pageErrors).toEqual([]);
  });

  it.each([
    [390, 844],
    [1366, 768],
  ])("at %i x %i reaches the paper book from the menu, which asks for backup before reading", async (width, height) => {
    const page = await shopAt(width, height);
    if (await page.locator(".desk-frame").count()) {
      await openDeskGroups(page);
    } else {
      await page.locator('a[href="/more"], a[href="/more/"]').first().click();
    }
    await page.locator('a[href="/more/import"]').first().click();
    await page.waitForURL(/\/more\/import$/);
    await expect.poll(() => page.getByRole("alert").textContent(), { timeout: within(20_000) }).toBe(
      "Turn on backup (More > Backup and sync) to use this. Reading needs the server.",
    );
    await page.getByRole("radio", { name: "Products and prices" }).click();
    expect(await page.getByRole("radio", { name: "Products and prices" }).getAttribute("aria-checked")).toBe("true");
    await page.screenshot({ path: artifactPath(`import-${width}-paper-book.png`) });
    expect(pageErrors).toEqual([]);
  });
});
