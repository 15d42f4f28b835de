// A help search keystroke over the whole library in Debian's Chromium: the median over queries
// in four languages typed letter by letter, beside a plain substring scan (ROUNDS=, 20 by default).
import fs from "node:fs";
import { launchChromium, releaseSharedBrowser } from "../tests/e2e/lib/chromium";
import { startHarnessServer } from "../web/data/testing/dev-server";

const ROUNDS = Number(process.env.ROUNDS ?? 20);
const FLOOR_MS = 5;

const harness = await startHarnessServer();
const { context, userDataDir } = await launchChromium();
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(harness.harnessUrl.replace("/data/testing/harness.html", "/data/bench/help-search.html"));
  await page.waitForFunction("typeof window.runHelpSearchBench === 'function'");
  // The library as written, then twice its size for the headroom a growing library needs.
  for (const copies of [1, 2]) {
    const r = (await page.evaluate(`window.runHelpSearchBench(${ROUNDS}, ${copies})`)) as { tutorials: number; keystrokes: number; searchMs: number; scanMs: number };
    console.log(`help search, ${r.tutorials} tutorials in two languages, ${r.keystrokes} keystrokes`);
    console.log(`  searchTutorials  median ${r.searchMs.toFixed(3)} ms (floor: under ${FLOOR_MS} ms)${r.searchMs < FLOOR_MS ? "" : "  ABOVE FLOOR"}`);
    console.log(`  substring scan   mean   ${r.scanMs.toFixed(3)} ms`);
    console.log(`  ratio            ${(r.searchMs / Math.max(r.scanMs, 0.0001)).toFixed(1)}x`);
  }
} finally {
  await context.close();
  await releaseSharedBrowser();
  await harness.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
