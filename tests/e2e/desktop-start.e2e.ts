import { describe, expect, it, afterAll } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir } from "./lib/paths";

const DEFAULT_STATE = '{"app_code":486179,"current":null,"next":null,"last_good":null,"trial":false,"failed":[]}';

describe("desktop program start", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) await r.stop();
  });

  it("on a clean machine opens main at zembro://localhost/app and writes the bundle state", async () => {
    const run = startDesktop();
    runs.push(run);
    await run.waitForLine("asked for zembro://localhost/app");
    const lines = run.lines();
    expect(lines[0]).toBe("started");
    expect(lines.indexOf(`data folder ${run.dataDir}`)).toBeGreaterThan(0);
    expect(lines.indexOf("window open")).toBeGreaterThan(lines.indexOf(`data folder ${run.dataDir}`));
    expect(fs.readFileSync(path.join(run.dataDir, "updates/ota.json"), "utf8")).toBe(DEFAULT_STATE);
  });

  it("stays the only instance: a second start hands over and ends with 0, touching no bundle state", async () => {
    // A bundle that never reports ready keeps the first instance running for the whole test
    // (the built-in interface would end a smoke run as soon as it is ready).
    const home = tempDir("home");
    const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
    fs.mkdirSync(path.join(updates, "quiet"), { recursive: true });
    fs.writeFileSync(path.join(updates, "quiet/index.html"), "<!doctype html><title>quiet</title><p>quiet</p>");
    const state = '{"app_code":486179,"current":"quiet","next":null,"last_good":"quiet","trial":false,"failed":[]}';
    fs.writeFileSync(path.join(updates, "ota.json"), state);

    const first = startDesktop({ home });
    runs.push(first);
    await first.waitForLine("asked for zembro://localhost/app");
    const before = fs.statSync(path.join(updates, "ota.json")).mtimeMs;

    const second = startDesktop({ home, smokeLog: path.join(home, "second.log"), args: ["--from-second"] });
    runs.push(second);
    expect(await second.exited).toBe(0);
    expect(second.lines()).not.toContain("window open");
    expect(fs.statSync(path.join(updates, "ota.json")).mtimeMs).toBe(before);
    expect(fs.readFileSync(path.join(updates, "ota.json"), "utf8")).toBe(state);
    expect(first.child.exitCode).toBeNull();
  });

  it("says it could not start when there is no data folder", async () => {
    const run = startDesktop({ env: { HOME: "relative", XDG_DATA_HOME: "" } });
    runs.push(run);
    expect(await run.exited).toBe(101);
    expect(run.stderr()).toContain("Tellimoro could not start: ");
  });
});
