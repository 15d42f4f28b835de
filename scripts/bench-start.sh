#!/usr/bin/env bash
# Start-up figure: time from process start until the window's view asks for its first
# page (and then for the page's first script), for the desktop program beside a bare
# WebKitGTK window (tools/bare_window) that loads the same built page from a custom
# scheme. Both run alternately in one session on one virtual display; medians and
# their ratio are printed. Usage: scripts/bench-start.sh [runs]  (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
app=$PWD/$BUILD/src/main/tellimoro
bare=$PWD/$BUILD/tools/bare_window
for bin in "$app" "$bare"; do
  [ -x "$bin" ] || { echo "missing $bin: run make native first" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
runs=${1:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

node --input-type=module - "$app" "$bare" "$PWD/native-www" "$runs" "$work" <<'JS'
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const [app, bare, www, runsText, work] = process.argv.slice(2);
const runs = Number(runsText);
const PAGE = "asked for zembro://localhost/app";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function envFor(home) {
  return {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: path.join(home, ".local/share"),
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    XDG_RUNTIME_DIR: fs.mkdtempSync(path.join(work, "run-")),
    NO_AT_BRIDGE: "1",
    TELLIMORO_SMOKE: "",
  };
}

// Starts one process and notes, from its start, when each awaited line shows up in its log.
async function once(kind, home) {
  const log = path.join(work, `${kind}.log`);
  fs.rmSync(log, { force: true });
  const args = kind === "program" ? [`--smoke=${log}`] : [www, `--smoke=${log}`];
  const t0 = performance.now();
  const child = spawn(kind === "program" ? app : bare, args, { env: envFor(home), stdio: "ignore" });
  const exited = new Promise((r) => child.on("exit", r));
  let ended = false;
  exited.then(() => (ended = true));
  const seen = {};
  const deadline = t0 + 30_000;
  while (performance.now() < deadline) {
    const lines = fs.existsSync(log) ? fs.readFileSync(log, "utf8").split("\n") : [];
    const now = performance.now() - t0;
    const page = lines.indexOf(PAGE);
    if (page >= 0 && seen.page === undefined) seen.page = now;
    if (page >= 0 && seen.script === undefined && lines.slice(page + 1).some((l) => l.startsWith("asked for "))) {
      seen.script = now;
    }
    if (seen.loaded === undefined && lines.some((l) => l.startsWith("loaded "))) seen.loaded = now;
    if (seen.window === undefined && lines.includes("window open")) seen.window = now;
    if (seen.script !== undefined && (kind === "program" || seen.loaded !== undefined)) break;
    if (ended) break;
    await sleep(1);
  }
  if (!ended) child.kill("SIGTERM");
  await exited;
  if (seen.page === undefined || seen.script === undefined) throw new Error(`${kind}: the page was never asked for`);
  return seen;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const homes = { program: fs.mkdtempSync(path.join(work, "home-")), bare: fs.mkdtempSync(path.join(work, "home-")) };
const results = { program: [], bare: [] };
// One warm-up start each (first start creates the data folders), then alternate.
await once("program", homes.program);
await once("bare", homes.bare);
for (let i = 0; i < runs; i++) {
  for (const kind of i % 2 ? ["bare", "program"] : ["program", "bare"]) results[kind].push(await once(kind, homes[kind]));
}

const fig = (kind, key) => median(results[kind].map((r) => r[key]));
const row = (label, key) => {
  const p = fig("program", key), b = fig("bare", key);
  console.log(`${label.padEnd(38)} ${p.toFixed(1).padStart(9)} ${b.toFixed(1).padStart(12)} ${(p / b).toFixed(2).padStart(8)}`);
  return p / b;
};
console.log(`Start-up, median of ${runs} runs each, ms from process start:`);
console.log(`${"".padEnd(38)} ${"program".padStart(9)} ${"bare window".padStart(12)} ${"ratio".padStart(8)}`);
const ratio = row("view asks for zembro://localhost/app", "page");
row("view asks for the page's script", "script");
console.log(`(bare window: page loaded at ${fig("bare", "loaded").toFixed(1)} ms)`);
console.log(`(program: its window made, after its own set-up, at ${fig("program", "window").toFixed(1)} ms)`);
console.log(`The program takes ${ratio.toFixed(2)}x the bare window (target: at most 1.05x)${ratio <= 1.05 ? "" : "  ABOVE TARGET"}; load ${fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ")}.`);
JS
