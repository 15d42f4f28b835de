// The desktop window's tests drive the page from inside: the interface is installed as the active
// bundle with a driver script added to its pages, since no test browser reaches the window.
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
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

/**
 * A driver's first steps in a window of the seeded shop: the first load goes to the seed page
 * `seed` (which marks itself with `window.frameSeeded`), which then goes on to `then`. `mark` is
 * the local storage key that tells the first load from the next.
 */
export function seededStart(mark: string, seed: string, then: string): string {
  return String.raw`if (location.pathname.startsWith("/__seed/")) {
      await waitFor(() => window.frameSeeded, "the seeded shop");
      location.replace(${JSON.stringify(then)});
      return;
    }
    if (!localStorage.getItem(${JSON.stringify(mark)})) {
      localStorage.setItem(${JSON.stringify(mark)}, "1");
      localStorage.setItem("pembrix.language", "en");
      location.replace(${JSON.stringify(seed)});
      return;
    }`;
}

export interface DriverReport {
  name: string;
  body: Record<string, any>;
}

/**
 * Where a driver's reports arrive: each is kept and handed to `act` (the test's picture, its real
 * clicks and keys) before the driver is answered and goes on. `finished` resolves at one of the
 * `last` reports, or when `act` fails.
 */
export async function driverListener(act: (report: DriverReport) => Promise<void> | void, last: string[]): Promise<{ port: number; seen: DriverReport[]; finished: Promise<void>; close: () => Promise<void> }> {
  const seen: DriverReport[] = [];
  let finish: () => void = () => {};
  const finished = new Promise<void>((r) => (finish = r));
  const server = http.createServer((req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", async () => {
      const report = { name: (req.url ?? "").replace(/^\/at\//, ""), body: body ? JSON.parse(body) : {} };
      seen.push(report);
      try {
        await act(report);
      } catch (e) {
        seen.push({ name: "test-error", body: { message: String(e) } });
        finish();
      }
      res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
      res.end("go");
      if (last.includes(report.name)) finish();
    });
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  return { port: (server.address() as AddressInfo).port, seen, finished, close: () => new Promise((r) => server.close(() => r())) };
}
