import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { execFile, execFileSync, spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { startBackend, type Backend } from "../../backend/testing/start";
import { publishBundle, withdrawBundle } from "../../backend/testing/bundles";
import { startDesktop } from "./lib/desktop";
import { appBinary, repoRoot, tempDir } from "./lib/paths";
import { readStore, updatesDir } from "./bundles-helpers";

// Each build has its own output folder, so builds of other folders may run beside it.
const run = promisify(execFile);

// The interface as a release would build it, pointed at this test's backend, with its own version.
async function buildInterface(backend: Backend, version: string, code: number): Promise<string> {
  const out = tempDir(`www-${version}`);
  await run(path.join(repoRoot, "node_modules/.bin/vite"), ["build", "--config", "web/vite.config.ts", "--outDir", out, "--emptyOutDir", "--bypass-lock", "--logLevel", "warn"], {
    cwd: repoRoot,
    env: {
      ...process.env,
      VITE_SUPABASE_URL: backend.url,
      VITE_SUPABASE_PUBLISHABLE_KEY: backend.anonKey,
      VITE_BUNDLE_VERSION: version,
      VITE_BUNDLE_CODE: String(code),
    },
  });
  fs.writeFileSync(path.join(out, "bundle.json"), JSON.stringify({ version, code }));
  return out;
}

function zipFolder(dir: string): Buffer {
  const out = `${dir}.zip`;
  execFileSync("zip", ["-q", "-r", "-X", out, "."], { cwd: dir });
  const bytes = fs.readFileSync(out);
  fs.rmSync(out);
  return bytes;
}

/** The program with its window, outside smoke-test mode: a ready report does not end it. */
function startWindow(home: string) {
  let err = "";
  const child: ChildProcess = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x800x24", appBinary], {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, ".local/share"),
      XDG_CONFIG_HOME: path.join(home, ".config"),
      XDG_CACHE_HOME: path.join(home, ".cache"),
      XDG_RUNTIME_DIR: tempDir("runtime"),
      NO_AT_BRIDGE: "1",
      TELLIMORO_SMOKE: "",
    },
    stdio: ["ignore", "ignore", "pipe"],
    detached: true,
  });
  child.stderr?.on("data", (d) => (err += d.toString()));
  const exited = new Promise<number | null>((resolve) => child.on("exit", (code) => resolve(code)));
  return {
    stderr: () => err,
    exited,
    stop: async () => {
      if (child.exitCode === null && child.pid) {
        try {
          process.kill(-child.pid, "SIGTERM");
        } catch {}
      }
      await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    },
  };
}

async function until<T>(what: string, probe: () => T | undefined | false, timeoutMs: number, stderr: () => string): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = probe();
    if (value !== undefined && value !== false) return value;
    if (Date.now() > deadline) throw new Error(`${what} not seen in ${timeoutMs} ms; stderr:\n${stderr()}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// WebKit keeps a page's local storage in SQLite, each value as UTF-16 text; a value is on disk
// once its text is in the database file or its write-ahead log.
function inLocalStorage(dataDir: string, text: string): boolean {
  const base = path.join(dataDir, "webview/localstorage/zembro_localhost_0.localstorage");
  const needle = Buffer.from(text, "utf16le");
  return ["", "-wal"].some((suffix) => fs.existsSync(base + suffix) && fs.readFileSync(base + suffix).includes(needle));
}

// A visible mark in the newer bundle's page; the smoke log shows its request, served from
// that bundle's folder.
function markPage(dir: string, version: string): void {
  const index = path.join(dir, "index.html");
  const mark = `<p id="bundle-marker"><img src="/bundle-marker.svg" width="24" height="24" alt=""> ${version}</p>`;
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<body>", `<body>${mark}`));
  fs.writeFileSync(path.join(dir, "bundle-marker.svg"), '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><rect width="24" height="24" fill="#0a7"/></svg>');
}

describe("interface updates in the desktop program", () => {
  let backend: Backend;
  let v1: string;
  let v2: string;
  const cleanup: (() => Promise<void> | void)[] = [];

  beforeAll(async () => {
    backend = await startBackend();
    cleanup.push(() => backend.stop());
    [v1, v2] = await Promise.all([buildInterface(backend, "e2e.1", 486180), buildInterface(backend, "e2e.2", 486181)]);
    cleanup.push(() => fs.rmSync(v1, { recursive: true, force: true }), () => fs.rmSync(v2, { recursive: true, force: true }));
    markPage(v2, "e2e.2");
  });
  afterAll(async () => {
    for (const c of cleanup.reverse()) await c();
  });

  it("finds, installs and offers a newer bundle, runs it after the restart, and drops it once withdrawn", async () => {
    const home = tempDir("home");
    cleanup.push(() => fs.rmSync(home, { recursive: true, force: true }));
    const dataDir = path.join(home, ".local/share/com.tellimoro.desktop");
    const updates = updatesDir(home);
    // The running interface is e2e.1, a bundle built for this backend, trusted.
    fs.mkdirSync(updates, { recursive: true });
    fs.cpSync(v1, path.join(updates, "e2e.1"), { recursive: true });
    fs.writeFileSync(
      path.join(updates, "ota.json"),
      JSON.stringify({ app_code: 486179, current: "e2e.1", next: null, last_good: "e2e.1", trial: false, failed: [] }),
    );
    await publishBundle(backend, { version: "e2e.2", code: 486181, archive: zipFolder(v2) });

    // 1. The check (at the latest the forced one, 20 s after start) downloads e2e.2, installs
    // it, queues it and offers the reload.
    const first = startWindow(home);
    cleanup.push(() => first.stop());
    await until("e2e.2 queued", () => readStore(home).next === "e2e.2", 60_000, first.stderr);
    expect(readStore(home)).toMatchObject({ current: "e2e.1", next: "e2e.2", last_good: "e2e.1", trial: false });
    expect(fs.readFileSync(path.join(updates, "e2e.2/index.html"), "utf8")).toBe(fs.readFileSync(path.join(v2, "index.html"), "utf8"));
    await until("the pending update stored", () => inLocalStorage(dataDir, '"pending":{"version":"e2e.2","id":"e2e.2"}'), 20_000, first.stderr);
    expect(inLocalStorage(dataDir, '"lastResult":"downloaded e2e.2"')).toBe(true);
    await first.stop();

    // 2. The next start runs e2e.2 on trial; its interface reports ready (which ends a smoke run).
    const second = startDesktop({ home });
    cleanup.push(() => second.stop());
    expect(await second.exited).toBe(0);
    const lines = second.lines();
    expect(lines).toContain("asked for zembro://localhost/bundle-marker.svg");
    expect(lines.at(-1)).toBe("ready app=0.2.0 code=486179");
    expect(readStore(home)).toEqual({ app_code: 486179, current: "e2e.2", next: null, last_good: "e2e.2", trial: false, failed: [] });
    expect(fs.readdirSync(updates).sort()).toEqual(["e2e.2", "ota.json"]);

    // 3. Withdrawn on the backend: the running e2e.2 learns it at its next check...
    await withdrawBundle(backend, "e2e.2");
    const third = startWindow(home);
    cleanup.push(() => third.stop());
    await until("the withdrawal stored", () => inLocalStorage(dataDir, '"resetOnStart":true'), 60_000, third.stderr);
    expect(readStore(home)).toMatchObject({ current: "e2e.2", last_good: "e2e.2" });
    await third.stop();

    // 4. ...and drops it at the next start: the built-in interface takes over and reports ready,
    // which removes the bundle's folder.
    const fourth = startWindow(home);
    cleanup.push(() => fourth.stop());
    await until("the bundle dropped", () => !fs.existsSync(path.join(updates, "e2e.2")), 30_000, fourth.stderr);
    expect(readStore(home)).toEqual({ app_code: 486179, current: null, next: null, last_good: null, trial: false, failed: [] });
    await fourth.stop();
  });
});
