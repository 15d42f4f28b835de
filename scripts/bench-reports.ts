// The Reports page on a busy year's shop in Debian's Chromium, on the built interface: a fresh
// load of /more/reports to today's profit figures and to the daily summary drawn, beside one
// bare read of the whole sales table (getAll, no Dexie) in the same profile; at a quarter of the
// history and at the whole (SCALES=0.25,1). The shop is one in use: the figures that need all of
// history (balances, stock levels) are kept on the device, as after any sale. Then the same loads
// without any kept figures (the first start after an update of the interface, which keeps them
// anew), the summary also beside the bare reads of the four tables its balances and stock levels
// need. Then, once the page has read every table, a change of period to its figures drawn.
// Printed beside their targets and the machine's load.
import { execSync } from "node:child_process";
import fs from "node:fs";
import type { Page } from "playwright-core";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

/** The times the Reports page noted for its profit figures and its daily summary, once both are drawn. */
function reportTimes(page: Page): Promise<{ profit: number; summary: number }> {
  return page
    .waitForFunction(() => {
      const t = (window as unknown as { __reportTimes: Record<string, number> }).__reportTimes;
      return t.profit !== undefined && t.summary !== undefined && t;
    })
    .then((h) => h.jsonValue() as Promise<{ profit: number; summary: number }>);
}

const SCALES = (process.env.SCALES ?? "0.25,1").split(",").map(Number);
const ROUNDS = Number(process.env.ROUNDS ?? 5);
const LOAD_TARGET = 4;
const PERIOD_TARGET_MS = 110;
const HISTORY = ["sales", "payments", "returns", "stock_movements"];
const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// In every page: when the profit figures and the summary first appear, from the navigation's start.
const WATCH = `(() => {
  const seen = {};
  window.__reportTimes = seen;
  const look = () => {
    if (seen.profit === undefined && document.querySelector("[data-profit]")) seen.profit = performance.now();
    if (seen.summary === undefined && document.querySelector("[data-summary]")) seen.summary = performance.now();
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true });
})();`;

const root = await interfaceWithSeed("today-busy-seed", process.env.WWW);
const server = await serveBuiltInterface(root);
try {
  for (const scale of SCALES) {
    const { context, userDataDir } = await launchChromium({ viewport: { width: 390, height: 844 } });
    try {
      await context.addInitScript("window.__name = (f) => f;");
      await context.addInitScript(WATCH);
      const seedPage = await context.newPage();
      seedPage.on("pageerror", (e) => console.error("seed page error:", e));
      console.log(`seeding a busy year (scale ${scale})…`);
      await seedPage.goto(`${server.url}/__seed/today-busy-seed.html?scale=${scale}`);
      await seedPage.evaluate(() => localStorage.setItem("pembrix.language", "en"));
      const seeded = await seedPage.waitForFunction(() => window.todayBusySeeded, undefined, { timeout: 900_000 }).then((h) => h.jsonValue());
      if (seeded !== "ok") throw new Error(String(seeded));

      const bare = async (store: string) =>
        seedPage.evaluate(
          (name) =>
            new Promise<{ ms: number; rows: number }>((resolve, reject) => {
              const open = indexedDB.open("pembrix");
              open.onerror = () => reject(open.error);
              open.onsuccess = () => {
                const db = open.result;
                const t0 = performance.now();
                const req = db.transaction(name, "readonly").objectStore(name).getAll();
                req.onsuccess = () => {
                  const ms = performance.now() - t0;
                  db.close();
                  resolve({ ms, rows: req.result.length });
                };
                req.onerror = () => reject(req.error);
              };
            }),
          store,
        );
      await bare("sales");
      const floorLoad = load();
      const floors: number[] = [];
      let rows = 0;
      for (let i = 0; i < 3; i++) {
        const r = await bare("sales");
        floors.push(r.ms);
        rows = r.rows;
      }
      // The bare reads of everything the summary's all-of-history figures need, one after another.
      const fourTables: number[] = [];
      for (let i = 0; i < 3; i++) {
        let ms = 0;
        for (const store of HISTORY) ms += (await bare(store)).ms;
        fourTables.push(ms);
      }
      const fourFloor = median(fourTables);
      const floor = median(floors);

      const profits: number[] = [];
      const summaries: number[] = [];
      const page = await context.newPage();
      page.setDefaultTimeout(300_000);
      page.on("pageerror", (e) => console.error("page error:", e));
      // A device in use: a first visit reads every table, a sale is made (in another tab), and
      // the figures that need all of history are kept on the device after it, as they are
      // after any change.
      await page.goto(`${server.url}/more/reports`);
      await page.waitForFunction((names) => names.every((n) => performance.getEntriesByName(`live:table:${n}`).length > 0), HISTORY, { timeout: 600_000 });
      await seedPage.evaluate(() => window.todaySale!(5));
      await page.waitForTimeout(6000);
      await seedPage.close();
      const loadLoad = load();
      for (let i = 0; i < ROUNDS; i++) {
        await page.goto(`${server.url}/more/reports`);
        const times = await reportTimes(page);
        profits.push(times.profit);
        summaries.push(times.summary);
        console.log(`  fresh load ${i + 1}: profit figures ${times.profit.toFixed(0)} ms, daily summary ${times.summary.toFixed(0)} ms`);
      }

      // Without the kept figures: each load after they were taken off the device, from a file of
      // the same origin that runs none of the app (a page of the app would keep them again).
      const unkeptLoad = load();
      const unkept: { profit: number; summary: number }[] = [];
      for (let i = 0; i < ROUNDS; i++) {
        await page.goto(`${server.url}/precache.json`);
        await page.evaluate(
          () =>
            new Promise<void>((resolve, reject) => {
              const open = indexedDB.open("pembrix");
              open.onsuccess = () => {
                const tx = open.result.transaction("meta", "readwrite");
                tx.objectStore("meta").delete("derived:figures");
                tx.oncomplete = () => {
                  open.result.close();
                  resolve();
                };
                tx.onerror = () => reject(tx.error);
              };
            }),
        );
        await page.goto(`${server.url}/more/reports`);
        const times = await reportTimes(page);
        unkept.push(times);
        console.log(`  without kept figures ${i + 1}: profit figures ${times.profit.toFixed(0)} ms, daily summary ${times.summary.toFixed(0)} ms`);
      }

      // Every table read, then each period in turn.
      await page.waitForFunction((names) => names.every((n) => performance.getEntriesByName(`live:table:${n}`).length > 0), HISTORY, { timeout: 600_000 });
      await page.waitForTimeout(1000);
      const periodLoad = load();
      const changes: number[] = [];
      const periods = ["week", "month", "last", "today"];
      for (let i = 0; i < ROUNDS * periods.length; i++) {
        const period = periods[i % periods.length];
        const label = { week: "7 days", month: "This month", last: "Last month", today: "Today" }[period]!;
        const ms = await page.evaluate(
          ([p, text]) =>
            new Promise<number>((resolve) => {
              const button = [...document.querySelectorAll<HTMLButtonElement>('[role="radio"]')].find((b) => b.textContent === text)!;
              const t0 = performance.now();
              const done = () => requestAnimationFrame(() => resolve(performance.now() - t0));
              const obs = new MutationObserver(() => {
                if (document.querySelector(`[data-profit][data-period="${p}"]`)) {
                  obs.disconnect();
                  done();
                }
              });
              obs.observe(document.body, { subtree: true, childList: true, attributes: true });
              button.click();
            }),
          [period, label] as const,
        );
        changes.push(ms);
        await page.waitForTimeout(200);
      }

      const profit = median(profits);
      const summary = median(summaries);
      console.log(`Reports on a busy year at scale ${scale} (${rows.toLocaleString("en")} sales)`);
      console.log(`  bare read of the sales (getAll)     median ${floor.toFixed(0)} ms  (${floors.map((f) => f.toFixed(0)).join(", ")} ms; ${floorLoad})`);
      const verdict = (x: number) => `${(x / floor).toFixed(2)}x the bare read (target at most ${LOAD_TARGET}x)${x / floor <= LOAD_TARGET ? "" : "  ABOVE TARGET"}`;
      console.log(`  fresh load to today's profit        median ${profit.toFixed(0)} ms  ${verdict(profit)}  (${loadLoad})`);
      console.log(`  fresh load to the daily summary     median ${summary.toFixed(0)} ms  ${verdict(summary)}`);
      const unkeptProfit = median(unkept.map((u) => u.profit));
      const unkeptSummary = median(unkept.map((u) => u.summary));
      console.log(`  without kept figures, to the profit median ${unkeptProfit.toFixed(0)} ms  ${verdict(unkeptProfit)}  (${unkeptLoad})`);
      console.log(`  without kept figures, to the summary median ${unkeptSummary.toFixed(0)} ms  ${verdict(unkeptSummary)}`);
      console.log(
        `  bare reads of ${HISTORY.join(", ")}   median ${fourFloor.toFixed(0)} ms (${(fourFloor / floor).toFixed(2)}x the sales'; the summary without kept figures ${(unkeptSummary / fourFloor).toFixed(2)}x these)`,
      );
      const change = median(changes);
      console.log(
        `  change of period to its figures     median ${change.toFixed(0)} ms, slowest ${Math.max(...changes).toFixed(0)} ms over ${changes.length} changes (target at most ${PERIOD_TARGET_MS} ms; ${periodLoad})${change <= PERIOD_TARGET_MS ? "" : "  ABOVE TARGET"}`,
      );
    } finally {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    }
  }
} finally {
  await releaseSharedBrowser();
  await server.close();
  removeTempDirs();
}
