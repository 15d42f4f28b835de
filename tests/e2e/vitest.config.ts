import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// End-to-end suites: real Chromium through playwright-core, the real desktop program under Xvfb.
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  test: {
    include: ["tests/e2e/**/*.e2e.ts", "web/**/*.e2e.ts"],
    testTimeout: 180_000,
    hookTimeout: 180_000,
    maxWorkers: 4,
    setupFiles: ["tests/e2e/lib/cleanup.ts"],
    reporters: ["default"],
  },
});
