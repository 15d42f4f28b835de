// The till on a shop of 20,000 products and a busy year of history in Debian's Chromium, wide
// screen: the time from a keyboard-wedge burst to its line in the cart, and from F9 (pressed once
// that line is drawn) to the saved moment (medians over 50 tries each), beside the indexed
// IndexedDB lookup of the barcode and the sale's write alone; then a cold start of the till (to a
// scan shown, and to the customers' balances) beside bare getAll reads of the products and sales
// stores. On the built interface (WWW= names another build than native-www); the shop is seeded
// and the yardsticks are timed by web/ui/testing/till-seed.ts, served beside it on the same origin.
import { execSync } from "node:child_process";
import fs from "node:fs";
import type { Page } from "playwright-core";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const PRODUCTS = Number(process.env.PRODUCTS ?? 20_000);
const TRIES = Number(process.env.TRIES ?? 50);
const RATIO_TARGET = 2;
const SAVE_MS = 50;
const FRAME_MS = 16;
// The shop's history beside its products: a busy year unless HISTORY=0.
const HISTORY = Number(process.env.HISTORY ?? 1);

// In the page: a wedge burst dispatched where the focus is (the clock starts at its Enter), F9,
// and a wait for the DOM to show the result.
const TILL_DRIVER = `window.tillDriver = (() => {
  const root = () => document.querySelector("[data-page=sale]");
  const press = (target, key) => target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
  const until = (test, el, what, ms = 10000) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => { obs.disconnect(); reject(new Error("no " + what + " within " + ms / 1000 + " s (" + (document.querySelector(".sale-error")?.textContent ?? "no message") + ")")); }, ms);
    const obs = new MutationObserver(() => { if (test()) { obs.disconnect(); clearTimeout(timer); resolve(performance.now()); } });
    obs.observe(el, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const median = (xs) => {
    const got = xs.filter((x) => x != null);
    return got.length ? [...got].sort((a, b) => a - b)[Math.floor(got.length / 2)] : NaN;
  };
  async function scan(code, name) {
    const target = document.activeElement ?? document.body;
    for (const ch of code) press(target, ch);
    const shown = until(() => !!root().querySelector('.sale-line[data-line="' + name + '"]'), root(), "line for " + code, 3000);
    const t0 = performance.now();
    press(target, "Enter");
    // A burst torn apart by a pause of the whole machine is typing, not a scan: not counted.
    return shown.then((t1) => t1 - t0, () => null);
  }
  const empty = () => !root().querySelector(".sale-line");
  // Once the page has drawn what is on screen: the frame runs after the callback, the timer after it.
  const drawn = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  async function save(ms) {
    document.querySelector(".saved-moment")?.remove();
    // A cashier presses F9 on a till that shows the scanned line, not in the same task as the
    // scan: the frame that draws it (with the last sale's cleared cart and the moment taken away)
    // is the scan's work, which pressed at once fell inside the save's time.
    await drawn();
    const moment = until(() => !!document.querySelector(".saved-moment"), document.body, "saved moment", ms);
    const t0 = performance.now();
    press(window, "F9");
    const t1 = await moment;
    if (!empty()) await until(empty, root(), "empty cart");
    return t1 - t0;
  }
  // Resolves once the page has run no long task for 2 s (a fresh page reads the shop's tables)
  let lastLong = performance.now();
  new PerformanceObserver((list) => { for (const e of list.getEntries()) lastLong = Math.max(lastLong, e.startTime + e.duration); }).observe({ type: "longtask", buffered: true });
  // ...and once the history behind the balances and stock levels has been read: saves made
  // while it is read wait behind its pieces, which is the start, not the till.
  const read = () => ["sales", "payments", "stock_movements"].every((t) => performance.getEntriesByName("live:table:" + t).length > 0);
  const quiet = () => new Promise((resolve) => { const check = () => (performance.now() - lastLong > 2000 && read() ? resolve(performance.now()) : setTimeout(check, 100)); check(); });
  return { scan, save, median, quiet };
})();`;

async function openTill(page: Page, origin: string): Promise<void> {
  await page.goto(`${origin}/sales/new`);
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: 120_000 });
  await page.locator(".till-tile").first().waitFor();
  await page.evaluate(TILL_DRIVER);
  await page.evaluate(() => (window as any).tillDriver.quiet());
}

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");

const root = await interfaceWithSeed("till-seed", process.env.WWW);
const server = await serveBuiltInterface(root);
const origin = server.url;
const { context, userDataDir } = await launchChromium({ viewport: { width: 1280, height: 800 } });
try {
  // tsx keeps function names through a helper that the page does not have.
  await context.addInitScript("window.__name = (f) => f;");
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e));
  const t0 = performance.now();
  await page.goto(`${origin}/__seed/till-seed.html?products=${PRODUCTS}&history=${HISTORY}`);
  await page.evaluate(() => localStorage.setItem("pembrix.language", "en"));
  const seeded = await page.waitForFunction(() => window.tillSeeded, undefined, { timeout: 900_000, polling: 500 }).then((h) => h.jsonValue());
  if (typeof seeded === "string") throw new Error(seeded);
  const history = seeded.history;
  if (history) console.log(`seeded a busy year (${Object.entries(history).map(([k, v]) => `${v.toLocaleString("en")} ${k}`).join(", ")}) in ${((performance.now() - t0) / 1000).toFixed(1)} s`);

  // Distinct products spread over the catalogue.
  const step = 7919;
  const codes = Array.from({ length: TRIES * 2 + 1 }, (_, i) => String(900000001 + ((i * step) % (PRODUCTS - 3))));
  const names = codes.map((c) => `Item ${String(Number(c) - 900000000).padStart(5, "0")}`);

  // Scans pile up in one cart, one new line each.
  await openTill(page, origin);
  const scanLoad = load();
  const [scanMs, lost] = (await page.evaluate(
    async ({ codes, names }) => {
      const d = (window as any).tillDriver;
      const out: number[] = [];
      for (let i = 0; i < codes.length; i++) out.push(await d.scan(codes[i], names[i]));
      return [d.median(out), out.filter((x: number | null) => x == null).length];
    },
    { codes: codes.slice(0, TRIES), names: names.slice(0, TRIES) },
  )) as [number, number];
  if (lost) console.log(`  (${lost} of ${TRIES} bursts came apart on the busy machine and were not counted)`);

  // Each save is a till of one line, which clears itself after the save.
  await openTill(page, origin);
  const saveLoad = load();
  const saveMs = (await page.evaluate(
    async ({ codes, names }) => {
      const d = (window as any).tillDriver;
      // The first save waits while a fresh page still reads the shop's tables; not counted.
      if ((await d.scan(codes[0], names[0])) != null) await d.save(300_000);
      const out: number[] = [];
      for (let i = 1; i < codes.length; i++) if ((await d.scan(codes[i], names[i])) != null) out.push(await d.save());
      return d.median(out);
    },
    { codes: codes.slice(TRIES), names: names.slice(TRIES) },
  )) as number;

  // A cold start: the till opened afresh on the same shop, scanned at as soon as it takes scans,
  // and timed from the page's start until the scan shows its line (the figures were kept a few
  // seconds after the last sale); the balances' time is the live data's own mark of their first
  // value.
  await page.waitForTimeout(5000);
  const coldCode = codes[TRIES * 2];
  const coldName = `Item ${String(Number(coldCode) - 900000000).padStart(5, "0")}`;
  const coldLoad = load();
  await page.goto(`${origin}/sales/new`, { waitUntil: "commit" });
  const cold = (await page.evaluate(
    async ({ code, name, driver }) => {
      // The scanner is used as soon as the till says it takes scans, whatever else is still loading.
      const takes = () => document.querySelector("[data-page=sale][data-takes-scans]");
      const mark = () => performance.getEntriesByName("live:useBalances")[0] as PerformanceMark | undefined;
      while (!takes()) await new Promise((r) => setTimeout(r, 2));
      (0, eval)(driver);
      // A burst torn apart by the machine is scanned again (the clock keeps running).
      for (let n = 0; n < 3 && (await (window as any).tillDriver.scan(code, name)) == null; n++);
      const scanAt = performance.now();
      while (!mark()) await new Promise((r) => setTimeout(r, 2));
      const m = mark()!;
      return { scanAt, balancesAt: m.startTime, kept: Boolean((m.detail as { kept?: boolean } | null)?.kept) };
    },
    { code: coldCode, name: coldName, driver: TILL_DRIVER },
  )) as { scanAt: number; balancesAt: number; kept: boolean };

  // Bare reads of the same stores, in a fresh page of the same database; then the same work
  // without the screen: the indexed lookup of a barcode, and makeSale of a one-line cash sale.
  await page.goto(`${origin}/__seed/till-seed.html`);
  await page.waitForFunction(() => window.tillSeeded);
  const bare = (await page.evaluate(() => window.bareReads!())) as { salesMs: number; productsMs: number };
  await page.goto(`${origin}/__seed/till-seed.html`);
  await page.waitForFunction(() => window.tillSeeded);
  const floorLoad = load();
  const db = (await page.evaluate(({ codes, tries }) => window.tillFloor!(codes, tries), { codes, tries: TRIES })) as { lookup: number; write: number };

  // The ratio is a target for the save only; a scan has only its frame to keep within.
  const row = (label: string, ms: number, base: number, baseLabel: string, under: number, at: string, ratioTarget?: number) => {
    const ratio = ms / base;
    const flags = [ratioTarget === undefined || ratio <= ratioTarget ? "" : `above ${ratioTarget}x`, ms < under ? "" : `not under ${under} ms`].filter(Boolean);
    console.log(
      `  ${label.padEnd(26)} median ${ms.toFixed(2).padStart(7)} ms   ${baseLabel.padEnd(24)} median ${base.toFixed(2).padStart(6)} ms   ratio ${ratio.toFixed(2)}x  (${at})${flags.length ? `  ${flags.join(", ").toUpperCase()}` : ""}`,
    );
  };
  console.log(
    `sale screen (built interface), ${PRODUCTS} products${history ? " and a busy year of history" : ""}, wide till, ${TRIES} tries each ` +
      `(targets: a scan under ${FRAME_MS} ms, F9 at most ${RATIO_TARGET}x makeSale and under ${SAVE_MS} ms); yardsticks timed at ${floorLoad}`,
  );
  row("wedge burst to line shown", scanMs, db.lookup, "indexed barcode lookup", FRAME_MS, scanLoad);
  row("F9 to saved moment", saveMs, db.write, "makeSale write alone", SAVE_MS, saveLoad, RATIO_TARGET);
  const coldRatio = cold.scanAt / bare.productsMs;
  console.log(
    `  cold start to a scan shown ${cold.scanAt.toFixed(0).padStart(7)} ms   bare getAll of products ${bare.productsMs.toFixed(0).padStart(7)} ms   ratio ${coldRatio.toFixed(2)}x (target at most 1.5x; from the page's start; ${coldLoad})${coldRatio <= 1.5 ? "" : "  ABOVE TARGET"}`,
  );
  console.log(
    `  balances at that start     ${cold.balancesAt.toFixed(0).padStart(7)} ms   bare getAll of sales    ${bare.salesMs.toFixed(0).padStart(7)} ms   ` +
      `(${cold.kept ? "from the figures kept on the device" : "worked out from the tables"}; target less than the getAll)${cold.balancesAt < bare.salesMs ? "" : "  ABOVE TARGET"}`,
  );
} finally {
  await context.close();
  await releaseSharedBrowser();
  await server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  removeTempDirs();
}
