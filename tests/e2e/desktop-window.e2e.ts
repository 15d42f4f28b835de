// The desktop window as the page lives in it: a large command payload leaves the window and the
// page responsive, only a save the interface asked for reaches the Downloads folder, and the
// keyboard shortcuts reach the page instead of GTK.
import { afterAll, describe, expect, it } from "vitest";
import { execFileSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { desktopDisplay, startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir } from "./lib/paths";
import { seedStore, updatesDir } from "./bundles-helpers";
import { within } from "../../scripts/lib/patience";

const runs: DesktopRun[] = [];
afterAll(async () => {
  await Promise.all(runs.map((r) => r.stop()));
});

/** Starts the program on a page of its own (the active bundle `page`), console lines on stderr. */
function startOnPage(html: string, files: Record<string, string | Buffer> = {}): { run: DesktopRun; home: string } {
  const home = tempDir("home");
  seedStore(home, { current: "page", last_good: "page" }, { page: html });
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(updatesDir(home), "page", name), bytes);
  fs.mkdirSync(path.join(home, ".config"), { recursive: true });
  fs.writeFileSync(path.join(home, ".config/user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  const run = startDesktop({ home, smoke: false, env: { TELLIMORO_DEBUG_CONSOLE: "1" } });
  runs.push(run);
  return { run, home };
}

/** The JSON of the page's console line "REPORT <label> <json>", once it has been written. */
async function report(run: DesktopRun, label: string, timeoutMs = 90_000): Promise<unknown> {
  const deadline = Date.now() + within(timeoutMs);
  const pattern = new RegExp(`REPORT ${label} (.*)$`, "m");
  for (;;) {
    const m = pattern.exec(run.stderr());
    if (m) return JSON.parse(m[1]);
    if (Date.now() > deadline) throw new Error(`no report ${label}; stderr:\n${run.stderr().slice(-4000)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const say = `const say = (label, value) => console.log("REPORT " + label + " " + JSON.stringify(value));`;

describe("a large command payload", () => {
  it("installs a 60 MB bundle while a page timer ticking every 50 ms keeps ticking", async () => {
    // A stored (not deflated) archive: index.html and 60 MB that do not compress.
    const src = tempDir("big-bundle");
    fs.writeFileSync(path.join(src, "index.html"), "<!doctype html><title>big</title>");
    fs.writeFileSync(path.join(src, "filler.bin"), randomBytes(60 * 1024 * 1024));
    const zip = path.join(tempDir("big-zip"), "big.zip");
    execFileSync("zip", ["-q", "-0", "-X", zip, "index.html", "filler.bin"], { cwd: src });
    const bytes = fs.readFileSync(zip);
    const sha256 = createHash("sha256").update(bytes).digest("hex");

    // Each tick asks the window for app_info: a gap shows a page or a window that stood still.
    const page = `<!doctype html><meta charset="utf-8"><title>install</title><script>
${say}
(async () => {
  const invoke = (cmd, args) => window.tellimoroDesktop.invoke(cmd, args);
  const { sha256 } = await (await fetch("/fixture.json")).json();
  const data = await (await fetch("/payload.txt")).text();
  await new Promise((r) => setTimeout(r, 500));
  const ticks = [], answers = [];
  const timer = setInterval(() => {
    ticks.push(performance.now());
    invoke("app_info").then(() => answers.push(performance.now()));
  }, 50);
  await new Promise((r) => setTimeout(r, 300));
  const asked = performance.now();
  let result;
  try {
    result = await invoke("ota_install", { version: "big-1", sha256, data });
  } catch (e) {
    result = { error: String(e) };
  }
  const ended = performance.now();
  await new Promise((r) => setTimeout(r, 300));
  clearInterval(timer);
  const longest = (times) => times.reduce((m, t, i) => (i ? Math.max(m, t - times[i - 1]) : 0), 0);
  say("install", { result, ms: Math.round(ended - asked), tickGap: Math.round(longest(ticks)), answerGap: Math.round(longest(answers)), ticks: ticks.length });
})();
</script>`;
    const { run, home } = startOnPage(page, { "payload.txt": bytes.toString("base64"), "fixture.json": JSON.stringify({ sha256 }) });
    const got = (await report(run, "install", 150_000)) as { result: unknown; ms: number; tickGap: number; answerGap: number; ticks: number };
    console.log(`60 MB install: ${got.ms} ms; longest gap between ticks ${got.tickGap} ms, between window answers ${got.answerGap} ms (${got.ticks} ticks)`);
    expect(got.result).toEqual({ id: "big-1" });
    expect(fs.existsSync(path.join(updatesDir(home), "big-1/filler.bin"))).toBe(true);
    // On an idle machine the longest gap stays under 100 ms (66 ms measured); a window that
    // stands still for the install shows gaps of seconds. The bound leaves room for a machine
    // busy with the other suites, which stretches every timer of the page.
    expect(got.tickGap).toBeLessThanOrEqual(500);
    // An answer makes the trip from the page to the window and back through two processes.
    expect(got.answerGap).toBeLessThanOrEqual(750);
  });
});

describe("downloads", () => {
  it("writes to Downloads only the saves the interface asked for, never what a frame or a page load brings", async () => {
    const page = `<!doctype html><meta charset="utf-8"><title>downloads</title><body><script>
${say}
(async () => {
  const saves = [];
  window.addEventListener("tellimoro-download", (e) => saves.push(e.detail));
  const frame = (src) => { const f = document.createElement("iframe"); f.src = src; document.body.append(f); };
  frame("data:application/octet-stream;base64,SGVsbG8=");
  frame("data:text/html,<p>shown</p>");
  frame("/archive.zip");
  const plain = document.createElement("a");
  plain.href = "data:application/octet-stream;base64,SGVsbG8=";
  document.body.append(plain);
  plain.click();
  await new Promise((r) => setTimeout(r, 1500));
  // What the interface's saveBlob does: a blob link with the file's name, clicked.
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob(["name,amount\\nMilk,60\\n"], { type: "text/csv" }));
  link.download = "sales.csv";
  document.body.append(link);
  link.click();
  await new Promise((r) => setTimeout(r, 1500));
  say("downloads", { saves, location: location.href });
})();
</script>`;
    const { run, home } = startOnPage(page, { "archive.zip": Buffer.from("PK\x05\x06" + "\0".repeat(18), "binary") });
    const got = (await report(run, "downloads")) as { saves: { name: string; file: string; saved: boolean }[]; location: string };
    expect(got.location).toBe("zembro://localhost/app");
    expect(got.saves).toEqual([{ name: "sales.csv", file: "sales.csv", saved: true }]);
    expect(fs.readdirSync(path.join(home, "Downloads"))).toEqual(["sales.csv"]);
  });
});

describe("keyboard shortcuts", () => {
  it("reach the page: F1, F2, F4, F9, Alt+1 to 5, Ctrl+K, / and Esc", async () => {
    const page = `<!doctype html><meta charset="utf-8"><title>keys</title><body style="height:100vh"><script>
${say}
window.addEventListener("keydown", (e) => {
  if (["Alt", "Control", "Shift", "Meta"].includes(e.key)) return; // the modifiers themselves
  const name = (e.ctrlKey ? "Ctrl+" : "") + (e.altKey ? "Alt+" : "") + (e.key === " " ? "Space" : e.key);
  say("key", { name, code: e.code });
  e.preventDefault();
});
say("ready", true);
</script>`;
    const { run } = startOnPage(page);
    await report(run, "ready");
    const found = desktopDisplay(run);
    if (!found) throw new Error("the program's display was not found");
    const env = { ...process.env, DISPLAY: found.display, XAUTHORITY: found.xauthority };
    const xdotool = (...args: string[]) => execFileSync("xdotool", args, { env, encoding: "utf8" });
    // A click gives the view the keyboard focus, as a user's first click does (there is no
    // window manager: the keyboard follows the pointer).
    xdotool("mousemove", "--sync", "400", "300", "click", "1");
    const keys = ["F1", "F2", "F4", "F9", "alt+1", "alt+2", "alt+3", "alt+4", "alt+5", "ctrl+k", "slash", "Escape"];
    for (const key of keys) {
      xdotool("key", "--clearmodifiers", key);
      await new Promise((r) => setTimeout(r, 150));
    }
    await new Promise((r) => setTimeout(r, 500));
    const got = [...run.stderr().matchAll(/REPORT key (.*)$/gm)].map((m) => (JSON.parse(m[1]) as { name: string; code: string }).name);
    expect(got).toEqual(["F1", "F2", "F4", "F9", "Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Ctrl+k", "/", "Escape"]);
  });
});
