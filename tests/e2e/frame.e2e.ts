// The application's frames in Chromium against the built interface: a new owner reaches every
// shop page through the tabs, the menu and links alone, on the phone and on the desk; the keys
// and the desk's search do what their list says. On the way every page is checked as drawn: it
// keeps to the window's width in each of the four languages with no text cut short, its scan
// buttons leave their fields the room, and axe-core finds nothing serious on it, in the dark
// theme and (for contrast) the light one.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { matchRoutes } from "react-router";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { artifactPath, wwwDir } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { serveBuiltInterface } from "./lib/static-server";
import { axeFindings, brokenHyphens, cutPlaceholders, cutTexts, drawn, inBothSheetOrders, scanRows, sideways, splitNumbers } from "./lib/page-checks";
import { wedgeScan } from "./sale-shop";
import { routerPattern, routeTable } from "../../web/ui/route-table";
import { within } from "../../scripts/lib/patience";
import { settled } from "./lib/settled";
import { wholePageShot } from "./lib/screenshot";

let server: { url: string; close: () => Promise<void> };
let root: string;
const contexts: { context: BrowserContext; userDataDir: string }[] = [];
const pageErrors: string[] = [];

beforeAll(async () => {
  root = await interfaceWithSeed("frame-seed");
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

/** A profile of its own at the given size with the seeded shop; its first page is returned. */
async function shopAt(width: number, height: number): Promise<Page> {
  const c = await launchChromium({ viewport: { width, height } });
  contexts.push(c);
  const page = await c.context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  await page.goto(`${server.url}/__seed/frame-seed.html`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.frameSeeded).then((h) => h.jsonValue());
  expect(seeded).not.toMatch(/^failed/);
  return page;
}

const patterns = routeTable.map((entry) => ({ path: routerPattern(entry.path), entry }));
const routeOf = (pathname: string) => matchRoutes(patterns, pathname)?.at(-1)?.route.entry;
const bare = (p: string) => p.replace(/\/$/, "") || "/";

// Every shop page a link can lead to: pages without parameters, less those that only forward
// elsewhere in this build (the mobile-money pages) and the phone check, which opens from the
// mobile shell's version line alone.
const expected = routeTable
  .filter((e) => e.kind === "app" && !e.path.includes("$") && !e.redirectsTo && e.path !== "/more/phone-check")
  .map((e) => bare(e.path))
  .sort();

async function settle(page: Page): Promise<void> {
  await page.locator(".desk-frame, .phone-frame").first().waitFor({ timeout: within(30_000) });
  await page.waitForFunction(() => !!document.querySelector("main h1"), undefined, { timeout: within(30_000) });
}

/** The app pages the links of this page lead to. */
async function linksOf(page: Page): Promise<string[]> {
  const hrefs = await page.evaluate(() => [...document.querySelectorAll<HTMLAnchorElement>("a[href]")].filter((a) => a.origin === location.origin).map((a) => a.pathname + a.search));
  return hrefs.filter((h) => routeOf(h.split("?")[0])?.kind === "app");
}

/**
 * Goes where a link of the app points, as the router does for a link: a move inside the page,
 * not a new load. The page counts as drawn once its heading is not the one before the move.
 */
async function follow(page: Page, href: string): Promise<void> {
  await page.evaluate((to) => {
    for (const h of document.querySelectorAll("main h1")) h.setAttribute("data-before", "");
    history.pushState(null, "", to);
    dispatchEvent(new PopStateEvent("popstate", { state: null }));
  }, href);
  await page.waitForFunction(() => !!document.querySelector("main h1:not([data-before])"), undefined, { timeout: within(30_000) });
}

interface Checks {
  /** What the faults name the pass by. */
  pass: string;
  /** Every axe-core rule, or its contrast rule alone. */
  axe?: "all" | "contrast";
  scan?: boolean;
  placeholders?: boolean;
  /** Set once the frame itself has been looked at by axe in this pass. */
  framed?: boolean;
}

/** The checks of one page as drawn; what fails is added to `faults`. */
async function checkPage(page: Page, href: string, checks: Checks, faults: string[]): Promise<void> {
  const at = `${checks.pass} ${href}`;
  await drawn(page).catch(() => faults.push(`${at}: still loading`));
  const over = await sideways(page);
  if (over > 0) faults.push(`${at}: scrolls ${over} px sideways`);
  for (const cut of await cutTexts(page)) faults.push(`${at}: cut text ${cut}`);
  for (const split of await splitNumbers(page)) faults.push(`${at}: split number ${split}`);
  for (const broken of await brokenHyphens(page)) faults.push(`${at}: broken hyphen ${broken}`);
  if (checks.scan) {
    // Measured once the main pages' code is in, which once brought a second copy of the main sheet.
    await afterRoutePreload(page);
    const orders = await inBothSheetOrders(page, () => scanRows(page));
    orders.forEach((rows, i) => {
      for (const row of rows)
        if (row.field < 150 || row.button > 56) faults.push(`${at}${i ? " (main sheet last)" : ""}: a ${row.field} px field beside a ${row.button} px scan button`);
    });
  }
  if (checks.placeholders) for (const cut of await cutPlaceholders(page)) faults.push(`${at}: placeholder ${cut}`);
  if (checks.axe) {
    // The frame (header, menu, tabs) is looked at whole on the first page of a pass, then only each page's own part.
    const scope = checks.framed ? "page" : "document";
    checks.framed = true;
    for (const found of await axeFindings(page, scope, checks.axe === "contrast" ? ["color-contrast"] : undefined)) faults.push(`${at}: ${found}`);
  }
}

/** The code of a main page, fetched by the frame's preload 1.5 s after a page is drawn. */
async function afterRoutePreload(page: Page): Promise<void> {
  await page.waitForFunction(() => performance.getEntriesByType("resource").some((e) => /\/assets\/sales\.new-[^/]*\.js$/.test(e.name)), undefined, { timeout: within(30_000) });
}

/** The pages a walk reached, opened again in another language (and theme) with the same checks. */
async function revisit(page: Page, hrefs: string[], language: string, theme: "dark" | "light", checks: Checks, faults: string[]): Promise<void> {
  await page.emulateMedia({ reducedMotion: "reduce" });
  await page.evaluate(([l, t]) => {
    localStorage.setItem("pembrix.language", l);
    localStorage.setItem("pembrix.theme", t);
  }, [language, theme]);
  await page.goto(`${server.url}/app`);
  await settle(page);
  for (const href of hrefs) {
    if (href !== "/app") await follow(page, href);
    await checkPage(page, href, checks, faults);
  }
  await page.evaluate(() => {
    localStorage.setItem("pembrix.language", "en");
    localStorage.setItem("pembrix.theme", "dark");
  });
  await page.emulateMedia({ reducedMotion: null });
}

/** Breadth first from /app over the links each page shows; each route is opened once and checked. */
async function walk(page: Page, desk: boolean, checks: Checks, faults: string[], visited: string[]): Promise<string[]> {
  // Pages drawn at once rather than rising into place: the checks wait for what stays.
  await page.emulateMedia({ reducedMotion: "reduce" });
  const reached = new Set<string>();
  const queued = new Set<string>();
  const queue = ["/app"];
  while (queue.length > 0) {
    const href = queue.shift()!;
    if (reached.size === 0) {
      await page.goto(`${server.url}${href}`);
      await settle(page);
    } else {
      await follow(page, href);
    }
    const entry = routeOf(new URL(page.url()).pathname);
    if (entry) reached.add(bare(entry.path));
    visited.push(href);
    if (desk) {
      const closed = page.locator('[data-desk-group][aria-expanded="false"]');
      while ((await closed.count()) > 0) await closed.first().click();
    }
    await checkPage(page, href, checks, faults);
    const found = await linksOf(page);
    if (desk && href === "/app") {
      // The narrow menu is where the desk's way to every tool lives.
      await page.getByRole("button", { name: "Make the menu narrow" }).click();
      found.push(...(await linksOf(page)));
      await page.getByRole("button", { name: "Make the menu wide" }).click();
    }
    for (const link of found) {
      const route = routeOf(link.split("?")[0]);
      if (!route || queued.has(route.path)) continue;
      queued.add(route.path);
      queue.push(link);
    }
  }
  expect(pageErrors).toEqual([]);
  await page.emulateMedia({ reducedMotion: null });
  return [...reached].filter((p) => !p.includes("$") && routeOf(p) && !routeOf(p)!.path.includes("$")).sort();
}

/**
 * The screens whose texts were once cut, moved or wrong, each drawn whole at the page's size with
 * the walk's checks, in the state that once showed the fault; pictures `mended-<width>-<name>.png`.
 */
async function mendedScreens(page: Page, width: number): Promise<string[]> {
  const faults: string[] = [];
  const shot = async (name: string) => {
    await settled(page);
    await checkPage(page, name, { pass: `mended ${width}`, placeholders: true }, faults);
    await wholePageShot(page, `mended-${width}-${name}.png`);
  };
  const open = async (href: string) => {
    await page.goto(`${server.url}${href}`);
    await settle(page);
  };
  await open("/stock/starter");
  for (const [i, price] of ["180", "95"].entries()) {
    await page.locator(".starter-item input[type=checkbox]:not(:disabled):not(:checked)").first().click();
    await page.keyboard.type(price);
    await expect.poll(() => page.locator(".starter-item input:not([type=checkbox])").nth(i).inputValue()).toBe(price);
  }
  expect(await page.locator(".sticky-action button").textContent()).toBe("Add 2 products");
  await shot("starter");
  await open("/stock/stocktake/st-shelf");
  await shot("stocktake");
  await open("/stock");
  await shot("stock");
  await open("/sales/s-0072");
  await page.locator('[data-page="sale"]').first().waitFor();
  await shot("sale");
  await open("/stock/purchases/new");
  expect(await page.getByText("Payment", { exact: true }).count()).toBe(1);
  await shot("purchase");
  await open("/customers?add=true");
  await page.getByLabel("Credit limit (KES, optional)").waitFor();
  await shot("customer-form");
  await open("/sales/new");
  await page.locator("[data-page=sale]").waitFor();
  await wedgeScan(page, "6001001");
  await page.locator("[data-line=Soda]").waitFor();
  const save = (await page.locator("button.sale-save").boundingBox())!;
  if (save.y < 0 || save.y + save.height > page.viewportSize()!.height) faults.push(`mended ${width} /sales/new: the save button is not in view`);
  await shot("till");
  // The sales table and the sale page in Kiswahili, with what a customer still owes.
  await page.evaluate(() => localStorage.setItem("pembrix.language", "sw"));
  await open("/sales");
  await shot("sales-sw");
  await open("/sales/s-0072");
  await page.locator('[data-page="sale"]').first().waitFor();
  await shot("sale-sw");
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  return faults;
}

it("names in no chunk's preload list a sheet that every page carries written into it", () => {
  // Fetched again by that code, the main sheet was appended after the pages' sheets loaded until then.
  const drawn = (dir: string): string[] =>
    fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory() ? drawn(path.join(dir, e.name)) : e.name.endsWith(".html") ? [path.join(dir, e.name)] : []));
  const pages = drawn(wwwDir)
    .map((f) => fs.readFileSync(f, "utf8"))
    .filter((html) => html.includes("data-prerendered="));
  expect(pages.length).toBeGreaterThan(10);
  const sheets = pages.map((html) => new Set([...html.matchAll(/<style data-href="\/assets\/([^"]+)"/g)].map((m) => m[1])));
  const everywhere = [...sheets[0]].filter((css) => sheets.every((set) => set.has(css)));
  expect(everywhere.some((f) => f.startsWith("index-"))).toBe(true);
  // The chunks, and the entry, which keeps its name outside /assets/.
  const code = [...fs.readdirSync(path.join(wwwDir, "assets")).map((f) => path.join("assets", f)), "index.js"].filter((f) => f.endsWith(".js"));
  const listing = code.filter((f) => everywhere.some((css) => fs.readFileSync(path.join(wwwDir, f), "utf8").includes(css)));
  expect(listing).toEqual([]);
});

describe("the desk frame at 1366 x 768", () => {
  let page: Page;
  const hrefs: string[] = [];
  beforeAll(async () => {
    page = await shopAt(1366, 768);
  });

  it("reaches every shop page from /app through the side menu and links, each whole on the screen with nothing serious for axe", async () => {
    const faults: string[] = [];
    const reached = await walk(page, true, { pass: "en", axe: "all", placeholders: true }, faults, hrefs);
    // The desk's stock table offers the starter list only while the shop has no product.
    expect(expected.filter((p) => !reached.includes(p) && p !== "/stock/starter")).toEqual([]);
    expect(faults).toEqual([]);
  }, within(400_000));

  it("takes its keys: Alt+1 to 5, F2, the shortcut list on F1 and ?, Esc to close", async () => {
    await page.goto(`${server.url}/app`);
    await settle(page);
    await page.screenshot({ path: artifactPath("frame-desk-1280-app.png") });
    const steps: [string, RegExp][] = [
      ["Alt+2", /\/sales$/],
      ["Alt+3", /\/customers$/],
      ["Alt+4", /\/stock$/],
      ["Alt+5", /\/more$/],
      ["Alt+1", /\/app$/],
      ["F2", /\/sales\/new$/],
    ];
    for (const [key, url] of steps) {
      await page.keyboard.press(key);
      await page.waitForURL(url);
    }
    await page.keyboard.press("Alt+1");
    await page.waitForURL(/\/app$/);
    for (const key of ["F1", "?"]) {
      await page.keyboard.press(key);
      const dialog = page.getByRole("dialog", { name: "Keyboard shortcuts" });
      await dialog.waitFor();
      if (key === "F1") await page.screenshot({ path: artifactPath("frame-desk-1280-shortcuts.png") });
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });
    }
  });

  it("finds a customer by phone and a sale by number with Ctrl+K, and Enter opens the chosen one", async () => {
    await page.goto(`${server.url}/app`);
    await settle(page);
    await page.keyboard.press("Control+k");
    const box = page.getByRole("searchbox", { name: "Search pages, customers, products and sales" });
    await box.fill("071");
    const options = page.getByRole("option");
    await expect.poll(() => options.allTextContents()).toEqual(["Achieng0712071000", expect.stringMatching(/^INV-AB0071 · Walk-in customer/)]);
    await page.screenshot({ path: artifactPath("frame-desk-1280-search.png") });
    await page.keyboard.press("Enter");
    await page.waitForURL(/\/customers\/c-achieng$/);
    await page.keyboard.press("Control+k");
    await box.fill("071");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await page.waitForURL(/\/sales\/s-0071$/);
    // The sale opens beside the sales table, its row marked. The panel held the customer a
    // moment ago, so it is the sale in it that is awaited.
    await page.locator('.record-panel [data-page="sale"]').waitFor();
    await page.screenshot({ path: artifactPath("frame-desk-1280-record.png") });
  });

  it("sends '/' to the page's search box, or to the search dialog where the page has none", async () => {
    await page.goto(`${server.url}/stock`);
    await settle(page);
    await page.keyboard.press("/");
    await expect.poll(() => page.evaluate(() => document.activeElement?.hasAttribute("data-scan-box") ?? false)).toBe(true);
    // Typed into the box, "/" is only a character.
    await page.keyboard.press("/");
    expect(await page.getByRole("dialog").count()).toBe(0);
    await page.goto(`${server.url}/app`);
    await settle(page);
    await page.keyboard.press("/");
    await page.getByRole("searchbox", { name: "Search pages, customers, products and sales" }).waitFor();
  });

  it("opens the search with Ctrl+K over an open sheet", async () => {
    await page.goto(`${server.url}/customers?add=true`);
    await settle(page);
    await page.getByRole("dialog").first().waitFor();
    await page.keyboard.press("Control+k");
    await page.getByRole("searchbox", { name: "Search pages, customers, products and sales" }).waitFor();
  });

  it("opens a scanned product on the stock table and names an unknown code", async () => {
    await page.goto(`${server.url}/stock`);
    await settle(page);
    await page.locator("table").first().waitFor();
    await wedgeScan(page, "9990001");
    await page.getByText("No product has the barcode 9990001").waitFor();
    await wedgeScan(page, "6001001");
    await page.waitForURL(/\/stock\/p-soda$/);
    // The table is drawn on both pages: the product's panel is what shows the scan was taken.
    await page.locator(".record-panel .product-page").waitFor();
    await page.screenshot({ path: artifactPath("frame-desk-1280-stock-record.png") });
  });

  it("gives way to the phone frame when the window narrows", async () => {
    await page.setViewportSize({ width: 1200, height: 800 });
    await page.goto(`${server.url}/app`);
    await settle(page);
    expect(await page.evaluate(() => document.documentElement.classList.contains("desk"))).toBe(true);
    await page.setViewportSize({ width: 900, height: 800 });
    await page.locator(".phone-frame").waitFor();
    expect(await page.evaluate(() => document.documentElement.classList.contains("desk"))).toBe(false);
    await page.setViewportSize({ width: 1366, height: 768 });
  });

  it("keeps every page to the screen in Kiswahili, French and Portuguese, the light theme's texts in contrast", async () => {
    const faults: string[] = [];
    await revisit(page, hrefs, "sw", "dark", { pass: "sw", placeholders: true }, faults);
    await revisit(page, hrefs, "fr", "dark", { pass: "fr", placeholders: true }, faults);
    await revisit(page, hrefs, "pt", "light", { pass: "pt light", axe: "contrast", placeholders: true }, faults);
    expect(faults).toEqual([]);
  }, within(400_000));

  it("draws whole each screen once cut or moved: the starter list, stocktake, tables, sale page, purchase, customer form, till", async () => {
    expect(await mendedScreens(page, 1366)).toEqual([]);
  }, within(120_000));

  it("draws the menu, the tables and the till", async () => {
    for (const [path, name] of [
      ["/app", "app"],
      ["/stock", "stock"],
      ["/customers", "customers"],
      ["/sales/s-0071", "sale"],
      ["/more", "more"],
      ["/sales/new", "till"],
    ]) {
      await page.goto(`${server.url}${path}`);
      await settle(page);
      await settled(page);
      await page.screenshot({ path: artifactPath(`frame-desk-1366-${name}.png`) });
    }
  });
});

describe("the phone frame at 390 x 844", () => {
  let page: Page;
  const hrefs: string[] = [];
  beforeAll(async () => {
    page = await shopAt(390, 844);
  });

  it("reaches every shop page from /app through the tabs and links, each whole on the screen with nothing serious for axe", async () => {
    const faults: string[] = [];
    const reached = await walk(page, false, { pass: "en", axe: "all", scan: true, placeholders: true }, faults, hrefs);
    expect(expected.filter((p) => !reached.includes(p))).toEqual([]);
    expect(faults).toEqual([]);
  }, within(400_000));

  it("keeps every page to the screen in Kiswahili, French and Portuguese, the scan rows in Kiswahili too, every placeholder whole, the light theme's texts in contrast", async () => {
    const faults: string[] = [];
    await revisit(page, hrefs, "sw", "dark", { pass: "sw", scan: true, placeholders: true }, faults);
    await page.screenshot({ path: artifactPath("frame-phone-390-sw-last.png") });
    await revisit(page, hrefs, "fr", "dark", { pass: "fr", placeholders: true }, faults);
    await revisit(page, hrefs, "pt", "light", { pass: "pt light", axe: "contrast", placeholders: true }, faults);
    expect(faults).toEqual([]);
  }, within(400_000));

  it("draws whole each screen once cut or moved: the starter list, stocktake, tables, sale page, purchase, customer form, till", async () => {
    expect(await mendedScreens(page, 390)).toEqual([]);
  }, within(120_000));

  it("switches pages with its tabs, marking the current one, and hides them at the till", async () => {
    await page.goto(`${server.url}/app`);
    await settle(page);
    await page.screenshot({ path: artifactPath("frame-phone-390-app.png") });
    for (const [tab, url] of [
      ["Customers", /\/customers$/],
      ["Sales", /\/sales$/],
      ["Stock", /\/stock$/],
      ["More", /\/more$/],
      ["Today", /\/app$/],
    ] as const) {
      await page.locator(".tab-bar").getByRole("link", { name: tab }).click();
      await page.waitForURL(url);
      await expect.poll(() => page.locator('.tab-bar [aria-current="page"]').textContent()).toBe(tab);
      if (tab === "More") await page.screenshot({ path: artifactPath("frame-phone-390-more.png") });
    }
    await page.locator(".tab-bar").getByRole("link", { name: "Sales" }).click();
    await page.getByRole("link", { name: "New sale" }).click();
    await page.waitForURL(/\/sales\/new$/);
    await page.locator("[data-page=sale]").waitFor();
    expect(await page.locator(".tab-bar").count()).toBe(0);
  });

  it("keeps the header and the tab bar in their place above a page on its way out", async () => {
    await page.goto(`${server.url}/more`);
    await settle(page);
    await page.mouse.wheel(0, 800);
    await page.waitForFunction(() => scrollY > 300);
    const header = (await page.locator(".phone-header").boundingBox())!;
    const tabs = (await page.locator(".tab-bar").boundingBox())!;
    const shots = () => Promise.all([header, tabs].map((clip) => page.screenshot({ clip })));
    const still = await shots();
    // The move slowed to a crawl, so that the pictures are taken in its midst: the page going out
    // holds what was scrolled above and below the screen, which must not show over either bar.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Animation.enable");
    await cdp.send("Animation.setPlaybackRate", { playbackRate: 0.01 });
    try {
      const link = page.locator("main a[href^='/more/']").filter({ visible: true });
      await link.nth(Math.floor((await link.count()) / 2)).click();
      await page.waitForFunction(() => document.getAnimations().some((a) => (a.effect as KeyframeEffect | null)?.pseudoElement?.startsWith("::view-transition-old")));
      const moving = await shots();
      const differing = await page.evaluate(
        async (pairs) => {
          const pixels = async (b64: string) => {
            const img = new Image();
            img.src = `data:image/png;base64,${b64}`;
            await img.decode();
            const c = document.createElement("canvas");
            [c.width, c.height] = [img.width, img.height];
            const g = c.getContext("2d")!;
            g.drawImage(img, 0, 0);
            return g.getImageData(0, 0, c.width, c.height).data;
          };
          const out: number[] = [];
          for (const [a, b] of pairs) {
            const [pa, pb] = await Promise.all([pixels(a), pixels(b)]);
            let n = 0;
            for (let i = 0; i < pa.length; i += 4) if (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]) > 24) n++;
            out.push(n / (pa.length / 4));
          }
          return out;
        },
        still.map((b, i) => [b.toString("base64"), moving[i].toString("base64")] as [string, string]),
      );
      expect(differing.map((d) => d < 0.01)).toEqual([true, true]);
    } finally {
      await cdp.send("Animation.setPlaybackRate", { playbackRate: 1 });
      await cdp.detach();
    }
  });

  it("finds pages on the More page by any of their words", async () => {
    await page.goto(`${server.url}/more`);
    await settle(page);
    await page.getByRole("searchbox", { name: "Find a page" }).fill("kodi");
    await expect.poll(() => page.locator(".menu-results .row-title").allTextContents()).toEqual(["Tax summary", "Expenses", "KRA eTIMS"]);
    await page.getByRole("searchbox", { name: "Find a page" }).fill("zzzz");
    await page.getByText("No page matches. Try another word.").waitFor();
  });

  it("opens a new sale on F2 and with a scan made outside any field", async () => {
    await page.goto(`${server.url}/app`);
    await settle(page);
    await page.keyboard.press("F2");
    await page.waitForURL(/\/sales\/new$/);
    await page.goto(`${server.url}/app`);
    await settle(page);
    await wedgeScan(page, "6001001");
    await page.waitForURL(/\/sales\/new\?scan=6001001$/);
    await page.locator("[data-line=Soda]").waitFor();
  });
});
