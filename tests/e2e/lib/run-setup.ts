// Once per run of the end-to-end suite, before any file: names the run, so that the files share
// what is built once per run (see backend-interface.ts); afterwards removes it.
import fs from "node:fs";
import { sharedBuildRoot } from "./backend-interface";

export function setup(): void {
  process.env.TELLIMORO_E2E_RUN = `${Date.now()}-${process.pid}`;
}

export function teardown(): void {
  fs.rmSync(sharedBuildRoot(), { recursive: true, force: true });
}
