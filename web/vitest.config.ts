import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import SlowestFiles from "../scripts/lib/slowest-files";
import react from "@vitejs/plugin-react";
import { inlineDictionaries } from "./lib/i18n/testing/inline-dictionaries";
import { calibrate, within } from "../scripts/lib/patience";

calibrate();

// Files that set the process's time zone (process.env.TZ), which a thread cannot: each of them
// runs in a process of its own.
const OWN_PROCESS = ["lib/insights/series.test.ts"];

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  plugins: [inlineDictionaries(), react()],
  test: {
    reporters: ["default", new SlowestFiles("unit")],
    environment: "node",
    setupFiles: ["./test-setup.ts"],
    // A test that fails is tried once more; one that passes then is named at the end of the run
    // (scripts/lib/slowest-files.ts), so that what a busy machine brings out is seen, not hidden.
    retry: 1,
    // A test that waits for a database or a drawing must not fail for a busy machine alone.
    testTimeout: within(20_000),
    hookTimeout: within(20_000),
    passWithNoTests: true,
    // One file per core. Vitest's own default keeps a core back for its main process, which
    // here only hands out files: on two cores that left one of them idle.
    maxWorkers: availableParallelism(),
    projects: [
      {
        extends: true,
        // Each file in a thread of its own rather than a process: a quarter less of a small
        // machine's time goes on starting them.
        test: { name: "unit", include: ["**/*.test.{ts,tsx}"], exclude: ["**/node_modules/**", "**/*.e2e.ts", ...OWN_PROCESS], pool: "threads" },
      },
      { extends: true, test: { name: "unit-own-process", include: OWN_PROCESS, pool: "forks" } },
    ],
  },
});
