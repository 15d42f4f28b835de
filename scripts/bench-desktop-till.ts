// The till's cold start on a busy year's shop inside the desktop program's WebKitGTK view: the
// program is started afresh on a shop whose figures were kept by an earlier run, F2 is pressed as
// soon as its first page (/app) shows, the scanner is used as soon as the till takes scans, and
// the time from that page's start until the scan shows its line in the till, and until the
// customers' balances are there, is set beside bare getAll reads of the products and sales
// stores in the same view (medians of RUNS starts). The interface is installed as the active
// bundle with a driver script, since no test browser reaches the window; the shop is seeded by
// web/ui/testing/till-seed.ts.
import { execSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { startDesktop, type DesktopRun } from "../tests/e2e/lib/desktop";
import { installDriverBundle } from "../tests/e2e/lib/driver-bundle";
import { removeTempDirs, tempDir } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";

const PRODUCTS = Number(process.env.PRODUCTS ?? 20_000);
const HISTORY = Number(process.env.HISTORY ?? 1);
const RUNS = Number(process.env.RUNS ?? 3);
const TARGET = 1.5;

// In every page of the window: seeds the shop, makes one sale at the till so that the figures
// are kept, then on each later start of the program opens the till cold and reports its times,
// and reads the stores bare.
const DRIVER = String.raw`
(async () => {
  const cfg = await (await fetch("/bench-fixture.json")).json();
  const report = async (name, extra) =>
    (await fetch("http://127.0.0.1:" + cfg.port + "/at/" + name, { method: "POST", body: JSON.stringify(extra || {}) })).text();
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function waitFor(probe, what, ms = 600000) {
    const end = Date.now() + ms;
    for (;;) {
      const v = probe();
      if (v) return v;
      if (Date.now() > end) throw new Error("not seen: " + what);
      await sleep(2);
    }
  }
  // A scanner's burst, its keys stamped 2 ms apart as a scanner sends them.
  const scan = (code) => {
    const target = document.activeElement || document.body;
    const start = performance.now();
    [...code, "Enter"].forEach((key, i) => {
      const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      Object.defineProperty(event, "timeStamp", { value: start + i * 2 });
      target.dispatchEvent(event);
    });
  };
  const lineShown = (name) => document.querySelector('[data-page=sale] .sale-line[data-line="' + name + '"]');
  const tillReady = () => document.querySelector("[data-page=sale][data-ready]") && document.querySelector(".till-tile");
  const takesScans = () => document.querySelector("[data-page=sale][data-takes-scans]");
  const balancesMark = () => performance.getEntriesByName("live:useBalances")[0];
  const phase = localStorage.getItem("bench-phase") || "";
  try {
    if (location.pathname.startsWith("/__seed/")) {
      const seeded = await waitFor(() => window.tillSeeded, "the seeded shop", 3600000);
      if (typeof seeded === "string") throw new Error(seeded);
      if (phase === "seeding") {
        localStorage.setItem("bench-phase", "warm");
        await report("seeded", seeded);
        location.replace("/app");
        return;
      }
      await report("bare", await window.bareReads());
      return;
    }
    if (!phase) {
      localStorage.setItem("bench-phase", "seeding");
      localStorage.setItem("pembrix.language", "en");
      location.replace("/__seed/till-seed.html?products=" + cfg.products + "&history=" + cfg.history);
      return;
    }
    // The program opens at /app, where the person at the counter presses F2 for the till.
    // Cold, the scanner is used as soon as the till says it takes scans.
    // Where a start's time goes: the desk frame and its first page drawn, then the till taking scans.
    const steps = { frame: 0, till: 0 };
    const openTill = async (ready = tillReady) => {
      await waitFor(() => document.querySelector(".desk-frame main h1"), "the desk frame", 120000);
      steps.frame = performance.now();
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "F2", bubbles: true, cancelable: true }));
      await waitFor(ready, "the till", 120000);
      steps.till = performance.now();
    };
    if (phase === "warm") {
      await openTill();
      await waitFor(balancesMark, "the balances");
      await sleep(1000);
      scan(cfg.warmCode);
      await waitFor(() => lineShown(cfg.warmName), "the warm-up line", 30000);
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "F9", bubbles: true, cancelable: true }));
      await waitFor(() => document.querySelector(".saved-moment, .till-last"), "the saved sale", 60000);
      // The figures are kept a few seconds after the last change; the program is ended after that.
      localStorage.setItem("bench-phase", "cold");
      await report("warm");
      return;
    }
    if (phase === "cold") {
      const run = Number(localStorage.getItem("bench-run") || "0");
      localStorage.setItem("bench-run", String(run + 1));
      await openTill(takesScans);
      const code = cfg.codes[run % cfg.codes.length];
      const name = cfg.names[run % cfg.names.length];
      let shownAt = 0;
      for (let n = 0; n < 3 && !shownAt; n++) {
        scan(code);
        const end = performance.now() + 3000;
        while (!lineShown(name) && performance.now() < end) await sleep(1);
        if (lineShown(name)) shownAt = performance.now();
      }
      const m = await waitFor(balancesMark, "the balances");
      await report("cold", { scanAt: shownAt, balancesAt: m.startTime, kept: Boolean(m.detail && m.detail.kept), ...steps });
      location.replace("/__seed/till-seed.html");
    }
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 300) });
  }
})();
`;

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const home = tempDir("home");
const www = await interfaceWithSeed("till-seed", process.env.WWW);
const bundle = installDriverBundle(home, "bench-till", www, DRIVER, ["__seed/till-seed.html"]);
let waiting: { name: string; resolve: (body: any) => void } | null = null;
const heard: { name: string; body: any }[] = [];
const listener = http.createServer((req, res) => {
  let body = "";
  req.on("data", (d) => (body += d));
  req.on("end", () => {
    const name = (req.url ?? "").replace(/^\/at\//, "");
    res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
    res.end("ok");
    const parsed = body ? JSON.parse(body) : {};
    if (name === "error") console.error("in the window:", parsed);
    if (waiting && (waiting.name === name || name === "error")) {
      const w = waiting;
      waiting = null;
      w.resolve(name === "error" ? Promise.reject(new Error(JSON.stringify(parsed))) : parsed);
    } else heard.push({ name, body: parsed });
  });
});
await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
const port = (listener.address() as AddressInfo).port;
const step = 7919;
const codes = Array.from({ length: RUNS + 1 }, (_, i) => String(900000001 + ((i * step + 101) % (PRODUCTS - 3))));
const names = codes.map((c) => `Item ${String(Number(c) - 900000000).padStart(5, "0")}`);
fs.writeFileSync(
  path.join(bundle, "bench-fixture.json"),
  JSON.stringify({ port, products: PRODUCTS, history: HISTORY, warmCode: codes[RUNS], warmName: names[RUNS], codes: codes.slice(0, RUNS), names: names.slice(0, RUNS) }),
);

function next(name: string, ms: number): Promise<any> {
  const early = heard.findIndex((h) => h.name === name);
  if (early >= 0) return Promise.resolve(heard.splice(early, 1)[0].body);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no "${name}" from the window within ${ms / 1000} s`)), ms);
    waiting = { name, resolve: (v) => { clearTimeout(timer); resolve(v); } };
  });
}

let run: DesktopRun | undefined;
try {
  const t0 = performance.now();
  run = startDesktop({ home, smoke: false });
  const seeded = await next("seeded", 3_600_000);
  console.log(`seeded ${PRODUCTS} products and a busy year (${JSON.stringify(seeded.history)}) in the window in ${((performance.now() - t0) / 1000).toFixed(0)} s`);
  await next("warm", 900_000);
  await new Promise((r) => setTimeout(r, 10_000));
  await run.stop();
  const colds: { scanAt: number; balancesAt: number; kept: boolean; frame: number; till: number; load: string }[] = [];
  const bares: { salesMs: number; productsMs: number }[] = [];
  for (let i = 0; i < RUNS; i++) {
    const at = load();
    heard.length = 0;
    run = startDesktop({ home, smoke: false });
    colds.push({ ...(await next("cold", 600_000)), load: at });
    bares.push(await next("bare", 600_000));
    await run.stop();
    const c = colds[i];
    const b = bares[i];
    console.log(
      `  start ${i + 1}: desk frame drawn ${c.frame.toFixed(0)} ms, till takes scans ${c.till.toFixed(0)} ms, scan shown ${c.scanAt.toFixed(0)} ms, balances ${c.balancesAt.toFixed(0)} ms (${c.kept ? "kept figures" : "worked out"}); bare getAll products ${b.productsMs.toFixed(0)} ms, sales ${b.salesMs.toFixed(0)} ms (${c.load})`,
    );
  }
  const scan = median(colds.map((c) => c.scanAt));
  const balances = median(colds.map((c) => c.balancesAt));
  const products = median(bares.map((b) => b.productsMs));
  const sales = median(bares.map((b) => b.salesMs));
  console.log(`till cold start in the desktop program (WebKitGTK), ${PRODUCTS} products and a busy year, median of ${RUNS} starts`);
  console.log(`  cold start to a scan shown ${scan.toFixed(0).padStart(7)} ms   bare getAll of products ${products.toFixed(0).padStart(7)} ms   ratio ${(scan / products).toFixed(2)}x (target at most ${TARGET}x)${scan / products <= TARGET ? "" : "  ABOVE TARGET"}`);
  const fromF2 = median(colds.map((c) => c.scanAt - c.frame));
  console.log(`  of which F2 to the scan shown ${fromF2.toFixed(0).padStart(4)} ms   (the till's own part: ${(fromF2 / products).toFixed(2)}x the getAll; the rest is the page's scripts, the gate and the first page)`);
  console.log(`  balances at that start     ${balances.toFixed(0).padStart(7)} ms   bare getAll of sales    ${sales.toFixed(0).padStart(7)} ms   (target less than the getAll)${balances < sales ? "" : "  ABOVE TARGET"}`);
} finally {
  await run?.stop();
  listener.close();
  removeTempDirs();
}
