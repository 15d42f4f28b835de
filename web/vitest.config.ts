import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import SlowestFiles from "../scripts/lib/slowest-files";
import react from "@vitejs/plugin-react";
import { inlineDictionaries } from "./lib/i18n/testing/inline-dictionaries";
import { calibrate, within } from "../scripts/lib/patience";

calibrate();

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  plugins: [inlineDictionaries(), react()],
  test: {
    reporters: ["default", new SlowestFiles("unit")],
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["**/node_modules/**", "**/*.e2e.ts"],
    environment: "node",
    setupFiles: ["./test-setup.ts"],
    // A test that waits for a database or a drawing must not fail for a busy machine alone.
    testTimeout: within(20_000),
    hookTimeout: within(20_000),
    // Each file in a thread of its own rather than a process: a quarter less of a small
    // machine's time goes on starting them.
    pool: "threads",
    passWithNoTests: true,
  },
});
