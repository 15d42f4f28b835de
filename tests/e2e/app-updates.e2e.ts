// The web app's updates in Chromium: two builds of the interface that differ in two pages, the
// first served and kept by the service worker, then the second served. The update fetches the
// files whose content changed and nothing else, however many files the build has, and once it
// is done the app starts with no network on the second build.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { build, type Plugin } from "vite";
import { launchChromium, releaseSharedBrowser } from "./lib/chromium";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

interface List {
  version: string;
  files: string[];
  hashes: Record<string, string>;
}

const CHANGED_PAGES = ["/routes/stock.import.tsx", "/routes/more.reports.tsx"];
const cleanups: Array<() => Promise<unknown> | unknown> = [];
let first = "";
let second = "";

/** A build into `out`; `mark` is written into the changed pages' code, as an edit of them would. */
async function buildInto(out: string, mark: string | null): Promise<void> {
  const edit: Plugin = {
    name: "edit-two-pages",
    enforce: "pre",
    transform(code, id) {
      if (mark === null || !CHANGED_PAGES.some((p) => id.endsWith(p))) return null;
      return `${code}\nexport const editedIn = ${JSON.stringify(mark)};\n`;
    },
  };
  await build({ configFile: path.join(repoRoot, "web/vite.config.ts"), build: { outDir: out, emptyOutDir: true }, logLevel: "silent", plugins: [edit] });
}

const list = (dir: string): List => JSON.parse(fs.readFileSync(path.join(dir, "precache.json"), "utf8"));
const sha = (file: string) => createHash("sha256").update(fs.readFileSync(file)).digest("hex").slice(0, 16);

beforeAll(async () => {
  first = tempDir("update-first");
  second = tempDir("update-second");
  // No backend answers: the app runs as on a phone without a connection to it.
  const saved = process.env.VITE_SUPABASE_URL;
  process.env.VITE_SUPABASE_URL = "http://127.0.0.1:9";
  try {
    await buildInto(first, null);
    await buildInto(second, "second");
  } finally {
    if (saved === undefined) delete process.env.VITE_SUPABASE_URL;
    else process.env.VITE_SUPABASE_URL = saved;
  }
}, within(180_000));

afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
  await releaseSharedBrowser();
});

it("fetches only the files that changed, then starts offline on the new build", async () => {
  const before = list(first);
  const after = list(second);
  const changed = after.files.filter((f) => !fs.existsSync(path.join(first, f)) || sha(path.join(first, f)) !== sha(path.join(second, f))).sort();
  expect(after.files.length).toBeGreaterThan(100);
  // Two pages' code and the entry that maps the pages: no other file took a new name.
  expect(changed.length).toBeLessThanOrEqual(4);
  const page = changed.find((f) => /^\/assets\/stock\.import-[^/]+\.js$/.test(f));
  expect(page, changed.join(" ")).toBeDefined();

  // One address, which serves the first build and then the second, as a host does after a deploy.
  const served = path.join(tempDir("update-site"), "www");
  fs.symlinkSync(first, served);
  // What the worker fetches to keep a build bypasses the browser's cache, which the request says.
  const kept: string[] = [];
  const site = await serveBuiltInterface(served, (pathname, request) => {
    if (request.headers.pragma === "no-cache" && pathname !== "/precache.json") kept.push(pathname);
    return null;
  });
  let siteOpen = true;
  cleanups.push(() => siteOpen && site.close());

  const { context } = await launchChromium({ serviceWorkers: "allow", viewport: { width: 390, height: 844 } });
  cleanups.push(() => context.close());
  const tab = await context.newPage();
  const errors: string[] = [];
  tab.on("pageerror", (e) => errors.push(String(e)));
  const keeping = (l: List) =>
    tab.evaluate(async ({ version, files }) => {
      const names = await caches.keys();
      if (names.join() !== `tellimoro-${version}`) return names.join();
      const cache = await caches.open(`tellimoro-${version}`);
      for (const f of files) if (!(await cache.match(f))) return `missing ${f}`;
      return "kept";
    }, l);

  await tab.goto(`${site.url}/app`);
  await expect.poll(() => tab.evaluate(() => navigator.serviceWorker.controller?.scriptURL ?? null), { timeout: within(60_000) }).toBe(`${site.url}/sw.js`);
  await expect.poll(() => keeping(before), { timeout: within(60_000) }).toBe("kept");
  // The first visit keeps the whole build.
  expect(new Set(kept).size).toBe(before.files.length);

  kept.length = 0;
  fs.unlinkSync(served);
  fs.symlinkSync(second, served);
  // The app opened with a network: the page comes from the new build, and the worker keeps it.
  await tab.goto(`${site.url}/app`);
  await expect.poll(() => keeping(after), { timeout: within(60_000) }).toBe("kept");
  expect([...new Set(kept)].sort()).toEqual(changed);

  // No network at all: the server is gone (the browser's own offline switch does not reach workers).
  siteOpen = false;
  await site.close();
  await tab.goto(`${site.url}/app`);
  await tab.waitForFunction(() => (document.getElementById("root")?.childElementCount ?? 0) > 0, undefined, { timeout: within(15_000) });
  const entry = await tab.evaluate(async () => (await fetch("/index.js")).text());
  expect(entry).toBe(fs.readFileSync(path.join(second, "index.js"), "utf8"));
  // The second build's edited page, as its route loads it (written as text: the test's own
  // dynamic imports are rewritten for Node).
  expect(await tab.evaluate(`import(${JSON.stringify(page)}).then((m) => m.editedIn ?? null)`)).toBe("second");
  await tab.screenshot({ path: artifactPath("app-update-offline-390.png") });
  expect(errors).toEqual([]);
  // What the worker compared the builds by: the hashes of the files as written.
  for (const f of after.files) expect(after.hashes[f], f).toBe(sha(path.join(second, f)));
});
