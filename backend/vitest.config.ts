import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import SlowestFiles from "../scripts/lib/slowest-files";
import { calibrate, within } from "../scripts/lib/patience";

calibrate();

// The backend suite: one real PostgreSQL cluster and gateway for all its files (globalSetup),
// exercised through the real client library.
export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  test: {
    reporters: ["default", new SlowestFiles("backend")],
    include: ["tests/**/*.test.ts"],
    environment: "node",
    globalSetup: ["./tests/global-setup.ts"],
    testTimeout: within(60_000),
    hookTimeout: within(60_000),
    fileParallelism: true,
  },
});
