// The landing page in its four languages, in Chromium against the built interface: each comes
// drawn in its own file with its title, description, sharing entries and the links to its three
// sister pages, hydrates without a mismatch, shows its downloads and demonstrations, and logs no
// error (manifest and service worker included). The web build's service worker keeps the
// interface, so after a first visit it opens with no network.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchBrowser } from "./lib/chromium";
import { artifactPath, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { landingCopy } from "../../web/site/landing/copy";
import { within } from "../../scripts/lib/patience";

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
  await interfaceForBackend(www, backend);
  browser = await launchBrowser();
  cleanups.push(() => browser.close());
}, within(180_000));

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
    // The file itself holds the page: its head and its text, before any script has run.
    const raw = await (await fetch(site.url + pathname)).text();
    expect(raw).toContain(`<title data-root-content="Tellimoro">${landingCopy[language].meta.title.replace(/&/g, "&amp;")}</title>`);
    expect(raw).toContain(`<link rel="canonical" href="${SITE}${pathname}" data-site-head />`);
    expect(raw).toContain(landingCopy[language].faq.items[0].q.replace(/'/g, "&#x27;"));

    const page = await browser.newPage();
    const errors: string[] = [];
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(site.url + pathname);
    const copy = landingCopy[language].meta;
    await page.waitForFunction((t) => document.title === t, copy.title, { timeout: within(15_000) });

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
    expect(head.jsonLd).toEqual(["Organization", "WebSite", "SoftwareApplication", "FAQPage"]);
    expect(head.manifest).toBe("/manifest.webmanifest");

    const download = page.locator(`#get-app a[download="Tellimoro.apk"]`);
    await expect.poll(() => download.textContent()).toContain(android);
    expect(await download.getAttribute("href")).toBe("/downloads/Tellimoro.apk");
    expect(await page.locator('#get-app a[download="Tellimoro-Setup.exe"]').count()).toBe(1);
    expect(await page.locator("#get-app").textContent()).toMatch(/\b8 M[Bo]|MB 8\b/);

    // Hydrated: the counter answers (in French the sample shop is the page's own).
    await page.locator(".lp[data-running]").waitFor();
    await page.getByRole("button", { name: landingCopy[language].counter.short.retail, exact: true }).click();
    if (language === "fr") expect(await page.locator(".lp-counter .lp-phone-top").textContent()).toContain("BABoutique Awa");
    if (language === "fr") expect(await page.locator(".lp-counter .lp-phone-card").textContent()).toContain("XOF 92,000");
    await page.getByRole("button", { name: landingCopy[language].counter.short.salon, exact: true }).click();
    await expect.poll(() => page.locator(".lp-counter .lp-phone-top").textContent()).toContain("Glow Beauty Salon");

    // Moving to a sister page leaves no head entry of this one behind.
    const sister = language === "en" ? "sw" : "en";
    await page.click(`footer a[hreflang="${sister}"]`);
    await page.waitForFunction((t) => document.title === t, landingCopy[sister].meta.title);
    expect(await page.locator('link[rel="canonical"]').count()).toBe(1);
    expect(errors).toEqual([]);
    await page.close();
  });
});

describe("landing page on a phone", () => {
  it.each(["/", "/sw", "/fr", "/pt"])("%s fits a 390 px phone without scrolling sideways", async (pathname) => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    await page.goto(site.url + pathname);
    await page.locator(".lp[data-running]").waitFor();
    await page.locator("#offline").scrollIntoViewIfNeeded();
    await page.screenshot({ path: artifactPath(`landing-390-offline-${pathname.slice(1) || "en"}.png`) });
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(390);
    // Every payment taken, the demonstration's widest state: its reset button.
    for (let left = 3; left > 0; left--) {
      await page.locator(".lp-network .lp-mini").first().click();
      await expect.poll(() => page.locator(".lp-network .lp-mini").count()).toBe(left - 1);
    }
    await page.locator(".lp-reset").waitFor();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(390);
    await context.close();
  });
});

describe("the counter demonstration's phone", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ] as const)("at %d x %d shows each tab's whole name for every kind of business, in every language", async (width, height) => {
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    const cut: string[] = [];
    for (const pathname of ["/", "/sw", "/fr", "/pt"]) {
      await page.goto(site.url + pathname);
      await page.locator(".lp[data-running]").waitFor();
      const chips = page.locator(".lp-counter .lp-chip");
      for (let i = 0; i < (await chips.count()); i++) {
        await chips.nth(i).click();
        const tabs = await page.locator(".lp-phone-tab").evaluateAll((els) => els.filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent));
        for (const tab of tabs) cut.push(`${pathname} ${await chips.nth(i).textContent()}: ${tab}`);
      }
      await chips.first().click();
      await page.locator(".lp-phone").first().screenshot({ path: artifactPath(`landing-${width}-counter-${pathname.slice(1) || "en"}.png`) });
    }
    expect(cut).toEqual([]);
    await context.close();
  });
});

describe("landing page on a phone and a desk", () => {
  it.each([
    [390, 844],
    [1366, 768],
  ] as const)("at %d x %d: the sections, the network demonstration and the start bar", async (width, height) => {
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    const errors: string[] = [];
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(`${site.url}/`);
    await page.locator(".lp[data-running]").waitFor();
    await page.screenshot({ path: artifactPath(`landing-${width}-top.png`) });
    const copy = landingCopy.en;
    for (const id of ["how", "features", "business", "offline", "get-app", "faq"]) expect(await page.locator(`#${id}`).count(), id).toBe(1);

    // Features: folded on the phone, one open at a time; all open on the desk.
    const groups = page.locator(".lp-feature-items");
    if (width < 760) {
      expect(await groups.nth(1).isVisible()).toBe(false);
      await page.getByRole("button", { name: copy.features.groups[1].name }).click();
      expect(await groups.nth(1).isVisible()).toBe(true);
      expect(await groups.nth(0).isVisible()).toBe(false);
      await page.getByRole("button", { name: copy.features.groups[1].name }).click();
      expect(await groups.nth(1).isVisible()).toBe(false);
    } else {
      for (let i = 0; i < 8; i++) expect(await groups.nth(i).isVisible()).toBe(true);
      expect(await page.locator(".lp-feature-toggle").first().isVisible()).toBe(false);
    }
    await page.locator("#features").scrollIntoViewIfNeeded();
    await page.screenshot({ path: artifactPath(`landing-${width}-features.png`) });

    // The network demonstration: two payments with the network off wait, then go.
    await page.locator("#offline").scrollIntoViewIfNeeded();
    const net = page.locator(".lp-network");
    const status = net.locator('[role="status"]');
    await net.getByRole("switch").click();
    await net.getByRole("button", { name: "Receive payment" }).first().click();
    await net.getByRole("button", { name: "Receive payment" }).first().click();
    expect(await status.textContent()).toBe(copy.demo.savedOnPhone);
    expect(await net.locator('[data-testid="demo-owed"]').textContent()).toBe("KES 2,300");
    await page.screenshot({ path: artifactPath(`landing-${width}-offline.png`) });
    await net.getByRole("switch").click();
    expect(await status.textContent()).toBe(copy.demo.sending);
    await expect.poll(() => status.textContent(), { timeout: within(5_000) }).toBe("Everything is backed up");
    await net.getByRole("button", { name: "Receive payment" }).click();
    await net.getByRole("button", { name: `${copy.demo.allPaid}. ${copy.demo.reset}` }).click();
    expect(await net.getByRole("button", { name: "Receive payment" }).count()).toBe(3);

    // The phone's start bar comes in once the page has scrolled past the hero.
    const bar = page.locator(".lp-bottom-bar");
    await page.evaluate(() => window.scrollTo(0, 0));
    await expect.poll(() => bar.getAttribute("aria-hidden")).toBe("true");
    await page.evaluate(() => window.scrollTo(0, 2000));
    if (width < 1024) await expect.poll(() => bar.getAttribute("aria-hidden")).toBe("false");
    else expect(await bar.isVisible()).toBe(false);

    await page.locator("#faq").scrollIntoViewIfNeeded();
    await page.locator("#faq summary").first().click();
    await page.screenshot({ path: artifactPath(`landing-${width}-faq.png`) });
    await page.locator("footer").scrollIntoViewIfNeeded();
    await page.screenshot({ path: artifactPath(`landing-${width}-footer.png`) });
    expect(errors).toEqual([]);
    await context.close();
  });

  it("serves the drawn file for other paths as the bare shell, and the old-engine page without script", async () => {
    const page = await browser.newPage();
    await page.goto(`${site.url}/app`);
    await page.waitForFunction(() => (document.getElementById("root")?.childElementCount ?? 0) > 0, undefined, { timeout: within(15_000) });
    expect(await page.locator(".lp").count()).toBe(0);
    expect(await page.locator('link[rel="canonical"], link[rel="alternate"]').count()).toBe(0);
    await page.close();

    const raw = await (await fetch(`${site.url}/unsupported.html`)).text();
    expect(raw).not.toMatch(/<script/i);
    expect(raw).toContain("Tellimoro · Android System WebView 111+");
    expect(raw).toContain('lang="sw"');
    expect(raw).toContain("id=com.google.android.webview");
    expect(raw).toContain("id=com.android.chrome");
  });
});

// Last: it shuts the server down.
it("installs the web app's service worker, which opens the app and the landing pages offline after the first visit", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  // The web app registers its worker when it starts (the landing pages start nothing of it).
  await page.goto(`${site.url}/app`);
  // The worker takes control once it has kept every file of the build: long on a busy machine.
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller?.scriptURL ?? null), { timeout: within(60_000) }).toBe(`${site.url}/sw.js`);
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
    await page.waitForFunction((t) => document.title === t, landingCopy[language].meta.title, { timeout: within(15_000) });
    expect(await page.locator("#get-app").count()).toBe(1);
  }
  await page.goto(`${site.url}/app`);
  await page.waitForFunction(() => (document.getElementById("root")?.childElementCount ?? 0) > 0, undefined, { timeout: within(15_000) });
  await context.close();
});
