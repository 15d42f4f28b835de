import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { startDesktop, type DesktopRun } from "./lib/desktop";
import { tempDir, wwwDir } from "./lib/paths";

/**
 * The built files the window's page asks for, as request URIs: its script and its style sheets
 * (a drawn page's loader adds its script; the styles written into such a page, marked data-href,
 * are not fetched).
 */
function builtAssets(): string[] {
  // The page the window opens at /app: the shell of every path without a file of its own.
  const html = fs.readFileSync(path.join(wwwDir, "app.html"), "utf8");
  // The code's entry keeps its name (/index.js); the rest are under /assets/.
  const refs = [...html.matchAll(/(?<!data-)(?:src|href)="(\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  return refs.map((r) => `zembro://localhost${r}`);
}

describe("serving the interface through the zembro scheme", () => {
  const runs: DesktopRun[] = [];
  afterAll(async () => {
    for (const r of runs) {
      await r.stop();
      fs.rmSync(r.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  });

  it("loads the built interface's page, scripts and styles from the built-in files", async () => {
    const assets = builtAssets();
    expect(assets.length).toBeGreaterThan(0);
    const run = startDesktop();
    runs.push(run);
    await run.waitForLine("asked for zembro://localhost/app");
    for (const uri of assets) await run.waitForLine(`asked for ${uri}`);
  });

  it("serves a bundle made current in ota.json instead of the built-in files", async () => {
    const home = tempDir("home");
    const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
    const bundle = path.join(updates, "b-e2e");
    fs.mkdirSync(path.join(bundle, "assets"), { recursive: true });
    fs.writeFileSync(
      path.join(bundle, "index.html"),
      '<!doctype html><html><head><link rel="stylesheet" crossorigin href="/assets/s.css">' +
        '<script type="module" crossorigin src="/assets/m.js"></script></head><body>bundle b-e2e</body></html>',
    );
    fs.writeFileSync(path.join(bundle, "assets/s.css"), "body { color: rgb(1, 2, 3); }\n");
    // The module runs only when served as a script; it reports what it saw in the path of one more request.
    const builtInScript = builtAssets().find((u) => u.endsWith(".js"))!.replace("zembro://localhost", "");
    fs.writeFileSync(
      path.join(bundle, "assets/m.js"),
      `const styled = getComputedStyle(document.body).color === "rgb(1, 2, 3)";
const r = await fetch(${JSON.stringify(builtInScript)});
const fromBundle = (await r.text()).includes("bundle b-e2e");
const type = encodeURIComponent(r.headers.get("content-type"));
new Image().src = "/probe/styled=" + styled + "/bundle=" + fromBundle + "/type=" + type + "/cache=" + r.headers.get("cache-control");
`,
    );
    const state = '{"app_code":486179,"current":"b-e2e","next":null,"last_good":null,"trial":false,"failed":[]}';
    fs.writeFileSync(path.join(updates, "ota.json"), state);

    const run = startDesktop({ home });
    runs.push(run);
    // The built-in script's name is answered with the bundle's index.html, not the built-in file.
    const probe = await run.waitForLine("asked for zembro://localhost/probe/");
    expect(probe).toBe("asked for zembro://localhost/probe/styled=true/bundle=true/type=text%2Fhtml/cache=no-store");
    const asked = run.lines().filter((l) => l.startsWith("asked for "));
    expect(asked[0]).toBe("asked for zembro://localhost/app");
    expect(asked.slice(1, 3).sort()).toEqual([
      "asked for zembro://localhost/assets/m.js",
      "asked for zembro://localhost/assets/s.css",
    ]);
    expect(fs.readFileSync(path.join(updates, "ota.json"), "utf8")).toBe(state);
  });
});
