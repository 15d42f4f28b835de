// The application shell in Chromium against the built interface: every route of the table,
// search checks, redirects, the splash, the theme boot and the unknown path.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { routeTable, type RouteEntry } from "../../web/ui/route-table";
import { routeHead } from "../../web/ui/head";
import { within } from "../../scripts/lib/patience";

let server: { url: string; close: () => Promise<void> };
let context: BrowserContext;
let userDataDir: string;
let root: string;

beforeAll(async () => {
  root = await interfaceWithSeed("seed");
  server = await serveBuiltInterface(root);
  ({ context, userDataDir } = await launchChromium({ viewport: { width: 380, height: 760 } }));
  // No backend runs behind this walk; the blog's two reads answer an empty blog, as a new site's
  // would (their failure shows the router's error page, which the walk counts as a fault).
  await context.route(/\/rest\/v1\/rpc\/blog_(list_posts|get_post)$/, (route) => {
    const headers = { "access-control-allow-origin": "*", "access-control-allow-headers": "*", "access-control-allow-methods": "POST, OPTIONS" };
    if (route.request().method() === "OPTIONS") return route.fulfill({ status: 204, headers });
    const empty = route.request().url().endsWith("blog_list_posts") ? { posts: [], clusters: [] } : { post: null, related: [] };
    return route.fulfill({ status: 200, headers, contentType: "application/json", body: JSON.stringify(empty) });
  });
  const page = await context.newPage();
  await page.goto(`${server.url}/__seed/seed.html`);
  const seeded = await page.waitForFunction(() => window.shellSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  await page.close();
});

afterAll(async () => {
  await context?.close();
  await server?.close();
  for (const dir of [userDataDir, root]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

/** A page of a fresh origin state with the given local storage, collecting its errors. */
async function openPage(storage: Record<string, string> = { "pembrix.language": "en" }): Promise<{ page: Page; errors: string[] }> {
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`${server.url}/__blank`);
  await page.evaluate((s) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(s)) localStorage.setItem(k, v);
  }, storage);
  return { page, errors };
}

// Content pages exist only for their own slugs (any other ends on the not-found page) and name
// themselves in the head: one real page of each, with its title.
const SAMPLES: Record<string, [string, string]> = {
  // The console's frame opens on its overview, whose head is the page's own.
  "/admin": ["/admin", "Overview · Tellimoro Admin"],
  "/guides/$slug": ["/guides/pos-for-duka", "POS for a duka: a phone till for small shops in Kenya | Tellimoro"],
  "/miongozo/$slug": ["/miongozo/kurekodi-deni-la-wateja", "Kurekodi deni la wateja kwenye simu | Tellimoro"],
  "/for/$industry": ["/for/salon", "App for Salons, barbers and beauty parlours in Kenya | Tellimoro"],
  "/compare/$slug": ["/compare/tellimoro-vs-excel", "Tellimoro vs Excel for small business records | Tellimoro"],
  "/tools/$slug": ["/tools/receipt-maker", "Free receipt maker for Kenya: print, PDF or WhatsApp | Tellimoro"],
  "/help/": ["/help", "Tellimoro Help: How to Use the App"],
  "/help/$slug": ["/help/make-a-sale", "Make a sale | Help Tellimoro"],
  "/help/sw/": ["/help/sw", "Msaada wa Tellimoro: Jinsi ya Kutumia Programu"],
  "/help/sw/$slug": ["/help/sw/make-a-sale", "Fanya mauzo | Msaada Tellimoro"],
};
/** Goes to `href` as a link of the app does: a move inside the page, not a new load. */
async function moveTo(page: Page, href: string): Promise<void> {
  await page.evaluate((to) => {
    for (const shown of document.querySelectorAll(".page-frame > *")) shown.setAttribute("data-before", "");
    history.pushState(null, "", to);
    dispatchEvent(new PopStateEvent("popstate", { state: null }));
  }, href);
}

const concrete = (path: string) => SAMPLES[path]?.[0] ?? path.replace(/\$[A-Za-z]+/g, "abc123");
const byPath = new Map(routeTable.map((e) => [e.path.replace(/\/$/, "") || "/", e]));
const titleOf = (entry: RouteEntry) => SAMPLES[entry.path]?.[1] ?? routeHead(entry.head, "en").title;

describe("route table", () => {
  it("opens every route with its title in the head and no error", async () => {
    const { page: first, errors: before } = await openPage();
    const failures: string[] = [];
    const errors: string[] = [...before];
    // Four tabs share the table. The first route of each kind a tab meets is a full page load
    // with its own splash, as is every site and landing page (each is drawn by the build, and a
    // visitor's link on it is a load until its code has taken the drawing over); the others are
    // reached as a link of the app reaches them, a move inside the page: every full load would
    // pay again the seconds of a busy machine that the start costs, the same for every route.
    const tabs = [first, ...(await Promise.all([1, 2, 3].map(() => context.newPage())))];
    const opened = tabs.map(() => "");
    first.removeAllListeners("pageerror");
    tabs.forEach((tab, i) => tab.on("pageerror", (e) => errors.push(`${opened[i]}: ${e.stack ?? e}`)));
    const byKind = [...routeTable].sort((a, b) => a.kind.localeCompare(b.kind));
    const share = Math.ceil(byKind.length / tabs.length);
    await Promise.all(
      tabs.map(async (page, tab) => {
        let kind = "";
        for (const entry of byKind.slice(tab * share, (tab + 1) * share)) {
          opened[tab] = entry.path;
          const target = entry.redirectsTo ? byPath.get(entry.redirectsTo)! : entry;
          const want = titleOf(target);
          if (entry.kind !== kind || entry.kind === "site" || entry.kind === "landing") await page.goto(server.url + concrete(entry.path));
          else await moveTo(page, concrete(entry.path));
          kind = entry.kind;
          try {
            // Drawn: past the splash, and for a shop page its own content inside the frame (not
            // the page before a move, unless a redirect led back to it, so a redirect is waited
            // for at its end: the page it left may carry the same title). The landing pages put
            // their own line after the product's name (their heads are tested with the landing
            // page).
            await page.waitForFunction(
              ({ t, app, landing, fresh, to }) =>
                (landing ? document.title.startsWith(t) : document.title === t) &&
                !document.querySelector(".splash") &&
                (to === null || (location.pathname.replace(/\/$/, "") || "/") === to) &&
                !!document.querySelector(app ? (fresh ? ".page-frame > *:not([data-before])" : ".page-frame > *") : "#root > *"),
              { t: want, app: target.kind === "app", landing: target.kind === "landing", fresh: !entry.redirectsTo, to: entry.redirectsTo ?? null },
              { timeout: within(20_000) },
            );
            const url = new URL(page.url()).pathname.replace(/\/$/, "") || "/";
            if (entry.redirectsTo && url !== entry.redirectsTo) failures.push(`${entry.path}: at ${url}`);
            if (await page.locator("[data-page=error], [data-page=not-found]").count()) failures.push(`${entry.path}: error page`);
          } catch {
            failures.push(`${entry.path}: title "${await page.title()}", wanted "${want}"`);
          }
        }
      }),
    );
    expect(failures).toEqual([]);
    expect(errors).toEqual([]);
    await Promise.all(tabs.map((t) => t.close()));
  }, within(400_000));

  it("shows the route's error page for a search parameter of the wrong type, and the page for a right one", async () => {
    const { page } = await openPage();
    // The fault is the address's: said so, with no "Try again" that could only fail again.
    const addressFault = async () => ({
      title: await page.locator("[data-page=error] h1").textContent(),
      text: await page.locator("[data-page=error] .hint").textContent(),
      buttons: await page.locator("[data-page=error]").getByRole("button").count(),
    });
    const fault = { title: "This page didn't load", text: "This address has a part the app cannot read. Check the link you followed, or head back home.", buttons: 0 };
    await page.setViewportSize({ width: 390, height: 844 });
    for (const bad of ["/stock?low=word", "/sales/new?paid=lots", "/sales?tab=invoices"]) {
      await page.goto(server.url + bad);
      await expect.poll(() => page.locator("[data-page=error] h1").textContent(), { timeout: within(10_000) }).toBe("This page didn't load");
      expect(await addressFault()).toEqual(fault);
    }
    await page.screenshot({ path: artifactPath("error-address-390.png") });
    await page.goto(`${server.url}/stock?low=true`);
    await expect.poll(() => page.locator("h1").textContent(), { timeout: within(10_000) }).toBe("Stock");
    expect(await page.locator("[data-page=error]").count()).toBe(0);
    // The desk draws its own table for the stock list, and the error page in its place.
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.goto(`${server.url}/stock/?low=word`);
    await expect.poll(() => page.locator(".desk-frame [data-page=error] h1").textContent(), { timeout: within(10_000) }).toBe("This page didn't load");
    expect(await addressFault()).toEqual(fault);
    await page.screenshot({ path: artifactPath("error-address-1366.png") });
    expect(await page.locator(".desk-frame table").count()).toBe(0);
    await page.goto(`${server.url}/stock?low=true`);
    await expect.poll(() => page.locator(".desk-frame h1").textContent(), { timeout: within(10_000) }).toBe("Stock");
    await page.setViewportSize({ width: 380, height: 760 });
    // The blog reads a language it does not have as all of them.
    await page.goto(`${server.url}/blog?lang=de`);
    await expect.poll(() => page.locator("h1").textContent(), { timeout: within(10_000) }).toBe("Blog");
    expect(await page.locator("[data-page=error]").count()).toBe(0);
    await page.close();
  });

  it("replaces /more/guide with /more/help, leaving no history entry for it", async () => {
    const { page } = await openPage();
    await page.goto(`${server.url}/app`);
    await expect.poll(() => page.locator("h1").textContent()).toBe("Today");
    const before = await page.evaluate(() => history.length);
    await page.goto(`${server.url}/more/guide`);
    await expect.poll(() => new URL(page.url()).pathname).toBe("/more/help");
    await expect.poll(() => page.locator("h1").textContent()).toBe("Help");
    expect(await page.evaluate(() => history.length)).toBe(before + 1);
    await page.goBack();
    await expect.poll(() => new URL(page.url()).pathname).toBe("/app");
    await page.close();
  });

  it("shows 'Page not found' for an unknown path", async () => {
    const { page } = await openPage();
    await page.goto(`${server.url}/no/such/page`);
    await expect.poll(() => page.locator("[data-page=not-found] h1").textContent()).toBe("Page not found");
    expect(await page.locator(".status-code").textContent()).toBe("404");
    await page.getByRole("link", { name: "Go home" }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe("/app");
    await page.close();
  });
});

describe("root layout", () => {
  it("shows the long splash on the first start and the short one afterwards, each before the page", async () => {
    const { page } = await openPage();
    // The page watches itself, so that a busy machine cannot make the check come too late.
    await page.addInitScript(() => {
      const w = window as unknown as { titleWithSplash?: boolean; splashMs?: string | null; drawnAt?: number; titleAt?: number };
      w.titleWithSplash = false;
      w.splashMs = null;
      new MutationObserver(() => {
        const splash = document.querySelector(".splash[data-splash-ms]");
        if (splash && w.splashMs === null) w.splashMs = splash.getAttribute("data-splash-ms");
        // The copy the page draws before its code runs, and when the first screen took its place.
        const drawn = document.getElementById("boot-splash");
        if (drawn && w.drawnAt === undefined) w.drawnAt = Number(drawn.getAttribute("data-at"));
        if (document.querySelector(".page-title") && w.titleAt === undefined) w.titleAt = performance.now();
        if (document.querySelector(".splash, .boot-splash") && document.querySelector(".page-title")) w.titleWithSplash = true;
      }).observe(document, { subtree: true, childList: true, attributes: true });
    });
    for (const want of ["900", "250"]) {
      if (want === "900") await page.goto(`${server.url}/app`);
      else await page.reload();
      const splash = page.locator(".splash[data-splash-ms]");
      // Read by the page as the splash appears: the short one may be gone before a poll comes.
      await expect.poll(() => page.evaluate(() => (window as unknown as { splashMs?: string | null }).splashMs), { timeout: within(10_000) }).toBe(want);
      await expect.poll(() => page.locator(".page-title").textContent()).toBe("Today");
      expect(await page.evaluate(() => (window as unknown as { titleWithSplash?: boolean }).titleWithSplash)).toBe(false);
      // Drawn at once by the page, the splash still lasts its whole time from that drawing.
      const { drawnAt, titleAt } = await page.evaluate(() => {
        const w = window as unknown as { drawnAt?: number; titleAt?: number };
        return { drawnAt: w.drawnAt, titleAt: w.titleAt };
      });
      expect(drawnAt).toBeGreaterThan(0);
      expect(titleAt! - drawnAt!).toBeGreaterThanOrEqual(Number(want));
      expect(await splash.count()).toBe(0);
      expect(await page.evaluate(() => localStorage.getItem("pembrix.splash-seen"))).toBe("1");
    }
    await page.close();
  });

  it("puts the language picker first on a device without a language, and never on a receipt page", async () => {
    const { page } = await openPage({});
    await page.goto(`${server.url}/app`);
    await expect.poll(() => page.locator("h1").textContent()).toBe("Choose your language");
    await page.getByRole("button", { name: "Kiswahili" }).click();
    await expect.poll(() => page.locator(".page-title").textContent()).toBe("Leo");
    expect(await page.getAttribute("html", "lang")).toBe("sw");
    await page.evaluate(() => localStorage.removeItem("pembrix.language"));
    await page.goto(`${server.url}/r/abc123`);
    // The public receipt page itself, with its own language buttons, not the first-run picker.
    await expect.poll(() => page.locator(".pubr-page").count(), { timeout: within(20_000) }).toBe(1);
    expect(await page.getByText("Choose your language").count()).toBe(0);
    expect(await page.locator(".splash").count()).toBe(0);
    await page.close();
  });

  it("keeps the pages behind the first-run screen on a device without a shop", async () => {
    // Another host name is another origin, with a database of its own: no shop in it.
    const page = await context.newPage();
    const bare = server.url.replace("127.0.0.1", "localhost");
    await page.goto(`${bare}/__blank`);
    await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
    await page.goto(`${bare}/sales`);
    const drawnPastSplash = () => page.evaluate(() => !!document.querySelector("#root > *") && !document.querySelector(".splash"));
    await expect.poll(drawnPastSplash, { timeout: within(10_000) }).toBe(true);
    expect(await page.locator(".app-frame").count()).toBe(0);
    expect(await page.title()).toBe("Sales · Tellimoro");
    await page.close();
  });

  it("applies the stored theme before drawing; anything unknown is dark", async () => {
    for (const [stored, dark, colour] of [
      ["blue", true, "#0d1426"],
      ["light", false, "#f3f6fd"],
      ["dark", true, "#0d1426"],
    ] as const) {
      const { page } = await openPage({ "pembrix.language": "en", "pembrix.theme": stored });
      await page.goto(`${server.url}/app`, { waitUntil: "commit" });
      await page.waitForSelector("#root", { state: "attached" });
      expect(await page.evaluate(() => document.documentElement.classList.contains("dark"))).toBe(dark);
      expect(await page.getAttribute('meta[name="theme-color"]', "content")).toBe(colour);
      await page.close();
    }
  });
});
