import { availableParallelism } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import SlowestFiles from "../../scripts/lib/slowest-files";
import { BaseSequencer, type TestSpecification } from "vitest/node";
import { calibrate, within } from "../../scripts/lib/patience";

// Each file drives a Chromium or a desktop program (several processes each) and often a
// PostgreSQL cluster, so a worker wants about two cores; at least two, since some files mostly
// wait (the 90 s smoke watchdog, the 20 s trial rollback).
const workers = Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2)));

// A worker wants about two cores; where the machine has fewer, each page gets a share of them.
const slowness = calibrate((2 * workers) / availableParallelism());
console.log(`browser tests: ${workers} workers, deadlines x${slowness.toFixed(2)} for this machine's speed and load`);

// Files that spend most of their time waiting on the program's own timers (the 90 s smoke
// watchdog, the forced update check 20 s after start, the 20 s trial rollback) start first, so
// that their waits overlap the other files also on a fresh clone, which has no earlier timings
// to sort by.
const WAITERS = ["smoke-timeout.e2e.ts", "update.e2e.ts", "bundles.e2e.ts"];

class WaitersFirst extends BaseSequencer {
  override async sort(files: TestSpecification[]): Promise<TestSpecification[]> {
    const rank = (f: TestSpecification) => {
      const i = WAITERS.indexOf(path.basename(f.moduleId));
      return i < 0 ? WAITERS.length : i;
    };
    return (await super.sort(files)).sort((a, b) => rank(a) - rank(b));
  }
}

// Files that run the interface's data layer in this process (a fake IndexedDB, the modules'
// own state, mocks and fake clocks): each in a process of its own. The others only drive
// browsers and programs, and share a worker's process one after another, which spares each of
// them the seconds of a busy machine that starting a process and importing the driver cost.
const IN_NODE = ["account", "admin-settings-reach", "etims-queue", "receipt-sync", "sales-list", "scheduler", "sync-backend-access", "sync-remote-config", "sync"].map(
  (name) => `tests/e2e/${name}.e2e.ts`,
);
const ALL = ["tests/e2e/**/*.e2e.ts", "web/**/*.e2e.ts"];

// End-to-end suites: real Chromium through playwright-core, the real desktop program under Xvfb.
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  test: {
    projects: [
      { extends: true, test: { name: "e2e", include: ALL, exclude: IN_NODE, isolate: false } },
      { extends: true, test: { name: "e2e-node", include: IN_NODE } },
    ],
    // A test that fails is tried once more; one that passes then is named at the end of the run
    // (scripts/lib/slowest-files.ts), so that what a busy machine brings out is seen, not hidden.
    retry: 1,
    testTimeout: within(180_000),
    hookTimeout: within(180_000),
    maxWorkers: workers,
    setupFiles: ["tests/e2e/lib/cleanup.ts", "tests/e2e/lib/app-start.ts"],
    globalSetup: ["tests/e2e/lib/run-setup.ts"],
    sequence: { sequencer: WaitersFirst },
    reporters: ["default", new SlowestFiles("e2e")],
    // Several Chromiums and desktop programs share the machine, so a page's answer to a click can
    // take seconds; the default second of expect.poll failed a test whose picture was still being
    // drawn.
    expect: { poll: { timeout: within(10_000), interval: 50 } },
  },
});
