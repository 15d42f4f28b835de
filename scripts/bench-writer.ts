// The record writer against bare IndexedDB puts, in Debian's Chromium: the median time of a
// sale-shaped write transaction (24 records and their 24 outbox rows), 500 of each.
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";

const RUNS = Number(process.env.RUNS ?? 500);
const TARGET = 1.5;

const harness = await startHarnessServer();
const { context, userDataDir } = await launchChromium();
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(harness.harnessUrl.replace("/data/testing/harness.html", "/data/bench/writer.html"));
  await page.waitForFunction("typeof window.runWriterBench === 'function'");
  const r = (await page.evaluate(`window.runWriterBench(${RUNS})`)) as { runs: number; writerMs: number; rawMs: number };
  const ratio = r.writerMs / r.rawMs;
  console.log(`sale-shaped transaction, 24 records + 24 outbox rows, ${r.runs} runs, strict durability`);
  console.log(`  record writer      median ${r.writerMs.toFixed(3)} ms`);
  console.log(`  raw IndexedDB put  median ${r.rawMs.toFixed(3)} ms`);
  console.log(`  ratio              ${ratio.toFixed(2)}x (target at most ${TARGET}x)${ratio <= TARGET ? "" : "  ABOVE TARGET"}`);
} finally {
  await context.close();
  await releaseSharedBrowser();
  await harness.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
