// The site's content pages in Chromium against the built interface and the local backend: each
// page's head, the free receipt maker from typed lines to a shared picture, a download and the
// printed paper, and the new-password page completing a recovery with a token from the
// backend's recovery mail.
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { testClient } from "../../backend/testing/client";
import { launchBrowser } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { previewBuiltInterface, serveBuiltInterface } from "./lib/static-server";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";
import { hydrated } from "./lib/hydrated";

const SITE = "https://tellimoro.com";
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let site: { url: string; close: () => Promise<void> };
let www: string;
let browser: Browser;
let backend: Backend;

beforeAll(async () => {
  www = tempDir("site-content-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  const saved = { ...process.env };
  Object.assign(process.env, { VITE_SUPABASE_URL: backend.url, VITE_SUPABASE_PUBLISHABLE_KEY: backend.anonKey });
  try {
    await interfaceForBackend(www, backend);
  } finally {
    for (const key of ["VITE_SUPABASE_URL", "VITE_SUPABASE_PUBLISHABLE_KEY"]) {
      if (key in saved) process.env[key] = saved[key];
      else delete process.env[key];
    }
  }
  browser = await launchBrowser();
  cleanups.push(() => browser.close());
}, within(300_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

function watchErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  return errors;
}

const readHead = (page: Page) =>
  page.evaluate(() => ({
    title: document.title,
    lang: document.documentElement.lang,
    description: document.querySelector('meta[name="description"]')?.getAttribute("content"),
    robots: document.querySelector('meta[name="robots"]')?.getAttribute("content") ?? null,
    ogType: document.querySelector('meta[property="og:type"]')?.getAttribute("content"),
    modified: document.querySelector('meta[property="article:modified_time"]')?.getAttribute("content") ?? null,
    canonical: [...document.querySelectorAll('link[rel="canonical"]')].map((l) => l.getAttribute("href")),
    alternates: [...document.querySelectorAll('link[rel="alternate"][hreflang]')].map((l) => [l.getAttribute("hreflang"), l.getAttribute("href")]),
    jsonLd: [...document.querySelectorAll('script[type="application/ld+json"]')].map((s) => JSON.parse(s.textContent ?? "")["@type"]),
    h1: document.querySelector("h1")?.textContent ?? null,
  }));

describe("every content page has its head", () => {
  type Case = [path: string, title: string, h1: string, extra: { type?: string; modified?: string; lang?: string; alternate?: [string, string][]; jsonLd: string[] }];
  const cases: Case[] = [
    ["/guides", "Guides for small businesses in Kenya | Tellimoro", "Guides for small businesses in Kenya", { alternate: [["en", "/guides"], ["sw", "/miongozo"]], jsonLd: ["BreadcrumbList"] }],
    ["/guides/pos-for-duka", "POS for a duka: a phone till for small shops in Kenya | Tellimoro", "POS for a duka: a till on the phone you already have", { type: "article", modified: "2026-11-23", jsonLd: ["BreadcrumbList", "Article", "FAQPage"] }],
    ["/guides/deni-tracking-app", "Deni tracking app: record and collect customer debts | Tellimoro", "Deni tracking app: know who owes you and collect it", { type: "article", modified: "2026-11-23", alternate: [["en", "/guides/deni-tracking-app"], ["sw", "/miongozo/kurekodi-deni-la-wateja"]], jsonLd: ["BreadcrumbList", "Article", "FAQPage"] }],
    ["/miongozo", "Miongozo kwa biashara ndogo Kenya | Tellimoro", "Miongozo kwa biashara ndogo Kenya", { lang: "sw", alternate: [["sw", "/miongozo"], ["en", "/guides"]], jsonLd: ["BreadcrumbList"] }],
    ["/miongozo/kurekodi-deni-la-wateja", "Kurekodi deni la wateja kwenye simu | Tellimoro", "Kurekodi deni la wateja: jua nani anadaiwa na ulipwe", { lang: "sw", type: "article", modified: "2026-11-30", alternate: [["sw", "/miongozo/kurekodi-deni-la-wateja"], ["en", "/guides/deni-tracking-app"]], jsonLd: ["BreadcrumbList", "Article", "FAQPage"] }],
    ["/for", "Tellimoro for every kind of business in Kenya", "Tellimoro for every kind of business", { jsonLd: ["BreadcrumbList"] }],
    ["/for/salon", "App for Salons, barbers and beauty parlours in Kenya | Tellimoro", "Tellimoro for salons, barbers and beauty parlours", { type: "website", modified: "2026-11-23", jsonLd: ["BreadcrumbList", "Article", "FAQPage"] }],
    ["/compare", "Compare Tellimoro with a daftari, Excel and big CRMs", "Compare your options", { jsonLd: ["BreadcrumbList"] }],
    ["/compare/tellimoro-vs-excel", "Tellimoro vs Excel for small business records | Tellimoro", "Tellimoro vs Excel for Kenyan small businesses: an app or a spreadsheet", { type: "article", modified: "2026-11-23", jsonLd: ["BreadcrumbList", "Article", "FAQPage"] }],
    ["/tools", "Free business tools for Kenya: receipt and invoice maker | Tellimoro", "Free tools for small businesses in Kenya", { jsonLd: ["BreadcrumbList"] }],
    ["/tools/invoice-maker", "Free invoice maker for Kenya: PDF or WhatsApp | Tellimoro", "Free invoice maker", { modified: "2026-11-24", jsonLd: ["BreadcrumbList", "WebApplication", "FAQPage"] }],
    ["/privacy", "Privacy policy | Tellimoro", "Privacy policy", { jsonLd: ["BreadcrumbList"] }],
    ["/delete-account", "Delete your account | Tellimoro", "Delete your account", { jsonLd: ["BreadcrumbList"] }],
    ["/feedback", "Send feedback | Tellimoro", "Send feedback", { jsonLd: ["BreadcrumbList"] }],
  ];

  it("site pages: title, description, robots, canonical, language, alternates and structured data", async () => {
    const page = await browser.newPage();
    const errors = watchErrors(page);
    for (const [pathname, title, h1, extra] of cases) {
      await page.goto(site.url + pathname);
      // The route table gives an index its title before the page is drawn: wait for the page too.
      await page
        .waitForFunction(([t, h]) => document.title === t && document.querySelector("h1")?.textContent === h, [title, h1], { timeout: within(20_000) })
        .catch(() => {});
      const head = await readHead(page);
      expect(head, pathname).toMatchObject({ title, h1, robots: "index, follow, max-image-preview:large, max-snippet:-1", lang: extra.lang ?? "en", ogType: extra.type ?? "website", modified: extra.modified ?? null });
      expect(head.description?.length, pathname).toBeGreaterThan(40);
      expect(head.canonical, pathname).toEqual([SITE + pathname]);
      expect(head.alternates, pathname).toEqual((extra.alternate ?? []).map(([l, p]) => [l, SITE + p]));
      expect(head.jsonLd, pathname).toEqual(["Organization", ...extra.jsonLd]);
    }
    // Unknown slugs end on the not-found page, kept out of search engines.
    for (const pathname of ["/guides/unknown", "/for/custom", "/tools/unknown", "/help/unknown", "/help/sw/unknown", "/miongozo/unknown"]) {
      await page.goto(site.url + pathname);
      await page.locator('[data-page="not-found"]').waitFor({ timeout: within(20_000) });
      await page.waitForFunction(() => document.title === "Page not found · Tellimoro", null, { timeout: within(20_000) });
      expect((await readHead(page)).robots, pathname).toBe("noindex, nofollow");
      expect((await readHead(page)).canonical, pathname).toEqual([]);
    }
    // The password page has the app's head: its title, and no entry for search engines.
    await page.goto(`${site.url}/reset`);
    await page.waitForFunction(() => document.title === "Choose a new password · Tellimoro", null, { timeout: within(20_000) });
    expect((await readHead(page)).canonical).toEqual([]);
    expect(errors).toEqual([]);
    await page.close();
  });

  it("serves each kind of page with its own head and text to a reader that runs no script", async () => {
    const served: [path: string, title: string, h1: string, text: RegExp, alternate: [string, string][], jsonLd: string[]][] = [
      ["/guides/pos-for-duka", "POS for a duka: a phone till for small shops in Kenya | Tellimoro", "POS for a duka: a till on the phone you already have", /Questions people ask/, [], ["BreadcrumbList", "Article", "FAQPage"]],
      ["/help/sw/make-a-sale", "Fanya mauzo | Msaada Tellimoro", "Fanya mauzo", /Hatua/, [["en", "/help/make-a-sale"], ["sw", "/help/sw/make-a-sale"], ["x-default", "/help/make-a-sale"]], ["BreadcrumbList", "HowTo"]],
      ["/tools/invoice-maker", "Free invoice maker for Kenya: PDF or WhatsApp | Tellimoro", "Free invoice maker", /How to make an invoice online/, [], ["BreadcrumbList", "WebApplication", "FAQPage"]],
      ["/for/salon", "App for Salons, barbers and beauty parlours in Kenya | Tellimoro", "Tellimoro for salons, barbers and beauty parlours", /What salons, barbers and beauty parlours need from a business app/, [], ["BreadcrumbList", "Article", "FAQPage"]],
      ["/compare/tellimoro-vs-excel", "Tellimoro vs Excel for small business records | Tellimoro", "Tellimoro vs Excel for Kenyan small businesses: an app or a spreadsheet", /Questions people ask/, [], ["BreadcrumbList", "Article", "FAQPage"]],
      ["/blog", "Tellimoro blog: records, deni, stock and eTIMS for Kenyan businesses", "Blog", /Practical answers for running a small business in Kenya/, [], ["BreadcrumbList", "Blog"]],
      ["/feedback", "Send feedback | Tellimoro", "Send feedback", /What is it about\?/, [], ["BreadcrumbList"]],
    ];
    const context = await browser.newContext({ javaScriptEnabled: false });
    const page = await context.newPage();
    for (const [pathname, title, h1, text, alternate, jsonLd] of served) {
      await page.goto(site.url + pathname);
      const head = await readHead(page);
      expect(head, pathname).toMatchObject({ title, h1, lang: pathname.startsWith("/help/sw") ? "sw" : "en" });
      expect(head.description?.length, pathname).toBeGreaterThan(40);
      expect(head.canonical, pathname).toEqual([SITE + pathname]);
      expect(head.alternates, pathname).toEqual(alternate.map(([l, p]) => [l, SITE + p]));
      expect(head.jsonLd, pathname).toEqual(["Organization", ...jsonLd]);
      expect(await page.locator("#root").textContent(), pathname).toMatch(text);
    }
    await context.close();
  });

  it("answers every path without a file of its own with the neutral shell, here and in vite preview, to a reader that runs no script", async () => {
    // The shop, the plain public pages, unknown slugs and unknown paths are kept out of search
    // engines; a blog post (drawn by the hosted site, not by this build) is not.
    const kept = ["/app", "/customers/c1", "/r/abcdefghij0123456789", "/join/ABC123", "/reset", "/rep", "/partners", "/admin", "/guides/unknown", "/help/unknown", "/help/sw/unknown", "/no/such/page"];
    const posts = ["/blog/how-to-track-deni"];
    const preview = await previewBuiltInterface(www);
    const context = await browser.newContext({ javaScriptEnabled: false });
    const page = await context.newPage();
    try {
      for (const origin of [site.url, preview.url]) {
        for (const pathname of [...kept, ...posts]) {
          const at = `${origin === site.url ? "server" : "preview"} ${pathname}`;
          const answer = await page.goto(origin + pathname);
          expect(answer?.status(), at).toBe(200);
          const head = await readHead(page);
          expect({ ...head, description: undefined }, at).toEqual({
            title: "Tellimoro",
            lang: "en",
            description: undefined,
            robots: posts.includes(pathname) ? null : "noindex, nofollow",
            ogType: "website",
            modified: null,
            canonical: [],
            alternates: [],
            jsonLd: [],
            h1: null,
          });
          expect(await page.evaluate(() => [document.documentElement.hasAttribute("data-shell"), document.getElementById("root")?.innerHTML]), at).toEqual([true, ""]);
        }
        // The drawn pages stay their own.
        await page.goto(`${origin}/`);
        expect((await readHead(page)).canonical, `${origin} /`).toEqual([`${SITE}/`]);
      }
    } finally {
      await context.close();
      await preview.close();
    }
  });

  it("fetches none of the sheets a drawn page carries written into it once its code has taken over", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    for (const pathname of ["/", "/sw", "/guides/pos-for-duka", "/tools/receipt-maker", "/help/make-a-sale"]) {
      const page = await context.newPage();
      const sheets: string[] = [];
      page.on("request", (r) => r.url().endsWith(".css") && sheets.push(new URL(r.url()).pathname));
      await page.goto(site.url + pathname);
      // The route's own code, whose preloading would fetch the page's sheets, has run.
      await page.waitForFunction(() => performance.getEntriesByType("resource").some((e) => /\/assets\/(?!index-)[^/]+\.js$/.test(e.name)), undefined, { timeout: within(20_000) });
      await page.waitForLoadState("networkidle");
      const written = await page.evaluate(() => [...document.querySelectorAll("style[data-href]")].map((s) => s.getAttribute("data-href")!));
      expect(written.length, pathname).toBeGreaterThan(1);
      const linked = await page.evaluate(() => [...document.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]:not([disabled])')].map((l) => new URL(l.href).pathname));
      expect({ pathname, fetched: sheets.filter((s) => written.includes(s)), linked: linked.filter((s) => written.includes(s)) }).toEqual({ pathname, fetched: [], linked: [] });
      await page.close();
    }
    await context.close();
  });

  it("draws a help page from its own file and goes on to another without a fault", async () => {
    const page = await browser.newPage();
    const errors = watchErrors(page);
    await page.goto(`${site.url}/help/make-a-sale`);
    await page.locator("html:not([data-shell]) #root h1").waitFor();
    // Drawn by the build and taken over by the code: the drawing stays, and its links work.
    await page.waitForFunction(() => document.title === "Make a sale | Help Tellimoro");
    await page.locator("[data-help-other]").click();
    await page.getByRole("heading", { level: 1, name: "Fanya mauzo" }).waitFor({ timeout: within(20_000) });
    expect(errors).toEqual([]);
    await page.close();
  });

  it.each([
    [390, 844],
    [1366, 768],
  ] as const)("at %d x %d a visitor goes from the guides to a guide, an industry page and the tools", async (width, height) => {
    const page = await browser.newPage({ viewport: { width, height } });
    const errors = watchErrors(page);
    await page.goto(`${site.url}/guides`);
    await page.getByRole("heading", { name: "Free tools" }).waitFor({ timeout: within(20_000) });
    // A picture hides the caret with a style on every field: taken before the drawn page's
    // code has taken over, that style is a difference the code finds on hydrating.
    await hydrated(page);
    await page.screenshot({ path: artifactPath(`site-guides-${width}.png`), fullPage: true });
    await page.getByRole("link", { name: /^Deni tracking app/ }).first().click();
    await page.getByRole("heading", { level: 1, name: /Deni tracking app/ }).waitFor();
    await page.getByRole("link", { name: "Soma kwa Kiswahili" }).click();
    await page.getByRole("heading", { level: 1, name: /Kurekodi deni/ }).waitFor();
    expect(await page.getByRole("navigation", { name: "Breadcrumb" }).textContent()).toBe("Mwanzo/Miongozo/Kurekodi deni la wateja");
    await page.screenshot({ path: artifactPath(`site-mwongozo-${width}.png`), fullPage: true });
    await page.goto(`${site.url}/for`);
    await page.getByRole("link", { name: /^Tellimoro for chemists and agrovets/ }).click();
    await page.getByRole("heading", { name: "What chemists and agrovets need from a business app" }).waitFor();
    expect(await page.getByRole("navigation", { name: "Breadcrumb" }).textContent()).toBe("Home/For your business/Chemists and agrovets");
    await page.goto(`${site.url}/compare/tellimoro-vs-daftari`);
    await page.locator(".site-table table").waitFor();
    expect(await page.getByRole("navigation", { name: "Breadcrumb" }).textContent()).toBe("Home/Compare/Tellimoro vs a daftari");
    await hydrated(page);
    await page.screenshot({ path: artifactPath(`site-compare-${width}.png`), fullPage: true });
    for (const p of ["privacy", "feedback"]) {
      await page.goto(`${site.url}/${p}`);
      await page.locator(".site-article h1").waitFor();
      await hydrated(page);
      await page.screenshot({ path: artifactPath(`site-${p}-${width}.png`), fullPage: true });
    }
    expect(errors).toEqual([]);
    await page.close();
  });
});

async function typeReceipt(page: Page): Promise<void> {
  // Its buttons add an item and choose the method: only once the page's code runs.
  await hydrated(page);
  await page.getByLabel("Business name").fill("Mama Pendo Shop");
  await page.getByLabel("Phone number").fill("0712 345678");
  await page.getByLabel("Phone number").blur();
  await page.getByLabel("Item 1", { exact: true }).fill("Sugar 2kg");
  await page.getByLabel("Price each (KES)").fill("250");
  await page.getByRole("button", { name: "Add another item" }).click();
  await page.getByLabel("Item 2", { exact: true }).fill("Bread");
  await page.getByLabel("How many").nth(1).fill("2");
  await page.getByLabel("Price each (KES)").nth(1).fill("65");
  await page.getByRole("radio", { name: "M-Pesa" }).click();
  await page.getByLabel("M-Pesa code (optional)").fill("sfk12abc3d");
}

describe("free receipt maker", () => {
  it("makes a receipt from typed lines, shares it as a picture, sends it on WhatsApp and prints only the paper (phone)", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    // The phone's share sheet: what it is handed is kept for the test to read.
    await context.addInitScript(() => {
      const w = window as unknown as { shared: { name: string; type: string; size: number; title: string }[]; printed: number };
      w.shared = [];
      w.printed = 0;
      Object.assign(navigator, {
        canShare: (d: { files?: File[] }) => Boolean(d.files?.length),
        share: async (d: { files: File[]; title: string }) => {
          w.shared.push(...d.files.map((f) => ({ name: f.name, type: f.type, size: f.size, title: d.title })));
        },
      });
      window.print = () => {
        w.printed += 1;
      };
    });
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(`${site.url}/tools`);
    await page.locator('.site-cards a[href="/tools/receipt-maker"]').click();
    await page.getByLabel("Business name").waitFor({ timeout: within(20_000) });
    await expect.poll(() => page.locator(".doc-status").textContent()).toBe("Enter your business name and add an item with a price to finish the receipt.");
    expect(await page.getByRole("button", { name: "Save as a picture" }).isDisabled()).toBe(true);
    expect(await page.getByLabel("Number", { exact: true }).inputValue()).toBe("R-001");

    await typeReceipt(page);
    const paper = page.getByTestId("doc-paper");
    await expect.poll(() => paper.innerText()).toContain("Bread");
    const text = await paper.innerText();
    for (const part of ["Mama Pendo Shop", "Receipt R-001", "Sugar 2kg", "1 × 250", "2 × 65", "130", "KES 380", "Paid (M-Pesa)", "M-Pesa code: SFK12ABC3D", "Tellimoro · tellimoro.com"]) expect(text, part).toContain(part);
    expect(text).not.toContain("Still owed");
    expect(await page.locator(".doc-status").count()).toBe(0);

    await page.getByRole("button", { name: "Save as a picture" }).click();
    await expect.poll(() => page.evaluate(() => (window as unknown as { shared: unknown[] }).shared)).toEqual([{ name: "R-001.png", type: "image/png", size: expect.any(Number), title: "Receipt R-001" }]);
    expect(await page.evaluate(() => (window as unknown as { shared: { size: number }[] }).shared[0].size)).toBeGreaterThan(1000);

    const whatsapp = decodeURIComponent((await page.getByRole("link", { name: "Send on WhatsApp" }).getAttribute("href")) ?? "");
    expect(whatsapp).toMatch(/^https:\/\/wa\.me\/\?text=\*Mama Pendo Shop\*/);
    expect(whatsapp).toContain("Sugar 2kg");

    await page.getByRole("button", { name: "Print or save as PDF" }).click();
    expect(await page.evaluate(() => (window as unknown as { printed: number }).printed)).toBe(1);
    await page.screenshot({ path: artifactPath("tools-receipt-390.png"), fullPage: true });
    await page.emulateMedia({ media: "print" });
    expect(await page.locator(".doc-form").isVisible()).toBe(false);
    expect(await page.locator(".site-header").isVisible()).toBe(false);
    expect(await paper.isVisible()).toBe(true);
    await page.screenshot({ path: artifactPath("tools-receipt-print.png"), fullPage: true });
    await page.emulateMedia({ media: "screen" });

    // The next receipt keeps the business and takes the next number, also after a reload.
    await page.getByRole("button", { name: "Start the next receipt" }).click();
    expect(await page.getByLabel("Number", { exact: true }).inputValue()).toBe("R-002");
    expect(await page.getByLabel("Item 1", { exact: true }).inputValue()).toBe("");
    await page.reload();
    await expect.poll(() => page.getByLabel("Business name").inputValue()).toBe("Mama Pendo Shop");
    expect(await page.getByLabel("Number", { exact: true }).inputValue()).toBe("R-002");
    expect(errors).toEqual([]);
    await context.close();
  });

  it("saves the picture as a download where the browser cannot share files (desk)", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, acceptDownloads: true });
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(`${site.url}/tools/receipt-maker`);
    await page.getByLabel("Business name").waitFor({ timeout: within(20_000) });
    await typeReceipt(page);
    await page.getByLabel("Amount paid (KES, optional)").fill("300");
    await expect.poll(() => page.getByTestId("doc-paper").innerText()).toContain("Still owed");
    expect(await page.getByTestId("doc-paper").innerText()).toMatch(/Still owed\s+KES 80/);
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Save as a picture" }).click()]);
    expect(download.suggestedFilename()).toBe("R-001.png");
    await expect.poll(() => page.locator(".doc-message").textContent()).toBe("Picture saved to your downloads.");
    await page.screenshot({ path: artifactPath("tools-receipt-1366.png"), fullPage: false });
    expect(errors).toEqual([]);
    await context.close();
  });

  it("keeps what a visitor typed into the drawn page before its code ran", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    const errors = watchErrors(page);
    // The page's code is held back until the visitor has typed into the page as the build drew it.
    let release = () => {};
    const typed = new Promise<void>((r) => (release = r));
    await page.route(/\/index\.js$/, async (route) => {
      await typed;
      await route.continue();
    });
    await page.goto(`${site.url}/tools/receipt-maker`, { waitUntil: "domcontentloaded" });
    await page.getByLabel("Business name").fill("Mama Pendo Shop");
    await page.getByLabel("Item 1", { exact: true }).fill("Sugar 2kg");
    await page.getByLabel("Price each (KES)").fill("250");
    expect(await page.evaluate(() => document.getElementById("root")!.hasAttribute("data-prerendered"))).toBe(true);
    release();
    await hydrated(page);
    const paper = page.getByTestId("doc-paper");
    await expect.poll(() => paper.innerText(), { timeout: within(20_000) }).toContain("Mama Pendo Shop");
    expect(await paper.innerText()).toMatch(/Sugar 2kg[\s\S]*KES 250/);
    expect(await page.getByLabel("Business name").inputValue()).toBe("Mama Pendo Shop");
    expect(await page.getByRole("button", { name: "Save as a picture" }).isEnabled()).toBe(true);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe("new-password page", () => {
  async function recoveryToken(email: string): Promise<string> {
    const before = backend.mails().length;
    const client = testClient(backend.url, backend.anonKey);
    const { error } = await client.auth.resetPasswordForEmail(email, { redirectTo: `${site.url}/app` });
    expect(error).toBeNull();
    await expect.poll(() => backend.mails().length).toBe(before + 1);
    const mail = backend.mails().at(-1)!;
    return new URL(mail.link!).searchParams.get("token")!;
  }

  it.each([
    [390, 844],
    [1366, 768],
  ] as const)("at %d x %d completes a recovery against the local backend", async (width, height) => {
    const email = `reset-${width}@example.com`;
    const client = testClient(backend.url, backend.anonKey);
    expect((await client.auth.signUp({ email, password: "old-password-1" })).error).toBeNull();
    const token = await recoveryToken(email);

    const page = await browser.newPage({ viewport: { width, height } });
    const errors = watchErrors(page);
    await page.goto(`${site.url}/reset#t=${"a".repeat(19)}`);
    await page.getByText("This link is not complete. Open it again from the message you were sent.").waitFor({ timeout: within(20_000) });

    // A link is opened afresh, never as a change of fragment on an open page.
    await page.goto("about:blank");
    await page.goto(`${site.url}/reset#t=${token}`);
    const save = page.getByRole("button", { name: "Save password" });
    await expect.poll(() => save.isEnabled(), { timeout: within(20_000) }).toBe(true);
    // The language switch and back.
    await page.getByRole("button", { name: "Kiswahili" }).click();
    await page.getByRole("heading", { name: "Chagua nenosiri jipya" }).waitFor();
    expect(await page.evaluate(() => document.documentElement.lang)).toBe("sw");
    await page.getByRole("button", { name: "English" }).click();

    const alert = page.getByRole("alert");
    await page.getByLabel("New password", { exact: true }).fill("short");
    await save.click();
    await expect.poll(() => alert.textContent()).toBe("The password must be at least 8 characters.");
    await page.getByLabel("New password", { exact: true }).fill("new-password-2");
    await page.getByLabel("New password again").fill("new-password-3");
    await save.click();
    await expect.poll(() => alert.textContent()).toBe("The two passwords are not the same.");
    await page.getByLabel("New password again").fill("new-password-2");
    await page.screenshot({ path: artifactPath(`reset-${width}-form.png`) });
    await save.click();
    await page.getByRole("heading", { name: "Password changed" }).waitFor({ timeout: within(20_000) });
    expect(await page.getByRole("link", { name: "Open the app" }).getAttribute("href")).toBe("/app");
    expect(new URL(page.url()).hash).toBe("");
    // The page kept no session of its own in the browser.
    expect(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes("auth")))).toEqual([]);
    await page.screenshot({ path: artifactPath(`reset-${width}-done.png`) });

    const fresh = testClient(backend.url, backend.anonKey);
    expect((await fresh.auth.signInWithPassword({ email, password: "new-password-2" })).error).toBeNull();
    expect((await fresh.auth.signInWithPassword({ email, password: "old-password-1" })).error).not.toBeNull();

    // The same link a second time: used up.
    await page.goto("about:blank");
    await page.goto(`${site.url}/reset#t=${token}`);
    await expect.poll(() => save.isEnabled(), { timeout: within(20_000) }).toBe(true);
    await page.getByLabel("New password", { exact: true }).fill("new-password-4");
    await page.getByLabel("New password again").fill("new-password-4");
    await save.click();
    await expect.poll(() => alert.textContent()).toBe("This link has expired or has already been used. Ask for a new one.");
    expect(new URL(page.url()).hash).toBe(`#t=${token}`);
    expect(errors.filter((e) => !/status of 403/.test(e))).toEqual([]);
    await page.close();
  });
});
