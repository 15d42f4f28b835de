import { describe, expect, it, afterAll } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { startDesktop, type DesktopRun } from "./lib/desktop";

describe("desktop program start", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) await r.stop();
  });

  it("opens main at zembro://localhost/app, writes the bundle state, and stays the only instance", async () => {
    const first = startDesktop();
    runs.push(first);
    await first.waitForLine("asked for zembro://localhost/app");
    const lines = first.lines();
    expect(lines[0]).toBe("started");
    expect(lines.indexOf(`data folder ${first.dataDir}`)).toBeGreaterThan(0);
    expect(lines.indexOf("window open")).toBeGreaterThan(lines.indexOf(`data folder ${first.dataDir}`));
    expect(fs.readFileSync(path.join(first.dataDir, "updates/ota.json"), "utf8")).toBe(
      '{"app_code":486179,"current":null,"next":null,"last_good":null,"trial":false,"failed":[]}',
    );

    // A second start on the same account hands over and ends with 0, touching no bundle state.
    const before = fs.statSync(path.join(first.dataDir, "updates/ota.json")).mtimeMs;
    const second = startDesktop({ home: first.home, smokeLog: path.join(first.home, "second.log"), args: ["--from-second"] });
    runs.push(second);
    expect(await second.exited).toBe(0);
    expect(second.lines()).not.toContain("window open");
    expect(fs.statSync(path.join(first.dataDir, "updates/ota.json")).mtimeMs).toBe(before);
    expect(first.child.exitCode).toBeNull();
  });

  it("says it could not start when there is no data folder", async () => {
    const run = startDesktop({ env: { HOME: "relative", XDG_DATA_HOME: "" } });
    runs.push(run);
    expect(await run.exited).toBe(101);
    expect(run.stderr()).toContain("Tellimoro could not start: ");
  });
});
