import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Each file drives a Chromium or a desktop program (several processes each) and often a
// PostgreSQL cluster, so a worker wants about two cores; at least two, since some files mostly
// wait (the 90 s smoke watchdog, the 20 s trial rollback).
const workers = Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2)));

// End-to-end suites: real Chromium through playwright-core, the real desktop program under Xvfb.
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  test: {
    include: ["tests/e2e/**/*.e2e.ts", "web/**/*.e2e.ts"],
    testTimeout: 180_000,
    hookTimeout: 180_000,
    maxWorkers: workers,
    setupFiles: ["tests/e2e/lib/cleanup.ts"],
    reporters: ["default"],
  },
});
