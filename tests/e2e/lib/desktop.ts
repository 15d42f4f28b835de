import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { appBinary, tempDir } from "./paths";
import { within } from "../../../scripts/lib/patience";

export interface DesktopRun {
  child: ChildProcess;
  home: string;
  dataDir: string;
  smokeLog: string;
  /** Resolves with the exit code once the program has ended. */
  exited: Promise<number | null>;
  stderr: () => string;
  /** Lines of the smoke log so far. */
  lines: () => string[];
  waitForLine: (match: string | RegExp, timeoutMs?: number) => Promise<string>;
  stop: () => Promise<void>;
}

export interface DesktopOptions {
  home?: string;
  args?: string[];
  env?: Record<string, string>;
  smokeLog?: string;
  /** False starts the program as a user would, without smoke-test mode (which ends at "ready"). */
  smoke?: boolean;
  /** The virtual screen's size, "<width>x<height>" (1600x1000 unless given). */
  screen?: string;
}

/** Starts the real desktop program under its own virtual display, in smoke-test mode. */
export function startDesktop(opts: DesktopOptions = {}): DesktopRun {
  const home = opts.home ?? tempDir("home");
  const smokeLog = opts.smokeLog ?? path.join(home, "smoke.log");
  const dataDir = path.join(home, ".local/share/com.tellimoro.desktop");
  let err = "";
  const child = spawn(
    "xvfb-run",
    ["-a", "-s", `-screen 0 ${opts.screen ?? "1600x1000"}x24`, appBinary, ...(opts.smoke === false ? [] : [`--smoke=${smokeLog}`]), ...(opts.args ?? [])],
    {
      env: {
        ...process.env,
        HOME: home,
        XDG_DATA_HOME: path.join(home, ".local/share"),
        XDG_CONFIG_HOME: path.join(home, ".config"),
        XDG_CACHE_HOME: path.join(home, ".cache"),
        XDG_RUNTIME_DIR: tempDir("runtime"),
        NO_AT_BRIDGE: "1",
        ...(opts.smoke === false ? { TELLIMORO_SMOKE: "" } : {}),
        ...opts.env,
      },
      stdio: ["ignore", "pipe", "pipe"],
      detached: true,
    },
  );
  child.stdout?.on("data", () => {});
  child.stderr?.on("data", (d) => (err += d.toString()));
  const exited = new Promise<number | null>((resolve) => child.on("exit", (code) => resolve(code)));

  const lines = () => (fs.existsSync(smokeLog) ? fs.readFileSync(smokeLog, "utf8").split("\n").filter(Boolean) : []);
  const waitForLine = async (match: string | RegExp, timeoutMs = 60_000) => {
    const deadline = Date.now() + within(timeoutMs);
    let done = false;
    exited.then(() => (done = true));
    for (;;) {
      const hit = lines().find((l) => (typeof match === "string" ? l.includes(match) : match.test(l)));
      if (hit) return hit;
      if (done || Date.now() > deadline) {
        throw new Error(`smoke line ${match} not seen; log:\n${lines().join("\n")}\nstderr:\n${err}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  const stop = async () => {
    running.delete(run);
    if (child.pid) await endProcessGroup(child.pid);
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
  };
  const run: DesktopRun = { child, home, dataDir, smokeLog, exited, stderr: () => err, lines, waitForLine, stop };
  running.add(run);
  return run;
}

/** Programs started by this test file and not stopped yet. */
const running = new Set<DesktopRun>();

/** Stops what a test file left running, so that its folders can go. */
export async function stopAllDesktops(): Promise<void> {
  await Promise.all([...running].map((r) => r.stop()));
}

/** Whether a process group still has a member that is not a zombie. */
function groupAlive(pgid: number): boolean {
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const [state, , pgrp] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      if (Number(pgrp) === pgid && state !== "Z" && state !== "X") return true;
    } catch {
      // the process ended meanwhile
    }
  }
  return false;
}

/**
 * Ends a program started in a process group of its own (`detached`) and waits until every
 * member is gone. xvfb-run ends before the view's web and network processes do, and those still
 * write under HOME (the shader cache) for a moment: a home removed when only xvfb-run has ended
 * fails with ENOTEMPTY. Zombies count as gone, since nothing here reaps orphans.
 */
export async function endProcessGroup(pgid: number, graceMs = 5000): Promise<void> {
  const signal = (s: NodeJS.Signals) => {
    try {
      process.kill(-pgid, s);
    } catch {
      // the group is gone
    }
  };
  if (!groupAlive(pgid)) return;
  signal("SIGTERM");
  let deadline = Date.now() + graceMs;
  let killed = false;
  while (groupAlive(pgid)) {
    if (Date.now() > deadline) {
      if (killed) return;
      signal("SIGKILL");
      killed = true;
      deadline = Date.now() + within(2000);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

function descendants(pid: number): number[] {
  const children = new Map<number, number[]>();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(name)]);
    } catch {
      // the process ended meanwhile
    }
  }
  const out: number[] = [];
  const walk = (p: number) => (children.get(p) ?? []).forEach((c) => (out.push(c), walk(c)));
  walk(pid);
  return out;
}

/** The virtual display that xvfb-run gave the program, with its authority file. */
export function desktopDisplay(run: DesktopRun): { display: string; xauthority: string } | null {
  if (!run.child.pid) return null;
  for (const pid of descendants(run.child.pid)) {
    try {
      const env = fs.readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
      const get = (k: string) => env.find((e) => e.startsWith(`${k}=`))?.slice(k.length + 1);
      const display = get("DISPLAY");
      if (display) return { display, xauthority: get("XAUTHORITY") ?? "" };
    } catch {
      // not ours to read, or gone
    }
  }
  return null;
}

/** Runs xdotool on the program's display: real pointer moves, clicks and keys through GTK. */
export function xdotool(run: DesktopRun, ...args: string[]): string {
  const found = desktopDisplay(run);
  if (!found) throw new Error("the program's display was not found");
  const r = spawnSync("xdotool", args, { env: { ...process.env, DISPLAY: found.display, XAUTHORITY: found.xauthority }, encoding: "utf8", timeout: within(10_000) });
  if (r.status !== 0) throw new Error(`xdotool ${args.join(" ")}: ${r.stderr}`);
  return r.stdout;
}

/** The program's window on its virtual screen (xdotool's geometry of the window named Tellimoro). */
export function windowGeometry(run: DesktopRun): { x: number; y: number; width: number; height: number } | null {
  let out: string;
  try {
    out = xdotool(run, "search", "--name", "^Tellimoro$", "getwindowgeometry", "--shell");
  } catch {
    return null;
  }
  const value = (key: string) => Number(new RegExp(`^${key}=(\\d+)$`, "m").exec(out)?.[1] ?? NaN);
  const geometry = { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
  return Object.values(geometry).every(Number.isFinite) ? geometry : null;
}

/** Saves a PNG of the program's whole virtual screen (ImageMagick's `import`). */
export function screenshotDesktop(run: DesktopRun, file: string): void {
  const found = desktopDisplay(run);
  if (!found) throw new Error("the program's display was not found");
  const result = spawnSync("import", ["-display", found.display, "-window", "root", file], {
    env: { ...process.env, DISPLAY: found.display, XAUTHORITY: found.xauthority },
    encoding: "utf8",
    timeout: within(20_000),
  });
  if (result.status !== 0) throw new Error(`import failed: ${result.stderr || result.error}`);
}

/** Waits for a file the desktop program downloads and reads it as JSON. The download lands in
 * place while it is still being written, so the file is read until it is whole. */
export async function readDownloadedJson<T = Record<string, unknown>>(file: string, timeoutMs = 90_000): Promise<T> {
  const deadline = Date.now() + within(timeoutMs);
  for (;;) {
    try {
      return JSON.parse(fs.readFileSync(file, "utf8")) as T;
    } catch (error) {
      if (Date.now() > deadline) throw new Error(`${file} was not downloaded whole in time: ${String(error)}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}
