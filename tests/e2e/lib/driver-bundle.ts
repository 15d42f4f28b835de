// The desktop window's tests drive the page from inside: the interface is installed as the active
// bundle with a driver script added to its pages, since no test browser reaches the window.
import fs from "node:fs";
import path from "node:path";
import { slowness } from "../../../scripts/lib/patience";
import { APP_SHELL } from "../../../web/site/prerender/shells";

/**
 * What every driver script starts with, inside its async body: `cfg` (the fixture file the test
 * wrote into the bundle), `report(name, extra)` to the test's listener (its answer is the text
 * the test sent back), `sleep(ms)` and `waitFor(probe, what, ms)` with the machine's deadlines.
 */
export function driverHelpers(fixture: string): string {
  return String.raw`const cfg = await (await fetch("${fixture}")).json();
  const report = async (name, extra) =>
    (await fetch("http://127.0.0.1:" + cfg.port + "/at/" + name, { method: "POST", body: JSON.stringify(extra || {}) })).text();
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function waitFor(probe, what, ms = 30000) {
    const end = Date.now() + ms * ${slowness()};
    for (;;) {
      const v = probe();
      if (v) return v;
      if (Date.now() > end) throw new Error("not seen: " + what);
      await sleep(100);
    }
  }`;
}

/**
 * The pages the window opens on: the shell, answered for /app and every path without a file, and
 * index.html ("/", and the only page of a bundle without a shell).
 */
const WINDOW_PAGES = [APP_SHELL, "index.html"];

/** Edits each of the window's pages that the bundle folder `dir` has. */
export function editWindowPages(dir: string, edit: (html: string) => string): void {
  for (const page of WINDOW_PAGES) {
    const file = path.join(dir, page);
    if (fs.existsSync(file)) fs.writeFileSync(file, edit(fs.readFileSync(file, "utf8")));
  }
}

/**
 * Copies `www` into the program's updates folder as bundle `id`, makes it current and adds the
 * driver to the window's pages (those of them the bundle has) and to `pages`; returns its folder.
 */
export function installDriverBundle(home: string, id: string, www: string, driver: string, pages: string[] = []): string {
  const updates = path.join(home, ".local/share/com.tellimoro.desktop/updates");
  const bundle = path.join(updates, id);
  fs.mkdirSync(updates, { recursive: true });
  fs.cpSync(www, bundle, { recursive: true });
  fs.writeFileSync(path.join(bundle, `${id}-driver.js`), driver);
  const withDriver = (html: string) => html.replace("</body>", `<script src="/${id}-driver.js"></script></body>`);
  editWindowPages(bundle, withDriver);
  for (const page of pages) {
    const file = path.join(bundle, page);
    fs.writeFileSync(file, withDriver(fs.readFileSync(file, "utf8")));
  }
  fs.writeFileSync(path.join(updates, "ota.json"), JSON.stringify({ app_code: 486179, current: id, next: null, last_good: id, trial: false, failed: [] }));
  return bundle;
}
