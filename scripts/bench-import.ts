// Importing a list of 20,000 rows in Debian's Chromium, on the built interface (WWW= names another
// build than native-www): reading the CSV into items beside splitting its lines, and writing the
// products through the record writer (in its batches) beside bare IndexedDB puts of the same
// records and their outbox rows, into stores with the same indexes, in one transaction with the
// same durability. Timed by web/ui/testing/import-bench.ts, served beside the interface.
import { execSync } from "node:child_process";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";
import fs from "node:fs";

const ROWS = Number(process.env.ROWS ?? 20_000);
const RUNS = Number(process.env.RUNS ?? 5);
const WRITES = Number(process.env.WRITES ?? 3);
const PARSE_TARGET = 3;
const WRITE_TARGET = 1.5;

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const root = await interfaceWithSeed("import-bench", process.env.WWW);
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 420, height: 900 } });
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.addInitScript("window.__name = (f) => f;");
  page.on("pageerror", (e) => console.error("page error:", e));
  await page.goto(`${server.url}/__seed/import-bench.html`);
  const ready = await page.waitForFunction(() => window.importBenchReady, undefined, { timeout: 60_000 }).then((h) => h.jsonValue());
  if (ready !== true) throw new Error(String(ready));
  const before = load();
  const r = await page.evaluate(([rows, runs, writes]) => window.importBench!(rows, runs, writes), [ROWS, RUNS, WRITES] as const);
  const after = load();
  const fmt = (ms: number) => `${ms.toFixed(1)} ms`;
  const parseRatio = r.parseMs / r.splitMs;
  const writeRatio = r.writeMs / r.putMs;
  console.log(`import of ${ROWS} rows in Chromium, medians of ${RUNS} readings and ${WRITES} writes (${before}; after: ${after})`);
  console.log(`  reading the CSV into items  ${fmt(r.parseMs)}  floor (splitting the lines) ${fmt(r.splitMs)}  ratio ${parseRatio.toFixed(2)}x  target <= ${PARSE_TARGET}x  ${parseRatio <= PARSE_TARGET ? "ok" : "OVER"}`);
  console.log(`  writing through the writer  ${fmt(r.writeMs)}  floor (bare puts with outbox) ${fmt(r.putMs)}  ratio ${writeRatio.toFixed(2)}x  target <= ${WRITE_TARGET}x  ${writeRatio <= WRITE_TARGET ? "ok" : "OVER"}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  await server.close();
  removeTempDirs();
}
