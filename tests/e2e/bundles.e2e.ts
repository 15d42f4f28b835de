import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir } from "./lib/paths";
import { bundlePage, readStore, seedStore, signalLine, updatesDir, zipBundle } from "./bundles-helpers";

// The real program under Xvfb, in smoke-test mode: a page's ota_ready ends the run with 0, so
// every run below ends by itself once its page has done its part.
describe("interface bundles in the desktop program", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) await r.stop();
  });
  const start = (home: string) => {
    const run = startDesktop({ home });
    runs.push(run);
    return run;
  };

  it("installs a bundle, queues it, serves it after a restart, and confirms it", async () => {
    const home = tempDir("home");
    const next = zipBundle({
      "index.html": bundlePage(
        "b2",
        `await signal("b2-served");
         const state = await invoke("ota_state");
         await signal("state-" + encodeURIComponent(JSON.stringify(state)));
         await invoke("ota_ready");`,
      ),
      "assets/app.js": "console.log('b2');\n",
    });
    seedStore(
      home,
      { current: "driver", last_good: "driver" },
      {
        driver: bundlePage(
          "driver",
          `const installed = await invoke("ota_install", { version: "b2", sha256: "${next.sha256.toUpperCase()}\\n", data: "${next.data}" });
           await signal("installed-" + installed.id);
           const refused = await invoke("ota_install", { version: "b3", sha256: "${"0".repeat(64)}", data: "${next.data}" }).catch((e) => e);
           await signal("refused-" + refused);
           await invoke("ota_next", { id: "b2" });
           await invoke("ota_ready");`,
        ),
      },
    );

    const first = start(home);
    expect(await first.exited).toBe(0);
    const lines = first.lines();
    expect(lines).toContain(signalLine("installed-b2"));
    expect(lines).toContain(signalLine("refused-checksum"));
    expect(lines.at(-1)).toBe("ready app=0.2.0 code=486179");
    expect(readStore(home)).toMatchObject({ current: "driver", next: "b2", trial: false });
    expect(fs.readFileSync(path.join(updatesDir(home), "b2/assets/app.js"), "utf8")).toBe("console.log('b2');\n");
    expect(fs.existsSync(path.join(updatesDir(home), "b3"))).toBe(false);

    const second = start(home);
    expect(await second.exited).toBe(0);
    const state = encodeURIComponent(JSON.stringify({ current: "b2", next: null, failed: [] }));
    expect(second.lines()).toContain(signalLine("b2-served"));
    expect(second.lines()).toContain(signalLine(`state-${state}`));
    expect(readStore(home)).toEqual({
      app_code: 486179,
      current: "b2",
      next: null,
      last_good: "b2",
      trial: false,
      failed: [],
    });
    // The ready report pruned every folder the state no longer names.
    expect(fs.readdirSync(updatesDir(home)).sort()).toEqual(["b2", "ota.json"]);
  });

  it("switches to a bundle at once with ota_apply and back to the built-in interface with ota_reset", async () => {
    const home = tempDir("home");
    seedStore(
      home,
      { current: "driver", last_good: "driver" },
      {
        driver: bundlePage(
          "driver",
          `const missing = await invoke("ota_apply", { id: "b4" }).catch((e) => e);
           await signal("apply-missing-" + missing);
           await invoke("ota_apply", { id: "b5" });`,
        ),
        b5: bundlePage(
          "b5",
          `const state = await invoke("ota_state");
           await signal("b5-served-" + state.current);
           await invoke("ota_reset");`,
        ),
      },
    );
    const run = start(home);
    await run.waitForLine(signalLine("apply-missing-not_found"));
    await run.waitForLine(signalLine("b5-served-b5"));
    const loads = () => run.lines().filter((l) => l === "asked for zembro://localhost/app").length;
    for (let i = 0; i < 100 && loads() < 3; i++) await new Promise((r) => setTimeout(r, 100));
    expect(loads()).toBe(3); // driver, b5, then the built-in interface
    expect(readStore(home)).toEqual({
      app_code: 486179,
      current: null,
      next: null,
      last_good: null,
      trial: false,
      failed: [],
    });
    await run.stop();
  });

  it("rolls back a bundle that never reports ready after 20 s and lists it as failed", async () => {
    const home = tempDir("home");
    seedStore(
      home,
      { current: "good", last_good: "good", next: "never" },
      {
        good: bundlePage("good", `await signal("good-served"); await invoke("ota_ready");`),
        never: bundlePage("never", `await signal("never-served");`),
      },
    );
    const run = start(home);
    await run.waitForLine(signalLine("never-served"));
    const servedAt = Date.now();
    expect(readStore(home)).toMatchObject({ current: "never", trial: true });

    await run.waitForLine(signalLine("good-served"), 60_000);
    expect(Date.now() - servedAt).toBeGreaterThanOrEqual(18_000);
    expect(await run.exited).toBe(0);
    expect(readStore(home)).toEqual({
      app_code: 486179,
      current: "good",
      next: null,
      last_good: "good",
      trial: false,
      failed: ["never"],
    });
  });
});
