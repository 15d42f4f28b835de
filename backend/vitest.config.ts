import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import SlowestFiles from "../scripts/lib/slowest-files";
import { calibrate, within } from "../scripts/lib/patience";

// The files mostly wait on the gateway and PostgreSQL, each making its own users and
// businesses, so they run several to a core on a small machine (at least four at once); each
// keeps about half a core busy, which the deadlines allow for.
const workers = Math.max(4, availableParallelism());
calibrate(workers / availableParallelism() / 2);

// The backend suite: one real PostgreSQL cluster and gateway for all its files (globalSetup),
// exercised through the real client library.
export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  test: {
    reporters: ["default", new SlowestFiles("backend")],
    include: ["tests/**/*.test.ts"],
    environment: "node",
    globalSetup: ["./tests/global-setup.ts"],
    // A test that fails is tried once more; one that passes then is named at the end of the run
    // (scripts/lib/slowest-files.ts), so that what a busy machine brings out is seen, not hidden.
    retry: 1,
    testTimeout: within(60_000),
    hookTimeout: within(60_000),
    fileParallelism: true,
    maxWorkers: workers,
  },
});
