import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { readStore } from "./bundles-helpers";

// The interface built into the program, as `make native` built it: in the desktop shell it
// reports ready as soon as its scripts run, which ends a smoke run with 0.
describe("smoke-test mode with the built-in interface", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) {
      await r.stop();
      fs.rmSync(r.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  });

  it("logs the start, serves the built-in page, and ends with the ready line and 0", async () => {
    const run = startDesktop();
    runs.push(run);
    expect(await run.exited).toBe(0);
    const lines = run.lines();
    expect(lines[0]).toBe("started");
    expect(lines).toContain("asked for zembro://localhost/app");
    expect(lines.at(-1)).toBe("ready app=0.2.0 code=486179");
    expect(readStore(run.home)).toEqual({ app_code: 486179, current: null, next: null, last_good: null, trial: false, failed: [] });
  });
});
