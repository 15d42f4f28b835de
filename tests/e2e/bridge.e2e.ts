// The bridge in both hosts: the real desktop window (commands, outside links, frames, exports)
// and Chromium as the web site.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import type { AddressInfo } from "node:net";
import { build } from "vite";
import { launchChromium } from "./lib/chromium";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { repoRoot, tempDir } from "./lib/paths";
import { serveBuiltInterface } from "./lib/static-server";
import { within } from "../../scripts/lib/patience";

const EXTERNAL = "https://example.com/help?from=tellimoro&x=$(id)";

/** The bridge check page, built like the interface into a bundle folder of its own. */
async function buildCheckPage(): Promise<string> {
  const out = tempDir("bridge-page");
  await build({
    root: path.join(repoRoot, "tests/e2e/fixtures/bridge"),
    base: "/",
    configFile: false,
    logLevel: "silent",
    build: { outDir: out, emptyOutDir: true, target: "es2020" },
  });
  return out;
}

/** The "BRIDGE <label> <json>" lines of the page's console, label → JSON text. */
function reports(output: string): Map<string, string> {
  const found = new Map<string, string>();
  for (const m of output.matchAll(/BRIDGE (\S+) (.*)$/gm)) if (!found.has(m[1])) found.set(m[1], m[2]);
  return found;
}

async function until<T>(what: string, probe: () => T | undefined, explain: () => string, timeoutMs = 60_000): Promise<T> {
  const deadline = Date.now() + within(timeoutMs);
  for (;;) {
    const value = probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`${what} not seen:\n${explain()}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

let page: string;
beforeAll(async () => {
  page = await buildCheckPage();
});

describe("bridge in the desktop window", () => {
  let run: DesktopRun | undefined;
  let frameServer: http.Server | undefined;
  afterAll(async () => {
    await run?.stop();
    await new Promise((r) => (frameServer ? frameServer.close(r) : r(null)));
  });

  it("answers app_info and abilities, sends outside links to the system, keeps frames out and saves exports", async () => {
    const home = tempDir("home");
    const frameRequests: string[] = [];
    frameServer = http.createServer((req, res) => {
      frameRequests.push(req.url ?? "");
      res.end("<script>console.log('BRIDGE foreign_loaded true')</script>");
    });
    await new Promise<void>((r) => frameServer!.listen(0, "127.0.0.1", r));
    const port = (frameServer.address() as AddressInfo).port;

    // The check page as the active bundle.
    const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
    fs.cpSync(page, path.join(updates, "bridge-check"), { recursive: true });
    fs.writeFileSync(path.join(updates, "bridge-check/fixture.json"), JSON.stringify({ port, external: EXTERNAL }));
    fs.writeFileSync(
      path.join(updates, "ota.json"),
      JSON.stringify({ app_code: 486179, current: "bridge-check", next: null, last_good: "bridge-check", trial: false, failed: [] }),
    );

    // The default handler of web links records its one argument; exports go to ~/Exports.
    const received = path.join(home, "handler.txt");
    const script = path.join(home, "record.sh");
    fs.writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${received}'\n`, { mode: 0o755 });
    fs.mkdirSync(path.join(home, ".local/share/applications"), { recursive: true });
    fs.writeFileSync(
      path.join(home, ".local/share/applications/tellimoro-test-handler.desktop"),
      `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
    );
    fs.mkdirSync(path.join(home, ".config"), { recursive: true });
    fs.writeFileSync(
      path.join(home, ".config/mimeapps.list"),
      "[Default Applications]\nx-scheme-handler/http=tellimoro-test-handler.desktop\nx-scheme-handler/https=tellimoro-test-handler.desktop\n",
    );
    fs.writeFileSync(path.join(home, ".config/user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="$HOME/Exports"\n');

    run = startDesktop({ home, env: { TELLIMORO_DEBUG_CONSOLE: "1" } });
    const r = run;
    const seen = await until("the page's last report", () => (reports(r.stderr()).has("location") ? reports(r.stderr()) : undefined), r.stderr);

    expect(seen.get("desktop")).toBe("true");
    expect(seen.get("app_info")).toBe('{"name":"0.2.0","code":486179,"platform":"linux"}');
    expect(seen.get("abilities_command")).toBe('{"level":1,"list":["ota","open-external","network-printer","system-printer"]}');
    expect(seen.get("abilities")).toBe('{"level":1,"list":["ota","open-external","network-printer","system-printer"],"installer":""}');
    // The channel itself is visible to every frame; without the bridge's key nothing is called.
    expect(seen.get("keyless")).toBe('{"error":"calls are accepted only from the interface\'s own pages"}');

    // The click reached the system handler with the address unchanged; the window kept its page.
    const handled = await until("the handler's argument", () => (fs.existsSync(received) ? fs.readFileSync(received, "utf8") : undefined), r.stderr);
    expect(handled).toBe(`${EXTERNAL}\n`);
    expect(seen.get("location")).toBe('"zembro://localhost/app"');

    // Frames of other origins: the loopback site is never loaded; the sandboxed frame finds no bridge and is refused.
    const frame = await until("the sandboxed frame's call", () => reports(r.stderr()).get("frame_call"), r.stderr);
    expect(seen.get("frame_bridge")).toBe('"undefined"');
    expect(frame).toBe('{"error":"calls are accepted only from the interface\'s own pages"}');
    expect(r.lines()).toContain(`going to http://127.0.0.1:${port}/frame`); // asked for, and refused
    expect(frameRequests).toEqual([]);
    expect(reports(r.stderr()).has("foreign_loaded")).toBe(false);

    // The export answered success only once the file was in the Downloads folder.
    expect(seen.get("saved")).toBe("true");
    expect(fs.readFileSync(path.join(home, "Exports/sales-export.csv"), "utf8")).toBe("name,amount\nMilk,60\n");
    // A second export of the same name keeps the first; a name cannot pick another folder.
    expect([seen.get("saved_again"), seen.get("saved_outside")]).toEqual(["true", "true"]);
    expect(fs.readdirSync(path.join(home, "Exports")).sort()).toEqual(["escape.csv", "sales-export (1).csv", "sales-export.csv"]);
    expect(r.lines().filter((l) => l.startsWith("going to https://example.com"))).toEqual([]);
  });
});

describe("bridge on the web site (Chromium)", () => {
  it("rejects desktop commands with unsupported and offers level 0", async () => {
    const server = await serveBuiltInterface(page);
    const { context } = await launchChromium();
    try {
      const tab = await context.newPage();
      const lines: string[] = [];
      tab.on("console", (m) => lines.push(m.text()));
      await tab.goto(`${server.url}/app`);
      const seen = await until("the abilities report", () => (reports(lines.join("\n")).has("abilities") ? reports(lines.join("\n")) : undefined), () => lines.join("\n"));
      expect(seen.get("desktop")).toBe("false");
      expect(seen.get("app_info_error")).toBe('"unsupported"');
      expect(seen.get("abilities")).toBe('{"level":0,"list":[],"installer":""}');
    } finally {
      await context.close();
      await server.close();
    }
  });
});
