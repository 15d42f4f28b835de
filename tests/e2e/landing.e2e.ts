// The landing page in its four languages, in Chromium against the built interface: each has
// its own title, description, sharing entries and the links to its three sister pages, shows
// its downloads, and logs no error (manifest and service worker included). The web build's
// service worker keeps the interface, so after a first visit it opens with no network.
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { build } from "vite";
import type { Browser } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchBrowser } from "./lib/chromium";
import { repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { landingCopy } from "../../web/site/landing/copy";

const SITE = "https://tellimoro.com";
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let site: { url: string; close: () => Promise<void> };
let browser: Browser;
let backend: Backend;

beforeAll(async () => {
  const www = tempDir("landing-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  // Site pages load the remote configuration: a real backend answers it.
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  const saved = { ...process.env };
  Object.assign(process.env, { VITE_SUPABASE_URL: backend.url, VITE_SUPABASE_PUBLISHABLE_KEY: backend.anonKey });
  try {
    await build({ configFile: path.join(repoRoot, "web/vite.config.ts"), build: { outDir: www, emptyOutDir: true }, logLevel: "silent" });
  } finally {
    for (const key of ["VITE_SUPABASE_URL", "VITE_SUPABASE_PUBLISHABLE_KEY"]) {
      if (key in saved) process.env[key] = saved[key];
      else delete process.env[key];
    }
  }
  browser = await launchBrowser();
  cleanups.push(() => browser.close());
}, 180_000);

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

describe("landing page", () => {
  it.each([
    ["/", "en", "en_KE", "Download for Android"],
    ["/sw", "sw", "sw_KE", "Pakua kwa Android"],
    ["/fr", "fr", "fr_FR", "Télécharger pour Android"],
    ["/pt", "pt", "pt_PT", "Descarregar para Android"],
  ] as const)("%s has its head, hreflang links and downloads", async (pathname, language, locale, android) => {
    const page = await browser.newPage();
    const errors: string[] = [];
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(site.url + pathname);
    const copy = landingCopy[language].meta;
    await page.waitForFunction((t) => document.title === t, copy.title, { timeout: 15_000 });

    const head = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      description: document.querySelector('meta[name="description"]')?.getAttribute("content"),
      robots: document.querySelector('meta[name="robots"]')?.getAttribute("content"),
      locale: document.querySelector('meta[property="og:locale"]')?.getAttribute("content"),
      ogUrl: document.querySelector('meta[property="og:url"]')?.getAttribute("content"),
      canonical: [...document.querySelectorAll('link[rel="canonical"]')].map((l) => l.getAttribute("href")),
      alternates: [...document.querySelectorAll('link[rel="alternate"]')].map((l) => [l.getAttribute("hreflang"), l.getAttribute("href")]),
      jsonLd: [...document.querySelectorAll('script[type="application/ld+json"]')].map((s) => JSON.parse(s.textContent ?? "")["@type"]),
      manifest: document.querySelector('link[rel="manifest"]')?.getAttribute("href"),
    }));
    const own = pathname === "/" ? "/" : pathname;
    expect(head).toMatchObject({ lang: language, description: copy.description, robots: "index, follow", locale, ogUrl: SITE + own });
    expect(head.canonical).toEqual([SITE + own]);
    expect(head.alternates).toEqual([
      ["en", `${SITE}/`],
      ["sw", `${SITE}/sw`],
      ["fr", `${SITE}/fr`],
      ["pt", `${SITE}/pt`],
      ["x-default", `${SITE}/`],
    ]);
    expect(head.jsonLd).toEqual(["Organization", "WebSite", "SoftwareApplication"]);
    expect(head.manifest).toBe("/manifest.webmanifest");

    const download = page.locator(`#get-app a[download="Tellimoro.apk"]`);
    await expect.poll(() => download.textContent()).toContain(android);
    expect(await download.getAttribute("href")).toBe("/downloads/Tellimoro.apk");
    expect(await page.locator('#get-app a[download="Tellimoro-Setup.exe"]').count()).toBe(1);
    expect(await page.locator("#get-app").textContent()).toMatch(/\b8 M[Bo]|MB 8\b/);

    // Moving to a sister page leaves no head entry of this one behind.
    const sister = language === "en" ? "sw" : "en";
    await page.click(`footer a[hreflang="${sister}"]`);
    await page.waitForFunction((t) => document.title === t, landingCopy[sister].meta.title);
    expect(await page.locator('link[rel="canonical"]').count()).toBe(1);
    expect(errors).toEqual([]);
    await page.close();
  });
});

it("installs the web app's service worker, which opens the app and the landing pages offline after the first visit", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  // The web app registers its worker when it starts (the landing pages start nothing of it).
  await page.goto(`${site.url}/app`);
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller?.scriptURL ?? null), { timeout: 15_000 }).toBe(`${site.url}/sw.js`);
  // Every file of the build is kept, the lazily loaded pages' code included.
  const kept = await page.evaluate(async () => {
    const { version, files } = await (await fetch("/precache.json")).json();
    const cache = await caches.open(`tellimoro-${version}`);
    const missing: string[] = [];
    for (const f of files as string[]) if (!(await cache.match(f))) missing.push(f);
    return { count: (files as string[]).length, missing };
  });
  expect(kept.missing).toEqual([]);
  expect(kept.count).toBeGreaterThan(10);
  expect(await page.evaluate(async () => (await caches.match("/index.html"))?.status)).toBe(200);
  expect(errors).toEqual([]);

  // No network at all: the server is gone (the browser's own offline switch does not reach workers).
  await site.close();
  for (const [pathname, language] of [["/pt", "pt"], ["/", "en"]] as const) {
    await page.goto(site.url + pathname);
    await page.waitForFunction((t) => document.title === t, landingCopy[language].meta.title, { timeout: 15_000 });
    expect(await page.locator("#get-app").count()).toBe(1);
  }
  await page.goto(`${site.url}/app`);
  await page.waitForFunction(() => (document.getElementById("root")?.childElementCount ?? 0) > 0, undefined, { timeout: 15_000 });
  await context.close();
});
