// The camera scanner in Chromium against the built interface: the fake camera films a barcode,
// and the till, its product picker and the stock list find the product that carries it; the new
// product form's scan fills its barcode field from a film of each of the seven formats the shop's
// codes come in, read by ZXing's WebAssembly reader from the bundle's own file.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import type { BrowserContext, Page, Request } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { filmBarcode, type FilmedFormat } from "./lib/fake-camera";
import { tempDir } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { wedgeScan } from "./sale-shop";
import { ean13CheckDigit } from "../../web/printing/barcodes";
import { within } from "../../scripts/lib/patience";

const FIRST12 = "600100100001";
const CODE = FIRST12 + ean13CheckDigit(FIRST12);

let server: { url: string; close: () => Promise<void> };
let root: string;
let context: BrowserContext;
let userDataDir: string;
let origin: string;
const dir = tempDir("fake-camera");

const video = path.join(dir, "camera.y4m");
const requests: string[] = [];

beforeAll(async () => {
  filmBarcode("ean_13", CODE, video);
  root = await interfaceWithSeed("scan-seed");
  server = await serveBuiltInterface(root);
  origin = server.url;
  ({ context, userDataDir } = await launchChromium({
    viewport: { width: 390, height: 844 },
    args: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", `--use-file-for-fake-video-capture=${video}`],
  }));
  const page = await context.newPage();
  await page.goto(`${origin}/__seed/scan-seed.html?juice=${CODE}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.scanSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.close();
});

afterAll(async () => {
  await context?.close();
  await server?.close();
  for (const d of [userDataDir, dir, root]) if (d) fs.rmSync(d, { recursive: true, force: true });
});

/** A page of the shop, whose product "Juice" carries the filmed code. */
async function shopWithJuice(): Promise<Page> {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
  page.on("request", (r: Request) => requests.push(r.url()));
  return page;
}

const lines = (page: Page) => page.locator(".sale-line").evaluateAll((els) => els.map((e) => e.getAttribute("data-line")));

describe("camera scanning", () => {
  it("reads the filmed EAN-13 and adds its product to the sale", async () => {
    const page = await shopWithJuice();
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Scan barcode" }).first().click();
    await page.getByRole("dialog", { name: "Scan barcode" }).waitFor();
    await expect.poll(() => lines(page), { timeout: within(20_000) }).toEqual(["Juice"]);
    await expect.poll(() => page.getByRole("dialog", { name: "Scan barcode" }).count()).toBe(0);
    expect(await page.locator("button.sale-save").textContent()).toBe("Save sale · KES 90");
    await page.close();
  });

  it("adds the filmed product from the product picker's scan button", async () => {
    const page = await shopWithJuice();
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Add item" }).click();
    const picker = page.getByRole("dialog", { name: "Choose a product" });
    await picker.getByRole("button", { name: "Scan barcode" }).click();
    await expect.poll(() => lines(page), { timeout: within(20_000) }).toEqual(["Juice"]);
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
    await page.close();
  });

  it("opens the filmed product from the stock list's scan button", async () => {
    const page = await shopWithJuice();
    await page.goto(`${origin}/stock`);
    await page.getByRole("searchbox", { name: "Search products" }).waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Scan barcode" }).click();
    await page.waitForURL(/\/stock\/p-juice$/, { timeout: within(20_000) });
    await page.getByRole("heading", { name: "Juice" }).waitFor();
    await page.close();
  });

  it.each<[FilmedFormat, string]>([
    ["ean_13", CODE],
    ["ean_8", "96385074"],
    ["upc_a", "036000291452"],
    ["upc_e", "01234565"],
    ["code_39", "TELLI-39"],
    ["code_128", "Tellimoro-128"],
    ["qr_code", "TELLIMORO QR 42"],
  ])("fills a new product's barcode from a filmed %s", async (format, text) => {
    // The camera opens the file afresh each time it starts.
    filmBarcode(format, text, video);
    const page = await shopWithJuice();
    await page.goto(`${origin}/stock/new`);
    const field = page.getByRole("textbox", { name: "Barcode" });
    await field.waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Scan barcode" }).first().click();
    await expect.poll(() => field.inputValue(), { timeout: within(20_000) }).toBe(text);
    await page.close();
  });

  it("finds a UPC-A product saved in the other form, by camera and by scanner", async () => {
    // The camera reads UPC-A as 12 digits; Milk was saved with the 13-digit EAN form.
    filmBarcode("upc_a", "036000291452", video);
    const page = await shopWithJuice();
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: within(30_000) });
    await page.getByRole("button", { name: "Scan barcode" }).first().click();
    await expect.poll(() => lines(page), { timeout: within(20_000) }).toEqual(["Milk"]);
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
    // A scanner set to EAN-13 types Tea's code, saved as UPC-A, with a leading 0.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await wedgeScan(page, "0614141000036");
    await expect.poll(() => lines(page), { timeout: within(10_000) }).toEqual(["Milk", "Tea"]);
    expect(await page.getByText(/No product has the barcode/).count()).toBe(0);
    await page.close();
  });

  it("fetched the reader's WebAssembly file from the interface's own server and nothing from elsewhere", () => {
    const wasm = requests.filter((u) => u.endsWith(".wasm"));
    expect(wasm.length).toBeGreaterThan(0);
    for (const url of wasm) expect(new URL(url).origin).toBe(new URL(origin).origin);
    // Nothing went out to a host beyond this machine (the interface's backend is on loopback too).
    expect(requests.filter((u) => /^https?:/.test(u) && new URL(u).hostname !== "127.0.0.1")).toEqual([]);
  });
});
