// A large shop's first sync inside the desktop program's WebKitGTK view, against the local
// backend: the sync into an empty database beside fetching the same pages without storing them
// and beside bare IndexedDB puts of those pages there, then the same sync with the live data of
// the sale screen, the stock list and a customer list open. The benchmark page of bench-sync is
// built and installed as the program's active bundle with a driver script, since no test
// browser reaches the window; it posts its figures to a listener on loopback. SCALE as there.
import { execSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { build } from "vite";
import { startBackend } from "../backend/testing/start";
import { startDesktop, type DesktopRun } from "../tests/e2e/lib/desktop";
import { installDriverBundle } from "../tests/e2e/lib/driver-bundle";
import { removeTempDirs, repoRoot, tempDir } from "../tests/e2e/lib/paths";
import { seedSyncShop } from "./lib/sync-shop";

const SCALE = Number(process.env.SCALE ?? 1);
const LIVE = process.env.LIVE !== "0";
const LIVE_TARGET = 1.2;

const DRIVER = String.raw`
(async () => {
  const cfg = await (await fetch("/bench-fixture.json")).json();
  const report = (name, body) =>
    fetch("http://127.0.0.1:" + cfg.port + "/at/" + name, { method: "POST", body: JSON.stringify(body) });
  try {
    const end = Date.now() + 120000;
    while (typeof window.runSyncBench !== "function") {
      if (Date.now() > end) throw new Error("the benchmark page did not load");
      await new Promise((r) => setTimeout(r, 20));
    }
    await report("done", await window.runSyncBench(cfg.args));
  } catch (e) {
    await report("error", { message: String(e && e.stack || e) });
  }
})();
`;

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");

const backend = await startBackend();
let run: DesktopRun | undefined;
let timer: ReturnType<typeof setTimeout> | undefined;
const listener = http.createServer();
try {
  const shop = await seedSyncShop(backend, SCALE);
  console.log(`seeded ${shop.total.toLocaleString("en")} rows in ${(shop.seedMs / 1000).toFixed(1)} s`);

  // The benchmark page, built as the bundle's only page.
  const www = tempDir("sync-www");
  await build({
    root: path.join(repoRoot, "web/data/sync/bench"),
    base: "/",
    configFile: false,
    logLevel: "silent",
    build: { outDir: www, emptyOutDir: true, target: "es2020", rollupOptions: { input: path.join(repoRoot, "web/data/sync/bench/sync.html") } },
  });
  fs.renameSync(path.join(www, "sync.html"), path.join(www, "index.html"));
  const home = tempDir("home");
  const bundle = installDriverBundle(home, "bench-sync", www, DRIVER);

  let done: (body: unknown) => void = () => {};
  let failed: (e: Error) => void = () => {};
  const result = new Promise<unknown>((resolve, reject) => ((done = resolve), (failed = reject)));
  listener.on("request", (req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
      res.end("ok");
      if (req.url === "/at/done") done(JSON.parse(body));
      else if (req.url === "/at/error") failed(new Error(`in the window: ${body}`));
    });
  });
  await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
  const port = (listener.address() as AddressInfo).port;
  const args = { url: backend.url, key: backend.anonKey, email: shop.email, password: shop.password, businessId: shop.businessId, live: LIVE, extras: false };
  fs.writeFileSync(path.join(bundle, "bench-fixture.json"), JSON.stringify({ port, args }));

  const before = load();
  run = startDesktop({ home, smoke: false });
  const timeout = new Promise<never>((_, reject) => (timer = setTimeout(() => reject(new Error("no figures from the window within 60 min")), 3_600_000)));
  const exited = run.exited.then((code) => Promise.reject(new Error(`the program ended (${code}): ${run?.stderr().slice(-2000)}`)));
  // Stopping the program at the end is no failure.
  exited.catch(() => {});
  const r = (await Promise.race([result, timeout, exited])) as {
    sync: { ms: number; rows: number; stored: number };
    watched: { ms: number; rows: number; stored: number; reruns: number; screensMs: number } | null;
    again: { ms: number; rows: number; stored: number } | null;
    floorMs: number;
    floors: number[];
    floorRows: number;
    bareMs: number;
  };
  const after = load();
  const s = (ms: number) => `${(ms / 1000).toFixed(2)} s`;
  const rate = (rows: number, ms: number) => `${Math.round(rows / (ms / 1000)).toLocaleString("en")} rows/s`;
  const perRow = (ms: number) => `${Math.round((ms * 1000) / r.floorRows)} µs/row`;
  console.log(`first sync of ${shop.total.toLocaleString("en")} rows in the desktop program (WebKitGTK), pages of 500, 6 workers (${before}; after: ${after})`);
  console.log(`  first sync         ${s(r.sync.ms)}   ${rate(r.sync.rows, r.sync.ms)}   (${r.sync.stored.toLocaleString("en")} rows stored)`);
  console.log(`  floor (fetch only) ${s(r.floorMs)}   ${rate(r.floorRows, r.floorMs)}   (runs: ${r.floors.map((f) => s(f)).join(", ")})`);
  console.log(`  bare IndexedDB     ${s(r.bareMs)}   ${rate(r.floorRows, r.bareMs)}   ${perRow(r.bareMs)}   (the same pages, one put() per row without Dexie)`);
  console.log(`  sync / bare puts   ${(r.sync.ms / r.bareMs).toFixed(2)}x   sync / floor ${(r.sync.ms / r.floorMs).toFixed(2)}x`);
  if (r.watched && r.again) {
    // Beside the mean of the syncs with no screen run before and after it.
    const none = (r.sync.ms + r.again.ms) / 2;
    const live = r.watched.ms / none;
    console.log(
      `  with screens open  ${s(r.watched.ms)}   ${rate(r.watched.rows, r.watched.ms)}   (the live data of the sale screen, stock list and a customer list; ${r.watched.reruns} redraws)   ` +
        `${live.toFixed(2)}x the syncs with none (target at most ${LIVE_TARGET}x)${live <= LIVE_TARGET ? "" : "  ABOVE TARGET"}`,
    );
    // The part of it that is the screens' own script, measured in the page: less at the mercy of
    // other work on the machine than the difference of two syncs.
    console.log(`  screens' own work  ${(r.watched.screensMs / 1000).toFixed(2)} s   (values brought up to date and read in those redraws; ${((r.watched.screensMs / r.watched.ms) * 100).toFixed(1)}% of that sync)`);
    console.log(`  no screen, again   ${(r.again.ms / 1000).toFixed(2)} s   (after the sync with screens open; mean of the two with none ${(none / 1000).toFixed(2)} s)`);
  }
  if (r.sync.stored !== shop.total || r.sync.rows !== shop.total) {
    console.error(`  stored ${r.sync.stored} rows, pulled ${r.sync.rows}, expected ${shop.total}`);
    process.exitCode = 1;
  }
} finally {
  clearTimeout(timer);
  await run?.stop();
  listener.close();
  await backend.stop();
  removeTempDirs();
}
