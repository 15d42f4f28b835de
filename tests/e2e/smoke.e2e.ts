import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir } from "./lib/paths";
import { bundlePage, seedStore } from "./bundles-helpers";

// A loopback port with nobody listening: CUPS calls fail at once.
async function closedPort(): Promise<number> {
  const server = net.createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = (server.address() as net.AddressInfo).port;
  await new Promise((resolve) => server.close(resolve));
  return port;
}

describe("smoke-test mode", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) await r.stop();
  });

  it("logs the start and the ready report, prints to the printer it is given, and ends with 0", async () => {
    const home = tempDir("home");
    seedStore(home, { current: "r1", last_good: "r1" }, { r1: bundlePage("r1", `await invoke("ota_ready");`) });
    const run = startDesktop({
      home,
      env: {
        TELLIMORO_SMOKE: path.join(home, "from-environment.log"),  // the --smoke= argument wins
        TELLIMORO_SMOKE_PRINTER: "Missing Counter",
        CUPS_SERVER: `127.0.0.1:${await closedPort()}`,
      },
    });
    runs.push(run);
    expect(await run.exited).toBe(0);
    const lines = run.lines();
    expect(lines[0]).toBe("started");
    expect(lines.indexOf("window open")).toBeGreaterThan(lines.indexOf(`data folder ${run.dataDir}`));
    expect(lines.slice(-3)).toEqual([
      "printers: []",
      'print Missing Counter: Err("unreachable")',
      "ready app=0.2.0 code=486179",
    ]);
    expect(fs.existsSync(path.join(home, "from-environment.log"))).toBe(false);
  });
});
