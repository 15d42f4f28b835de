// Once per run of the end-to-end suite, before any file: names the run, so that the files share
// what is made once per run (the interface build of backend-interface.ts, the migrated database
// cluster that every backend of the run starts from, and the Chromium in which each file makes
// its devices); afterwards stops and removes them.
import fs from "node:fs";
import path from "node:path";
import type { BrowserServer } from "playwright-core";
import { makeTemplateCluster } from "../../../backend/testing/start";
import { SHARED_BROWSER_ENV, startSharedBrowser } from "./chromium";
import { sharedRunRoot } from "./run-shared";

let browser: BrowserServer | null = null;

export async function setup(): Promise<void> {
  process.env.TELLIMORO_E2E_RUN = `${Date.now()}-${process.pid}`;
  browser = await startSharedBrowser();
  process.env[SHARED_BROWSER_ENV] = browser.wsEndpoint();
  await makeTemplateCluster(path.join(sharedRunRoot(), "template"));
}

export async function teardown(): Promise<void> {
  await browser?.close();
  fs.rmSync(sharedRunRoot(), { recursive: true, force: true });
}
