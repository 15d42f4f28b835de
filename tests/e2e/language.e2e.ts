import { afterAll, beforeAll, expect, it } from "vitest";
import fs from "node:fs";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import type { BrowserContext } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { within } from "../../scripts/lib/patience";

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

it("switches the language from the start screen and keeps it across a reload", async () => {
  const page = await context.newPage();
  await page.goto(`${base}/lib/i18n/testing/language.html`);

  await expect.poll(() => page.locator("h1").textContent(), { timeout: within(15_000) }).toBe("Choose your language");
  expect(await page.getAttribute("html", "lang")).toBeNull();
  const names = await page.getByRole("button").allTextContents();
  expect(names).toEqual(["English", "Kiswahili", "Français", "Português"]);

  await page.getByRole("button", { name: "Kiswahili" }).click();
  await expect.poll(() => page.getAttribute("html", "lang"), { timeout: within(15_000) }).toBe("sw");
  expect(await page.getByTestId("title").textContent()).toBe("Lugha");
  expect(await page.getByTestId("pending").textContent()).toBe("Mabadiliko 3 yanasubiri kutumwa");
  expect(await page.getByRole("button", { name: "Kiswahili" }).getAttribute("aria-pressed")).toBe("true");

  await page.getByRole("button", { name: "Français" }).click();
  await expect.poll(() => page.getAttribute("html", "lang"), { timeout: within(15_000) }).toBe("fr");
  expect(await page.getByTestId("title").textContent()).toBe("Langue");
  expect(await page.evaluate(() => localStorage.getItem("pembrix.language"))).toBe("fr");

  await page.reload();
  await expect.poll(() => page.getByTestId("title").textContent(), { timeout: within(15_000) }).toBe("Langue");
  expect(await page.getAttribute("html", "lang")).toBe("fr");
  await page.close();
});
