// Exporting 100,000 sale lines in Debian's Chromium, on the built interface (WWW= names another
// build than native-www): the workbook beside CSV of the same rows, and the CSV beside a plain
// join of the same texts, each with the page's longest task while the file is made. Timed by
// web/ui/testing/export-bench.ts, served beside the interface (LINES=, RUNS=).
import { execSync } from "node:child_process";
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { removeTempDirs } from "../tests/e2e/lib/paths";
import { interfaceWithSeed } from "../tests/e2e/lib/seeded-interface";
import { serveBuiltInterface } from "../tests/e2e/lib/static-server";

const LINES = Number(process.env.LINES ?? 100_000);
const RUNS = Number(process.env.RUNS ?? 3);
const XLSX_TARGET = 5;
const CSV_TARGET = 2;
const TASK_LIMIT_MS = 100;

const load = () => execSync("uptime").toString().trim().replace(/^.*load average: /, "load ");
const root = await interfaceWithSeed("export-bench", process.env.WWW);
const server = await serveBuiltInterface(root);
const { context, userDataDir } = await launchChromium({ viewport: { width: 420, height: 900 } });
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.addInitScript("window.__name = (f) => f;");
  page.on("pageerror", (e) => console.error("page error:", e));
  await page.goto(`${server.url}/__seed/export-bench.html`);
  await page.waitForFunction(() => typeof window.exportBench === "function", undefined, { timeout: 60_000 });
  const before = load();
  const r = await page.evaluate(([lines, runs]) => window.exportBench!(lines, runs), [LINES, RUNS] as const);
  const after = load();
  const fmt = (ms: number) => `${ms.toFixed(1)} ms`;
  const verdict = (ok: boolean) => (ok ? "ok" : "OVER");
  const xlsxRatio = r.xlsxMs / r.csvMs;
  const csvRatio = r.csvMs / r.joinMs;
  console.log(`export of ${LINES} sale lines in Chromium, median of ${RUNS} (${before}; after: ${after})`);
  console.log(`  the sheet from the sales       ${fmt(r.sheetMs)}`);
  console.log(`  XLSX  ${fmt(r.xlsxMs)}  floor (CSV of the same rows) ${fmt(r.csvMs)}  ratio ${xlsxRatio.toFixed(2)}x  target <= ${XLSX_TARGET}x  ${verdict(xlsxRatio <= XLSX_TARGET)}  (${(r.xlsxBytes / 1e6).toFixed(1)} MB)`);
  console.log(`  CSV   ${fmt(r.csvMs)}  floor (plain join of the texts) ${fmt(r.joinMs)}  ratio ${csvRatio.toFixed(2)}x  target <= ${CSV_TARGET}x  ${verdict(csvRatio <= CSV_TARGET)}`);
  console.log(`  longest page task while making: XLSX ${fmt(r.xlsxLongest)}, CSV ${fmt(r.csvLongest)}  limit ${TASK_LIMIT_MS} ms  ${verdict(Math.max(r.xlsxLongest, r.csvLongest) <= TASK_LIMIT_MS)}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  await server.close();
  removeTempDirs();
}
