// Once per run of the end-to-end suite, before any file: names the run, so that the files share
// what is made once per run (the interface build of backend-interface.ts, and the migrated
// database cluster that every backend of the run starts from); afterwards removes it.
import fs from "node:fs";
import path from "node:path";
import { makeTemplateCluster } from "../../../backend/testing/start";
import { sharedRunRoot } from "./run-shared";

export async function setup(): Promise<void> {
  process.env.TELLIMORO_E2E_RUN = `${Date.now()}-${process.pid}`;
  await makeTemplateCluster(path.join(sharedRunRoot(), "template"));
}

export function teardown(): void {
  fs.rmSync(sharedRunRoot(), { recursive: true, force: true });
}
