// Approving a stocktake of 5,000 counted products against bare IndexedDB puts of the same
// movements, in Debian's Chromium: the median of RUNS approvals (5 by default).
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";

const RUNS = Number(process.env.RUNS ?? 5);
const TARGET = 1.5;

const harness = await startHarnessServer();
const { context, userDataDir } = await launchChromium();
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(harness.harnessUrl.replace("/data/testing/harness.html", "/data/bench/stocktake.html"));
  await page.waitForFunction("typeof window.runStocktakeBench === 'function'");
  const r = (await page.evaluate(`window.runStocktakeBench(${RUNS})`)) as { runs: number; approveMs: number; rawMs: number };
  const ratio = r.approveMs / r.rawMs;
  console.log(`stocktake approval, 5,000 counted products, 5,000 movements, ${r.runs} runs`);
  console.log(`  approveStocktake   median ${r.approveMs.toFixed(1)} ms`);
  console.log(`  raw IndexedDB put  median ${r.rawMs.toFixed(1)} ms`);
  console.log(`  ratio              ${ratio.toFixed(2)}x (target at most ${TARGET}x)${ratio <= TARGET ? "" : "  ABOVE TARGET"}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await harness.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
