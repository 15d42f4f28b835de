// Kit pieces whose behaviour lives in the browser: the sheet's dragging on each width and the
// windowed list that grows as it nears the screen.
import { afterAll, beforeAll, expect, it } from "vitest";
import fs from "node:fs";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";

let server: ServedInterface;
let context: BrowserContext;
let userDataDir: string;
let base: string;

beforeAll(async () => {
  server = await servedInterface();
  base = server.url;
  ({ context, userDataDir } = await launchChromium());
});

afterAll(async () => {
  await context?.close();
  await server?.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

async function harness(width: number): Promise<Page> {
  const page = await context.newPage();
  await page.setViewportSize({ width, height: 800 });
  await page.goto(`${base}/ui/testing/kit.html`);
  await page.getByRole("button", { name: "Open sheet" }).waitFor();
  return page;
}

async function drag(page: Page, selector: string, dy: number): Promise<void> {
  const box = (await page.locator(selector).boundingBox())!;
  const x = box.x + box.width / 2;
  const y = box.y + Math.min(20, box.height / 2);
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(x, y + (dy * i) / 10);
  await page.mouse.up();
}

const dialog = (page: Page) => page.getByRole("dialog", { name: "Sheet title" });

it("keeps a wide sheet open when its body is dragged, closes it with Escape; a phone sheet drags closed", async () => {
  const wide = await harness(1024);
  await wide.getByRole("button", { name: "Open sheet" }).click();
  await dialog(wide).waitFor();
  expect(await wide.locator(".sheet-dialog").count()).toBe(1);
  // Measured mid-entrance on a busy machine, the drag could start outside the dialog.
  await dialog(wide).evaluate((el) => Promise.all(el.getAnimations({ subtree: true }).map((a) => a.finished)));
  await drag(wide, ".sheet-body", 400);
  await wide.waitForTimeout(600); // a drawer that took the drag would be gone by now
  expect(await dialog(wide).isVisible()).toBe(true);
  await wide.keyboard.press("Escape");
  await dialog(wide).waitFor({ state: "detached" });
  await wide.close();

  const phone = await harness(380);
  await phone.getByRole("button", { name: "Open sheet" }).click();
  await dialog(phone).waitFor();
  expect(await phone.locator(".sheet-drawer").count()).toBe(1);
  // The drawer takes drags once it has slid in.
  await dialog(phone).evaluate((el) => Promise.all(el.getAnimations({ subtree: true }).map((a) => a.finished)));
  await drag(phone, ".sheet-body", 500);
  await dialog(phone).waitFor({ state: "detached" });
  await phone.close();
});

it("shows 40 of 95 rows, more as the end nears the screen, and 40 again after typing a search", async () => {
  const page = await harness(380);
  const count = () => page.locator("[data-testid=rows] li").count();
  expect(await count()).toBe(40);
  await page.mouse.wheel(0, 1800);
  await expect.poll(count).toBe(80);
  await page.mouse.wheel(0, 3000);
  await expect.poll(count).toBe(95);
  expect(await page.getByRole("button", { name: "Show more" }).count()).toBe(0);
  await page.getByRole("searchbox", { name: "Search items" }).fill("item");
  await expect.poll(count).toBe(40);
  await page.close();
});
