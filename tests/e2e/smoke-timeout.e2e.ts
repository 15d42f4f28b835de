import { afterAll, describe, expect, it } from "vitest";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir } from "./lib/paths";
import { bundlePage, seedStore } from "./bundles-helpers";
import { within } from "../../scripts/lib/patience";

// Its own file so that it runs beside the other suites: the watchdog really waits 90 s.
describe("smoke-test mode without a ready report", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) await r.stop();
  });

  it("ends with 1 after the watchdog's timeout line", async () => {
    const home = tempDir("home");
    seedStore(home, { current: "silent", last_good: "silent" }, { silent: bundlePage("silent", "") });
    const run = startDesktop({ home });
    runs.push(run);
    await run.waitForLine("window open");
    expect(await run.exited).toBe(1);
    const lines = run.lines();
    expect(lines[0]).toBe("started");
    expect(lines).not.toContain("ready app=0.2.0 code=486179");
    expect(lines.at(-1)).toBe("timeout: the screens never reported ready");
  }, within(150_000));
});
