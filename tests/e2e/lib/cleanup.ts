// Runs before every end-to-end file. Its afterAll runs after the file's own (after-hooks run in
// reverse order of registration): programs the file left running and devices it left open in
// the run's browser are stopped, then the temporary homes, profiles and bundles it made are
// removed, so that a run of the suite leaves /tmp as it was.
import { afterAll } from "vitest";
import { releaseSharedBrowser } from "./chromium";
import { stopAllDesktops } from "./desktop";
import { removeTempDirs } from "./paths";

afterAll(async () => {
  await stopAllDesktops();
  await releaseSharedBrowser();
  removeTempDirs();
});
