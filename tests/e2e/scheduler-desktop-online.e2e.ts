// The desktop window on a machine whose only network is loopback (a network namespace of the
// test's own, no default route): the page still counts as online, so that synchronisation
// with a backend on this machine or the shop's network runs.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { endProcessGroup } from "./lib/desktop";
import { appBinary, tempDir } from "./lib/paths";
import { within } from "../../scripts/lib/patience";

const namespacesAllowed = spawnSync("unshare", ["-n", "true"]).status === 0;

/** A bundle whose page reports navigator.onLine on the console, as the active bundle of a new home. */
function homeWithProbe(): string {
  const home = tempDir("home");
  const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
  const bundle = path.join(updates, "online-probe");
  fs.mkdirSync(bundle, { recursive: true });
  fs.writeFileSync(path.join(bundle, "index.html"), '<!doctype html><html><head><script src="/probe.js"></script></head><body></body></html>');
  fs.writeFileSync(path.join(bundle, "probe.js"), 'console.log("ONLINE " + navigator.onLine);\n');
  fs.writeFileSync(
    path.join(updates, "ota.json"),
    JSON.stringify({ app_code: 486179, current: "online-probe", next: null, last_good: "online-probe", trial: false, failed: [] }),
  );
  return home;
}

describe.skipIf(!namespacesAllowed)("the desktop view's network state", () => {
  it("is online with loopback as the only network", async () => {
    const home = homeWithProbe();
    const env: NodeJS.ProcessEnv = {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, ".local/share"),
      XDG_CONFIG_HOME: path.join(home, ".config"),
      XDG_CACHE_HOME: path.join(home, ".cache"),
      XDG_RUNTIME_DIR: tempDir("runtime"),
      NO_AT_BRIDGE: "1",
      TELLIMORO_DEBUG_CONSOLE: "1",
    };
    delete env.GIO_USE_NETWORK_MONITOR;
    const child = spawn(
      "unshare",
      ["-n", "sh", "-c", 'ip link set lo up && exec "$@"', "sh", "xvfb-run", "-a", appBinary, `--smoke=${path.join(home, "smoke.log")}`],
      { env, stdio: ["ignore", "ignore", "pipe"], detached: true },
    );
    let err = "";
    child.stderr!.on("data", (d) => (err += d.toString()));
    const exited = new Promise((r) => child.on("exit", r));
    try {
      const deadline = Date.now() + within(60_000);
      while (!/ONLINE (true|false)/.test(err) && Date.now() < deadline && child.exitCode === null) await new Promise((r) => setTimeout(r, 100));
      expect(/ONLINE (true|false)/.exec(err)?.[0], err).toBe("ONLINE true");
    } finally {
      if (child.pid) await endProcessGroup(child.pid);
      await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    }
  });
});
