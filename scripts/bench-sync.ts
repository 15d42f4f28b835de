// The first synchronisation of a large shop into an empty device database, in Debian's
// Chromium against the local backend: its time and rows per second beside the floor (the same
// pages fetched without storing them), in the same run. Sizes scale with SCALE (default 1).
// Beside them: the same pages stored alone, through Dexie and with bare IndexedDB puts at both
// durabilities, which is what one record per row costs in this browser at the least. Then the
// first sync again with the live data of the sale screen, the stock list and a customer list
// open (LIVE=0 leaves it out).
import { execSync } from "node:child_process";
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";
import { startBackend } from "../backend/testing/start";
import { seedSyncShop } from "./lib/sync-shop";

const SCALE = Number(process.env.SCALE ?? 1);
const LIVE = process.env.LIVE !== "0";
const LIVE_TARGET = 1.2;
const TARGET = 2;
const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");

const harness = await startHarnessServer();
const origin = new URL(harness.harnessUrl).origin;
const backend = await startBackend({ corsOrigins: [origin] });
const { context, userDataDir } = await launchChromium();
try {
  const shop = await seedSyncShop(backend, SCALE);
  const { email, password, businessId, sizes, total } = shop;
  console.log(`seeded ${total.toLocaleString("en")} rows in ${(shop.seedMs / 1000).toFixed(1)} s`);

  const before = load();
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(harness.harnessUrl.replace("/data/testing/harness.html", "/data/sync/bench/sync.html"));
  await page.waitForFunction("typeof window.runSyncBench === 'function'", null, { timeout: 120_000 });
  const args = { url: backend.url, key: backend.anonKey, email, password, businessId, live: LIVE };
  const r = (await page.evaluate(`window.runSyncBench(${JSON.stringify(args)})`)) as {
    sync: { ms: number; rows: number; stored: number };
    watched: { ms: number; rows: number; stored: number; reruns: number; screensMs: number } | null;
    again: { ms: number; rows: number; stored: number } | null;
    floorMs: number;
    floors: number[];
    floorRows: number;
    storeMs: number;
    bareMs: number;
    bareRelaxedMs: number;
  };
  const rate = (rows: number, ms: number) => Math.round(rows / (ms / 1000)).toLocaleString("en");
  const ratio = r.sync.ms / r.floorMs;
  console.log(
    `first sync of ${sizes.products.toLocaleString("en")} products, ${sizes.sales.toLocaleString("en")} sales, ` +
      `${sizes.payments.toLocaleString("en")} payments, ${sizes.stock_movements.toLocaleString("en")} movements (+1 business), ` +
      `pages of 500, 6 workers, strict durability (${before}; after: ${load()})`,
  );
  console.log(`  first sync        ${(r.sync.ms / 1000).toFixed(2)} s   ${rate(r.sync.rows, r.sync.ms)} rows/s   (${r.sync.stored.toLocaleString("en")} rows stored)`);
  console.log(`  floor (fetch only) ${(r.floorMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.floorMs)} rows/s   (runs: ${r.floors.map((f) => (f / 1000).toFixed(2)).join(" s, ")} s)`);
  const perRow = (ms: number) => `${Math.round((ms * 1000) / r.floorRows)} µs/row`;
  console.log(`  storing alone      ${(r.storeMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.storeMs)} rows/s   ${perRow(r.storeMs)}   (the same pages put into an empty database, no reads, no network)`);
  console.log(`  bare IndexedDB     ${(r.bareMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.bareMs)} rows/s   ${perRow(r.bareMs)}   (the same, one put() per row without Dexie, strict)`);
  console.log(`  bare, relaxed      ${(r.bareRelaxedMs / 1000).toFixed(2)} s   ${rate(r.floorRows, r.bareRelaxedMs)} rows/s   ${perRow(r.bareRelaxedMs)}   (the same, relaxed durability)`);
  if (r.watched && r.again) {
    // Beside the mean of the syncs with no screen run before and after it.
    const none = (r.sync.ms + r.again.ms) / 2;
    const live = r.watched.ms / none;
    console.log(
      `  with screens open  ${(r.watched.ms / 1000).toFixed(2)} s   ${rate(r.watched.rows, r.watched.ms)} rows/s   ` +
        `(the live data of the sale screen, stock list and a customer list open; ${r.watched.reruns} redraws)   ` +
        `${live.toFixed(2)}x the syncs with none (target at most ${LIVE_TARGET}x)${live <= LIVE_TARGET ? "" : "  ABOVE TARGET"}`,
    );
    // The part of it that is the screens' own script, measured in the page: less at the mercy of
    // other work on the machine than the difference of two syncs.
    console.log(`  screens' own work  ${(r.watched.screensMs / 1000).toFixed(2)} s   (values brought up to date and read in those redraws; ${((r.watched.screensMs / r.watched.ms) * 100).toFixed(1)}% of that sync)`);
    console.log(`  no screen, again   ${(r.again.ms / 1000).toFixed(2)} s   (after the sync with screens open; mean of the two with none ${(none / 1000).toFixed(2)} s)`);
  }
  console.log(`  ratio             ${ratio.toFixed(2)}x (target at most ${TARGET}x)${ratio <= TARGET ? "" : "  ABOVE TARGET"}`);
  console.log(`  sync / bare puts   ${(r.sync.ms / r.bareMs).toFixed(2)}x (what the sync costs beyond the browser's own cost of one record per row)`);
  if (r.sync.stored !== total || r.sync.rows !== total) {
    console.error(`  stored ${r.sync.stored} rows, pulled ${r.sync.rows}, expected ${total}`);
    process.exitCode = 1;
  }
} finally {
  await context.close();
  await releaseSharedBrowser();
  await harness.close();
  await backend.stop();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
