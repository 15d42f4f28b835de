// What the built page asks for at start, in Chromium against the local backend: every file
// it names is in the bundle (manifests, icons, site icon, service worker, bundle.json with the
// build's own values) and nothing fails in the console; the remote configuration is asked
// for once, anonymously, on a new device, on the paths whose start-up loads it.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { build } from "vite";
import type { Browser, Page } from "playwright-core";
import { startBackend, type Backend } from "../../backend/testing/start";
import { launchBrowser } from "./lib/chromium";
import { repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

const VERSION = "7.4.1";
const CODE = 740001;
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let backend: Backend;
let site: { url: string; close: () => Promise<void> };
let www = "";
let browser: Browser;

beforeAll(async () => {
  www = tempDir("start-files-www");
  site = await serveBuiltInterface(www);
  cleanups.push(() => site.close());
  backend = await startBackend({ corsOrigins: [site.url] });
  cleanups.push(() => backend.stop());
  browser = await launchBrowser();
  cleanups.push(() => browser.close());
  const saved = { ...process.env };
  Object.assign(process.env, {
    VITE_SUPABASE_URL: backend.url,
    VITE_SUPABASE_PUBLISHABLE_KEY: backend.anonKey,
    VITE_BUNDLE_VERSION: VERSION,
    VITE_BUNDLE_CODE: String(CODE),
  });
  try {
    await build({ configFile: path.join(repoRoot, "web/vite.config.ts"), build: { outDir: www, emptyOutDir: true }, logLevel: "silent" });
  } finally {
    for (const key of ["VITE_SUPABASE_URL", "VITE_SUPABASE_PUBLISHABLE_KEY", "VITE_BUNDLE_VERSION", "VITE_BUNDLE_CODE"]) {
      if (key in saved) process.env[key] = saved[key];
      else delete process.env[key];
    }
  }
}, within(120_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

/** PNG width and height from its header. */
function pngSize(file: string): [number, number] {
  const bytes = fs.readFileSync(file);
  expect(bytes.subarray(1, 4).toString()).toBe("PNG");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

interface Watch {
  /** Paths of this site asked for that are not files of the bundle (navigations aside). */
  missing: string[];
  failed: string[];
  errors: string[];
  configCalls: Array<{ body: string | null; status: number }>;
}

function watch(page: Page): Watch {
  const w: Watch = { missing: [], failed: [], errors: [], configCalls: [] };
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.origin !== site.url || request.isNavigationRequest()) return;
    if (!fs.existsSync(path.join(www, decodeURIComponent(url.pathname)))) w.missing.push(url.pathname);
  });
  page.on("response", async (response) => {
    const url = response.url();
    if (response.status() >= 400) w.failed.push(`${response.status()} ${url}`);
    if (url.includes("/rest/v1/rpc/get_app_config")) w.configCalls.push({ body: response.request().postData(), status: response.status() });
  });
  page.on("requestfailed", (request) => w.failed.push(`${request.failure()?.errorText} ${request.url()}`));
  page.on("console", (m) => m.type() === "error" && w.errors.push(m.text()));
  page.on("pageerror", (e) => w.errors.push(String(e)));
  return w;
}

/** A new device opening one path and staying a few seconds. */
async function visit(pathname: string, stay = 2_000): Promise<Watch & { page: Page; close: () => Promise<void> }> {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  const w = watch(page);
  await page.goto(`${site.url}${pathname}`, { waitUntil: "load" });
  await page.waitForTimeout(stay);
  return { ...w, page, close: () => context.close() };
}

describe("files the built page asks for", () => {
  it("bundle.json carries the version and code the bundle was built with", () => {
    expect(JSON.parse(fs.readFileSync(path.join(www, "bundle.json"), "utf8"))).toEqual({ version: VERSION, code: CODE });
  });

  it("the shop app's and the admin console's manifests with their icons, the touch icons and the site icon", () => {
    const app = JSON.parse(fs.readFileSync(path.join(www, "manifest.webmanifest"), "utf8"));
    expect(app).toMatchObject({ name: "Tellimoro", short_name: "Tellimoro", start_url: "/app", scope: "/", display: "standalone", orientation: "portrait", lang: "en" });
    expect(app.id).toBeUndefined();
    expect(app.shortcuts).toEqual([{ name: "New sale", short_name: "New sale", url: "/sales/new", icons: [{ src: "/icons/icon-192.png", sizes: "192x192", type: "image/png" }] }]);
    const admin = JSON.parse(fs.readFileSync(path.join(www, "admin.webmanifest"), "utf8"));
    expect(admin).toMatchObject({ id: "/admin", name: "Tellimoro Admin", short_name: "TL Admin", start_url: "/admin", scope: "/admin", display: "standalone" });
    expect(admin.orientation).toBeUndefined();
    for (const m of [app, admin]) {
      expect([m.background_color, m.theme_color]).toEqual(["#0d1426", "#0d1426"]);
      expect(m.icons.map((i: { purpose: string }) => i.purpose)).toEqual(["any", "any", "maskable"]);
      for (const icon of m.icons) expect(pngSize(path.join(www, icon.src)).join("x")).toBe(icon.sizes);
    }
    expect(pngSize(path.join(www, "icons/apple-touch-icon.png"))).toEqual([180, 180]);
    expect(pngSize(path.join(www, "icons/admin-apple-touch-icon.png"))).toEqual([180, 180]);
    const ico = fs.readFileSync(path.join(www, "favicon.ico"));
    expect([ico.readUInt16LE(0), ico.readUInt16LE(2), ico.readUInt16LE(4) > 0]).toEqual([0, 1, true]);
  });

  // The remote configuration's start hook runs after sign-in on application pages and at once
  // on the site and the two portals; service workers are registered on application and admin
  // pages only.
  it.each([
    ["/", { config: 1, worker: false }],
    ["/blog/first-post", { config: 1, worker: false }],
    ["/rep", { config: 1, worker: false }],
    ["/join/ABC123", { config: 0, worker: false }],
    ["/r/abcdefghijklmnop", { config: 0, worker: false }],
    ["/app", { config: 1, worker: true }],
    ["/admin", { config: 0, worker: true }],
  ])("%s on a new device: %j, no missing file and no error", async (pathname, { config, worker }) => {
    const v = await visit(pathname);
    try {
      const links = await v.page.evaluate(() =>
        [...document.querySelectorAll<HTMLLinkElement>('link[rel="icon"], link[rel="manifest"], link[rel="apple-touch-icon"]')].map((l) => new URL(l.href).pathname),
      );
      expect(links.length).toBe(3);
      for (const link of links) expect(fs.existsSync(path.join(www, link)), link).toBe(true);
      const registered = () => v.page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.active?.scriptURL ?? null);
      // The worker turns active once it has kept every file of the build, which takes a while under load.
      if (worker) await expect.poll(registered, { timeout: within(30_000) }).toBe(`${site.url}/sw.js`);
      else expect(await registered()).toBeNull();
      // Under load the call may come late: wait for it, then a moment for any second one.
      await expect.poll(() => v.configCalls.length, { timeout: within(15_000) }).toBeGreaterThanOrEqual(config);
      await v.page.waitForTimeout(1_000);
      expect(v.configCalls).toEqual(Array.from({ length: config }, () => ({ body: "{}", status: 200 })));
      expect({ missing: v.missing, failed: v.failed, errors: v.errors }).toEqual({ missing: [], failed: [], errors: [] });
    } finally {
      await v.close();
    }
  });
});
