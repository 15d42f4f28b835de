// Once per run of the end-to-end suite, before any file: names the run, so that the files share
// what is made once per run (the interface build of backend-interface.ts, the migrated database
// cluster that every backend of the run starts from, and the Chromium in which each file makes
// its devices); afterwards stops and removes them.
//
// Each project of the suite's configuration calls it, one after another in the same process: the
// first makes the run's things and the others share them, and the last teardown removes them.
import fs from "node:fs";
import path from "node:path";
import type { BrowserServer } from "playwright-core";
import { makeTemplateCluster } from "../../../backend/testing/start";
import { SHARED_BROWSER_ENV, startSharedBrowser } from "./chromium";
import { sharedRunRoot } from "./run-shared";

interface Run {
  users: number;
  browser: BrowserServer | null;
}

// Kept on the process, since each project loads this module on its own.
const KEY = Symbol.for("tellimoro.e2e-run");
const holder = globalThis as unknown as Record<symbol, Run | undefined>;

export async function setup(): Promise<void> {
  const run = holder[KEY];
  if (run) {
    run.users++;
    return;
  }
  const mine: Run = { users: 1, browser: null };
  holder[KEY] = mine;
  process.env.TELLIMORO_E2E_RUN = `${Date.now()}-${process.pid}`;
  mine.browser = await startSharedBrowser();
  process.env[SHARED_BROWSER_ENV] = mine.browser.wsEndpoint();
  await makeTemplateCluster(path.join(sharedRunRoot(), "template"));
}

export async function teardown(): Promise<void> {
  const run = holder[KEY];
  if (!run || --run.users > 0) return;
  holder[KEY] = undefined;
  await run.browser?.close();
  fs.rmSync(sharedRunRoot(), { recursive: true, force: true });
}
