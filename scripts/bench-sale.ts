// The till on a shop of 20,000 products and a busy year of history in Debian's Chromium, wide
// screen: the time from a keyboard-wedge burst to its line in the cart, and from F9 to the saved
// moment (medians over 50 tries each), beside the indexed IndexedDB lookup of the barcode and the
// sale's write alone; then a cold start of the till (to a scan shown, and to the customers'
// balances) beside bare getAll reads of the products and sales stores.
import fs from "node:fs";
import type { Page } from "playwright-core";
import { launchChromium } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";
import { seedShop } from "../tests/e2e/sale-shop";
import { seedBusyYear } from "./busy-year";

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
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  async function scan(code, name) {
    const target = document.activeElement ?? document.body;
    for (const ch of code) press(target, ch);
    const shown = until(() => !!root().querySelector('.sale-line[data-line="' + name + '"]'), root(), "line for " + code);
    const t0 = performance.now();
    press(target, "Enter");
    return (await shown) - t0;
  }
  const empty = () => !root().querySelector(".sale-line");
  async function save(ms) {
    document.querySelector(".saved-moment")?.remove();
    const moment = until(() => !!document.querySelector(".saved-moment"), document.body, "saved moment", ms);
    const t0 = performance.now();
    press(window, "F9");
    const t1 = await moment;
    if (!empty()) await until(empty, root(), "empty cart");
    return t1 - t0;
  }
  // Resolves once the page has run no long task for 2 s (a fresh page reads the shop's tables).
  let lastLong = performance.now();
  new PerformanceObserver((list) => { for (const e of list.getEntries()) lastLong = Math.max(lastLong, e.startTime + e.duration); }).observe({ type: "longtask", buffered: true });
  const quiet = () => new Promise((resolve) => { const check = () => (performance.now() - lastLong > 2000 ? resolve(performance.now()) : setTimeout(check, 100)); check(); });
  return { scan, save, median, quiet };
})();`;

async function openTill(page: Page, origin: string): Promise<void> {
  await page.goto(`${origin}/sales/new`);
  await page.locator("[data-page=sale][data-ready]").waitFor({ timeout: 120_000 });
  await page.locator(".till-tile").first().waitFor();
  await page.evaluate(TILL_DRIVER);
  await page.evaluate(() => (window as any).tillDriver.quiet());
}

const harness = await startHarnessServer();
const origin = new URL(harness.harnessUrl).origin;
const { context, userDataDir } = await launchChromium({ viewport: { width: 1280, height: 800 } });
try {
  // tsx keeps function names through a helper that the page does not have.
  await context.addInitScript("window.__name = (f) => f;");
  const { page } = await seedShop(context, origin, { bulk: PRODUCTS - 3 });
  const t0 = performance.now();
  const history = HISTORY > 0 ? await seedBusyYear(page, HISTORY) : null;
  if (history) console.log(`seeded a busy year (${Object.entries(history).map(([k, v]) => `${v.toLocaleString("en")} ${k}`).join(", ")}) in ${((performance.now() - t0) / 1000).toFixed(1)} s`);

  // Distinct products spread over the catalogue.
  const step = 7919;
  const codes = Array.from({ length: TRIES * 2 + 1 }, (_, i) => String(900000001 + ((i * step) % (PRODUCTS - 3))));
  const names = codes.map((c) => `Item ${String(Number(c) - 900000000).padStart(5, "0")}`);

  // Scans pile up in one cart, one new line each.
  await openTill(page, origin);
  const scanMs = (await page.evaluate(
    async ({ codes, names }) => {
      const d = (window as any).tillDriver;
      const out: number[] = [];
      for (let i = 0; i < codes.length; i++) out.push(await d.scan(codes[i], names[i]));
      return d.median(out);
    },
    { codes: codes.slice(0, TRIES), names: names.slice(0, TRIES) },
  )) as number;

  // Each save is a till of one line, which clears itself after the save.
  await openTill(page, origin);
  const saveMs = (await page.evaluate(
    async ({ codes, names }) => {
      const d = (window as any).tillDriver;
      // The first save waits while a fresh page still reads the shop's tables; not counted.
      await d.scan(codes[0], names[0]);
      await d.save(300_000);
      const out: number[] = [];
      for (let i = 1; i < codes.length; i++) {
        await d.scan(codes[i], names[i]);
        out.push(await d.save());
      }
      return d.median(out);
    },
    { codes: codes.slice(TRIES), names: names.slice(TRIES) },
  )) as number;

  // A cold start: the till opened afresh on the same shop, timed from the page's start until a
  // scan shows its line (the figures were kept a few seconds after the last sale).
  await page.waitForTimeout(5000);
  const coldCode = codes[TRIES * 2];
  const coldName = `Item ${String(Number(coldCode) - 900000000).padStart(5, "0")}`;
  await page.goto(`${origin}/sales/new`);
  const cold = (await page.evaluate(
    async ({ code, name, driver }) => {
      // The application's own live data (the dev server hands out one module per page).
      const load = new Function("p", "return import(p)") as (p: string) => Promise<any>;
      const live = await load("/data/live.ts");
      let balancesAt = 0;
      let kept = false;
      const ready = () => document.querySelector("[data-page=sale][data-ready]") && document.querySelector(".till-tile");
      while (!ready() || !balancesAt) {
        if (!balancesAt && live.liveBalances().state.value !== undefined) {
          balancesAt = performance.now();
          kept = live.liveBalances().kept;
        }
        await new Promise((r) => setTimeout(r, 2));
      }
      (0, eval)(driver);
      await (window as any).tillDriver.scan(code, name);
      return { scanAt: performance.now(), balancesAt, kept };
    },
    { code: coldCode, name: coldName, driver: TILL_DRIVER },
  )) as { scanAt: number; balancesAt: number; kept: boolean };

  // Bare reads of the same stores, in a fresh page of the same database.
  await page.goto(harness.harnessUrl);
  await page.waitForFunction(() => window.tellimoroDataReady === true);
  const bare = (await page.evaluate(async () => {
    const load = new Function("p", "return import(p)") as (p: string) => Promise<any>;
    const { currentDb } = await load("/data/db.ts");
    await currentDb().open();
    const idb = currentDb().backendDB() as IDBDatabase;
    const time = (store: string) =>
      new Promise<number>((resolve, reject) => {
        const t = performance.now();
        const req = idb.transaction(store, "readonly").objectStore(store).getAll();
        req.onsuccess = () => resolve(performance.now() - t);
        req.onerror = () => reject(req.error);
      });
    return { salesMs: await time("sales"), productsMs: await time("products") };
  })) as { salesMs: number; productsMs: number };

  // The same work without the screen, on the harness page of the same database: the indexed
  // lookup of a barcode, and makeSale of the same one-line cash sale.
  await page.goto(harness.harnessUrl);
  await page.waitForFunction(() => window.tellimoroDataReady === true);
  const db = (await page.evaluate(
    async ({ codes, tries }) => {
      const load = new Function("p", "return import(p)") as (p: string) => Promise<any>;
      const { currentDb } = await load("/data/db.ts");
      const { makeSale } = await load("/lib/selling/index.ts");
      const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
      const lookupMs: number[] = [];
      for (let i = 0; i < tries; i++) {
        const t0 = performance.now();
        await currentDb().products.where("barcode").equals(codes[i]).first();
        lookupMs.push(performance.now() - t0);
      }
      const writeMs: number[] = [];
      for (let i = 0; i < tries; i++) {
        const product = await currentDb().products.where("barcode").equals(codes[tries + i]).first();
        const line = { product_id: product.id, name: product.name, unit: "pc", factor: 1, qty: 1, price: product.sell_price, line_total: product.sell_price };
        const t0 = performance.now();
        await makeSale({ kind: "sale", customer_id: null, customer_name: "", items: [line], paid: line.price, method: "cash" });
        writeMs.push(performance.now() - t0);
      }
      return { lookup: median(lookupMs), write: median(writeMs) };
    },
    { codes, tries: TRIES },
  )) as { lookup: number; write: number };

  const row = (label: string, ms: number, base: number, baseLabel: string, under: number) => {
    const ratio = ms / base;
    const flags = [ratio <= RATIO_TARGET ? "" : `above ${RATIO_TARGET}x`, ms < under ? "" : `not under ${under} ms`].filter(Boolean);
    console.log(
      `  ${label.padEnd(26)} median ${ms.toFixed(2).padStart(7)} ms   ${baseLabel.padEnd(24)} median ${base.toFixed(2).padStart(6)} ms   ratio ${ratio.toFixed(2)}x${flags.length ? `  ${flags.join(", ").toUpperCase()}` : ""}`,
    );
  };
  console.log(
    `sale screen, ${PRODUCTS} products${history ? " and a busy year of history" : ""}, wide till, ${TRIES} tries each ` +
      `(targets: a scan under ${FRAME_MS} ms, F9 at most ${RATIO_TARGET}x makeSale and under ${SAVE_MS} ms)`,
  );
  row("wedge burst to line shown", scanMs, db.lookup, "indexed barcode lookup", FRAME_MS);
  row("F9 to saved moment", saveMs, db.write, "makeSale write alone", SAVE_MS);
  const coldRatio = cold.scanAt / bare.productsMs;
  console.log(
    `  cold start to a scan shown ${cold.scanAt.toFixed(0).padStart(7)} ms   bare getAll of products ${bare.productsMs.toFixed(0).padStart(7)} ms   ratio ${coldRatio.toFixed(2)}x (target at most 1.5x; from the page's start)${coldRatio <= 1.5 ? "" : "  ABOVE TARGET"}`,
  );
  console.log(
    `  balances at that start     ${cold.balancesAt.toFixed(0).padStart(7)} ms   bare getAll of sales    ${bare.salesMs.toFixed(0).padStart(7)} ms   ` +
      `(${cold.kept ? "from the figures kept on the device" : "worked out from the tables"}; target less than the getAll)${cold.balancesAt < bare.salesMs ? "" : "  ABOVE TARGET"}`,
  );
} finally {
  await context.close();
  await harness.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
