// The camera scanner in Chromium against the built interface: the fake camera films a drawn
// EAN-13, and the till, its product picker and the stock list find the product that carries it.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { tempDir } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { barRuns, ean13CheckDigit, ean13Modules } from "../../web/printing/barcodes";

const W = 640;
const H = 480;

/** A still YUV 4:2:0 video of the code's bars, black on white, 4 pixels a module. */
function barcodeVideo(code: string, file: string): void {
  const luma = Buffer.alloc(W * H, 235);
  const unit = 4;
  const modules = ean13Modules(code);
  const left = Math.floor((W - modules.length * unit) / 2);
  for (const [start, length] of barRuns(modules))
    for (let y = 120; y < 360; y++) luma.fill(16, y * W + left + start * unit, y * W + left + (start + length) * unit);
  const chroma = Buffer.alloc((W / 2) * (H / 2), 128);
  const frame = Buffer.concat([Buffer.from("FRAME\n"), luma, chroma, chroma]);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`YUV4MPEG2 W${W} H${H} F10:1 Ip A1:1 C420jpeg\n`), frame, frame]));
}

const FIRST12 = "600100100001";
const CODE = FIRST12 + ean13CheckDigit(FIRST12);

let server: { url: string; close: () => Promise<void> };
let root: string;
let context: BrowserContext;
let userDataDir: string;
let origin: string;
const dir = tempDir("fake-camera");

beforeAll(async () => {
  const video = path.join(dir, "ean13.y4m");
  barcodeVideo(CODE, video);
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
  return page;
}

const lines = (page: Page) => page.locator(".sale-line").evaluateAll((els) => els.map((e) => e.getAttribute("data-line")));

describe("camera scanning", () => {
  it("reads the filmed EAN-13 and adds its product to the sale", async () => {
    const page = await shopWithJuice();
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: 30_000 });
    await page.getByRole("button", { name: "Scan barcode" }).first().click();
    await page.getByRole("dialog", { name: "Scan barcode" }).waitFor();
    await expect.poll(() => lines(page), { timeout: 20_000 }).toEqual(["Juice"]);
    await expect.poll(() => page.getByRole("dialog", { name: "Scan barcode" }).count()).toBe(0);
    expect(await page.locator("button.sale-save").textContent()).toBe("Save sale · KES 90");
    await page.close();
  });

  it("adds the filmed product from the product picker's scan button", async () => {
    const page = await shopWithJuice();
    await page.goto(`${origin}/sales/new`);
    await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: 30_000 });
    await page.getByRole("button", { name: "Add item" }).click();
    const picker = page.getByRole("dialog", { name: "Choose a product" });
    await picker.getByRole("button", { name: "Scan barcode" }).click();
    await expect.poll(() => lines(page), { timeout: 20_000 }).toEqual(["Juice"]);
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
    await page.close();
  });

  it("opens the filmed product from the stock list's scan button", async () => {
    const page = await shopWithJuice();
    await page.goto(`${origin}/stock`);
    await page.getByRole("searchbox", { name: "Search products" }).waitFor({ timeout: 30_000 });
    await page.getByRole("button", { name: "Scan barcode" }).click();
    await page.waitForURL(/\/stock\/p-juice$/, { timeout: 20_000 });
    await page.getByRole("heading", { name: "Juice" }).waitFor();
    await page.close();
  });
});
