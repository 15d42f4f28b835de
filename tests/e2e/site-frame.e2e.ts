// The public site's frame around a content page, in Chromium through its test page in the built interface
// (the content pages themselves come later): header, breadcrumbs, the article's parts, the
// try-free box, the footer's columns and the structured data, in English and Kiswahili.
import { afterAll, beforeAll, expect, it } from "vitest";
import { servedInterface, type ServedInterface } from "./lib/served-interface";
import type { Browser } from "playwright-core";
import { launchBrowser } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { within } from "../../scripts/lib/patience";

let server: ServedInterface;
let browser: Browser;
let base: string;

beforeAll(async () => {
  server = await servedInterface();
  base = server.url;
  browser = await launchBrowser();
}, within(120_000));

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

it.each([
  ["en", 390, 844],
  ["sw", 1366, 768],
] as const)("frames a %s content page at %d x %d", async (language, width, height) => {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`${base}/site/testing/frame.html${language === "sw" ? "?lang=sw" : ""}`);
  await page.locator(".site-article h1").waitFor({ timeout: within(60_000) });

  const nav = page.getByRole("navigation", { name: "Website" });
  expect(await nav.getByRole("link", { name: language === "sw" ? "Anza bure" : "Start free" }).getAttribute("href")).toBe("/app");
  expect(await nav.getByRole("link", { name: language === "sw" ? "Blogu" : "Blog" }).getAttribute("href")).toBe("/blog");
  // The guides link gives way on narrow screens.
  expect(await nav.getByRole("link", { name: language === "sw" ? "Miongozo" : "Guides" }).isVisible()).toBe(width >= 480);
  expect(await page.locator(".site-brand").getAttribute("href")).toBe(language === "sw" ? "/sw" : "/");

  const crumbs = page.getByRole("navigation", { name: "Breadcrumb" });
  expect(await crumbs.getByRole("link").count()).toBe(2);
  expect(await crumbs.locator('[aria-current="page"]').count()).toBe(1);
  expect(await page.locator(".site-article").textContent()).toContain(language === "sw" ? "Imesasishwa 5 Januari 2026" : "Updated 5 January 2026");
  expect(await page.getByRole("link", { name: language === "sw" ? "Read in English" : "Soma kwa Kiswahili" }).getAttribute("hreflang")).toBe(language === "sw" ? "en" : "sw");
  expect(await page.getByRole("heading", { name: language === "sw" ? "Maswali yanayoulizwa" : "Questions people ask" }).count()).toBe(1);
  expect(await page.locator(".site-try").getByRole("link", { name: language === "sw" ? "Pata programu" : "Get the app" }).getAttribute("href")).toBe(
    language === "sw" ? "/sw#get-app" : "/#get-app",
  );

  const footer = page.locator("footer");
  for (const title of ["Guides", "Miongozo (Kiswahili)", "For your business", "Compare", "Tellimoro"]) expect(await footer.getByRole("heading", { name: title, exact: true }).count(), title).toBe(1);
  for (const [name, href] of [["Home", "/"], ["Kiswahili", "/sw"], ["Help", "/help"], ["Open the app", "/app"], ["Privacy policy", "/privacy"], ["Delete your account", "/delete-account"], ["Send feedback", "/feedback"]])
    expect(await footer.getByRole("link", { name, exact: true }).getAttribute("href"), name).toBe(href);
  expect(await footer.textContent()).toContain("© 2026 Tellimoro. Made in Kenya for Kenyan businesses.");

  const types = await page.evaluate(() => [...document.querySelectorAll('script[type="application/ld+json"]')].map((s) => JSON.parse(s.textContent ?? "")["@type"]));
  expect(types).toEqual(["Organization", "BreadcrumbList", "Article", "FAQPage"]);

  await page.screenshot({ path: artifactPath(`site-frame-${language}-${width}.png`), fullPage: true });
  expect(errors).toEqual([]);
  await context.close();
});
