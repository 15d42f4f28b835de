import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { execFile, execFileSync, spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { promisify } from "node:util";
import { startBackend, type Backend } from "../../backend/testing/start";
import { publishBundle, withdrawBundle } from "../../backend/testing/bundles";
import { endProcessGroup } from "./lib/desktop";
import { editWindowPages } from "./lib/driver-bundle";
import { appBinary, repoRoot, tempDir } from "./lib/paths";
import { readStore, updatesDir } from "./bundles-helpers";
import { within } from "../../scripts/lib/patience";

const run = promisify(execFile);

// The interface as a release would build it, pointed at this test's backend, with its own
// version. Each build has its own output folder, so it need not wait for other builds.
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
  return out;
}

function zipFolder(dir: string): Buffer {
  const out = `${dir}.zip`;
  execFileSync("zip", ["-q", "-r", "-X", out, "."], { cwd: dir });
  const bytes = fs.readFileSync(out);
  fs.rmSync(out);
  return bytes;
}

/**
 * The program with its window, outside smoke-test mode (a ready report does not end it), on a
 * virtual display that the test can look at and click on.
 */
function startWindow(home: string) {
  let err = "";
  const auth = path.join(home, ".Xauthority-test");
  const displayFile = path.join(home, ".display");
  const child: ChildProcess = spawn(
    "xvfb-run",
    ["-a", "-f", auth, "-s", "-screen 0 1280x800x24", "sh", "-c", 'printf %s "$DISPLAY" > "$1"; exec "$0"', appBinary, displayFile],
    {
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
    },
  );
  child.stderr?.on("data", (d) => (err += d.toString()));
  const exited = new Promise<number | null>((resolve) => child.on("exit", (code) => resolve(code)));
  const x = () => ({ ...process.env, DISPLAY: fs.readFileSync(displayFile, "utf8"), XAUTHORITY: auth });
  return {
    stderr: () => err,
    exited,
    /** A click of the left button at a point of the screen. */
    click: async (at: { x: number; y: number }) => {
      await run("xdotool", ["mousemove", "--sync", String(at.x), String(at.y), "click", "1"], { env: x() });
    },
    /** The screen as RGB bytes, 1280 × 800. */
    screen: async () => (await run("import", ["-window", "root", "-depth", "8", "rgb:-"], { env: x(), encoding: "buffer", maxBuffer: 16 << 20 })).stdout as Buffer,
    // The whole group, so that the next start on this home finds no instance still holding it.
    stop: async () => {
      if (child.pid) await endProcessGroup(child.pid);
      await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    },
  };
}

async function until<T>(what: string, probe: () => T | undefined | false, timeoutMs: number, stderr: () => string): Promise<T> {
  const deadline = Date.now() + within(timeoutMs);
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

// A visible mark in the newer bundle's page, above whatever the interface draws.
function markPage(dir: string, version: string): void {
  const mark = `<p id="bundle-marker" style="position:fixed;left:8px;bottom:8px;z-index:2147483647;margin:0"><img src="/bundle-marker.svg" width="24" height="24" alt="${version}"></p>`;
  editWindowPages(dir, (html) => html.replace("<body>", `<body>${mark}`));
  fs.writeFileSync(path.join(dir, "bundle-marker.svg"), '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><rect width="24" height="24" fill="#0a7"/></svg>');
}

/** Whether the program has left e2e.1 for e2e.2 within a while after a click. */
async function switched(home: string): Promise<boolean> {
  const deadline = Date.now() + within(15_000);
  while (Date.now() < deadline) {
    if (readStore(home).current === "e2e.2") return true;
    await new Promise((r) => setTimeout(r, 200));
  }
  return false;
}

async function untilAsync<T>(what: string, probe: () => Promise<T | undefined>, timeoutMs: number, stderr: () => string): Promise<T> {
  const deadline = Date.now() + within(timeoutMs);
  for (;;) {
    const value = await probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`${what} not seen in ${timeoutMs} ms; stderr:\n${stderr()}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

/**
 * A watcher in the running bundle's page: each time the reload offer's button (named by its text,
 * in a toast) has come to rest somewhere new, it reports where it is on the screen to a listener
 * of the test.
 * Found by its name rather than its look, the offer is the same in either theme.
 */
function watchOffer(dir: string, port: number): void {
  const script = `(function(){var last="";var sent="";setInterval(function(){` +
    `var b=[].slice.call(document.querySelectorAll("[data-sonner-toast] button")).filter(function(e){return e.textContent.trim()==="Reload"})[0];if(!b)return;` +
    `var r=b.getBoundingClientRect();var at=JSON.stringify({x:Math.round(window.screenX+r.left+r.width/2),y:Math.round(window.screenY+r.top+r.height/2),width:Math.round(r.width)});` +
    `if(r.width>0&&at===last&&at!==sent){sent=at;fetch("http://127.0.0.1:${port}/offer",{method:"POST",body:at}).catch(function(){sent=""})}last=at},250)})();`;
  editWindowPages(dir, (html) => html.replace("</body>", `<script>${script}</script></body>`));
}

type Spot = { x: number; y: number; width: number };

/** The listener the watcher reports to: the button's first centre on the screen, and its latest. */
async function offerListener(): Promise<{ port: number; offer: Promise<Spot>; latest: () => Spot | undefined; close: () => Promise<void> }> {
  let latest: Spot | undefined;
  let found: (at: Spot) => void = () => {};
  const offer = new Promise<Spot>((r) => (found = r));
  const server = http.createServer((req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      res.writeHead(200, { "access-control-allow-origin": "*" });
      res.end();
      if (req.url === "/offer") found((latest = JSON.parse(body)));
    });
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  return { port: (server.address() as AddressInfo).port, offer, latest: () => latest, close: () => new Promise((r) => server.close(() => r())) };
}

/** Pixels of the mark's colour (#00aa77) on the screen. */
function markPixels(screen: Buffer): number {
  let n = 0;
  for (let i = 0; i + 2 < screen.length; i += 3) if (screen[i] === 0 && screen[i + 1] === 170 && screen[i + 2] === 119) n++;
  return n;
}

describe("interface updates in the desktop program", () => {
  let backend: Backend;
  let v1: string;
  let v2: string;
  let offers: Awaited<ReturnType<typeof offerListener>>;
  const cleanup: (() => Promise<void> | void)[] = [];

  beforeAll(async () => {
    backend = await startBackend();
    cleanup.push(() => backend.stop());
    offers = await offerListener();
    cleanup.push(() => offers.close());
    [v1, v2] = await Promise.all([buildInterface(backend, "e2e.1", 486180), buildInterface(backend, "e2e.2", 486181)]);
    cleanup.push(() => fs.rmSync(v1, { recursive: true, force: true }), () => fs.rmSync(v2, { recursive: true, force: true }));
    watchOffer(v1, offers.port);
    markPage(v2, "e2e.2");
  });
  afterAll(async () => {
    for (const c of cleanup.reverse()) await c();
  });

  it("finds, installs and offers a newer bundle, shows it after the reload, and drops it at the next start once withdrawn", async () => {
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

    // The check (at the latest the forced one, 20 s after start) downloads e2e.2, installs it,
    // queues it and offers the reload.
    const first = startWindow(home);
    cleanup.push(() => first.stop());
    await until("e2e.2 queued", () => readStore(home).next === "e2e.2", 60_000, first.stderr);
    expect(readStore(home)).toMatchObject({ current: "e2e.1", next: "e2e.2", last_good: "e2e.1", trial: false });
    expect(fs.readFileSync(path.join(updates, "e2e.2/index.html"), "utf8")).toBe(fs.readFileSync(path.join(v2, "index.html"), "utf8"));
    const button = await Promise.race([
      offers.offer,
      new Promise<never>((_, reject) => setTimeout(() => reject(new Error(`the reload offer not seen on screen; stderr:\n${first.stderr()}`)), within(60_000))),
    ]);
    expect(button.width).toBeGreaterThan(0);

    // Its button switches to e2e.2 at once; the new page reports ready and shows its mark. A
    // click that came while the toast was still moving on a busy machine is made again where
    // the button came to rest.
    await first.click(button);
    for (let tries = 1; tries < 3 && !(await switched(home)); tries++) await first.click(offers.latest() ?? button);
    await until("e2e.2 confirmed", () => readStore(home).last_good === "e2e.2", 60_000, () => `${JSON.stringify(readStore(home))}\n${first.stderr()}`);
    expect(readStore(home)).toEqual({ app_code: 486179, current: "e2e.2", next: null, last_good: "e2e.2", trial: false, failed: [] });
    // The state file is saved before the old folder is pruned.
    await until("e2e.1 pruned", () => fs.readdirSync(updates).sort().join() === "e2e.2,ota.json", 10_000, first.stderr);
    await untilAsync("the mark of e2e.2 on screen", async () => markPixels(await first.screen()) >= 400 || undefined, 30_000, first.stderr);

    // Withdrawn on the backend: the running e2e.2 learns it at its forced check...
    await withdrawBundle(backend, "e2e.2");
    await until("the withdrawal stored", () => inLocalStorage(dataDir, '"resetOnStart":true'), 60_000, first.stderr);
    expect(readStore(home)).toMatchObject({ current: "e2e.2", last_good: "e2e.2" });
    await first.stop();

    // ...and drops it at the next start: the built-in interface takes over and reports ready,
    // which removes the bundle's folder.
    const second = startWindow(home);
    cleanup.push(() => second.stop());
    await until("the bundle dropped", () => !fs.existsSync(path.join(updates, "e2e.2")), 30_000, second.stderr);
    expect(readStore(home)).toEqual({ app_code: 486179, current: null, next: null, last_good: null, trial: false, failed: [] });
    expect(markPixels(await second.screen())).toBe(0);
    await second.stop();
  });
});
