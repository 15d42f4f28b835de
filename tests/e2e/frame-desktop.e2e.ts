// The desk frame in the desktop program's window: real key presses through GTK open the till
// and save a sale of 30 lines, with pictures of the frame and the full till; and the kit's own
// checkboxes, selects and thin scroll bars there, where the view's engine would draw its own.
import { afterAll, describe, expect, it } from "vitest";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { desktopDisplay, screenshotDesktop, startDesktop, windowGeometry, type DesktopRun } from "./lib/desktop";
import { artifactPath, tempDir } from "./lib/paths";
import { driverHelpers, installDriverBundle } from "./lib/driver-bundle";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: (() => unknown)[] = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

const LINES = 30;

// Runs inside the window, where no test browser reaches: seeds the shop on the first load, then
// waits for each screen and tells the test, which takes its picture and presses the real keys.
const DRIVER = String.raw`
(async () => {
  ${driverHelpers("/frame-fixture.json")}
  function sales() {
    return new Promise((resolve) => {
      const open = indexedDB.open("pembrix");
      open.onsuccess = () => {
        const all = open.result.transaction("sales").objectStore("sales").getAll();
        all.onsuccess = () => resolve(all.result);
        all.onerror = () => resolve([]);
      };
      open.onerror = () => resolve([]);
    });
  }
  // A scanner's burst: its keys stamped 2 ms apart, as the scanner sends them, so that a busy
  // machine pausing this script between two keys does not make it look like typing.
  const scan = (code) => {
    const target = document.activeElement || document.body;
    const start = performance.now();
    [...code, "Enter"].forEach((key, i) => {
      const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      Object.defineProperty(event, "timeStamp", { value: start + i * 2 });
      target.dispatchEvent(event);
    });
  };
  try {
    if (location.pathname.startsWith("/__seed/")) {
      await waitFor(() => window.frameSeeded, "the seeded shop");
      location.replace("/app");
      return;
    }
    if (!localStorage.getItem("frame-check-seeded")) {
      localStorage.setItem("frame-check-seeded", "1");
      localStorage.setItem("pembrix.language", "en");
      location.replace("/__seed/frame-seed.html?bulk=" + cfg.lines);
      return;
    }
    await waitFor(() => document.querySelector(".desk-frame main h1"), "the desk frame");
    await waitFor(() => document.querySelector("[data-desk-group]"), "the side menu's groups");
    await report("desk", { desk: document.documentElement.classList.contains("desk") });
    await waitFor(() => location.pathname === "/sales/new" && document.querySelector("[data-page=sale][data-ready]"), "the till after F2");
    await sleep(300);
    for (let i = 1; i <= cfg.lines; i++) {
      scan(String(900000000 + i));
      await sleep(60);
    }
    await waitFor(() => document.querySelectorAll(".sale-line").length === cfg.lines, "the till with its lines", 60000);
    const save = document.querySelector("button.sale-save").getBoundingClientRect();
    const total = [...document.querySelectorAll(".sale-total-row.strong, .sale-total-row")].pop().getBoundingClientRect();
    await report("till", { save: { top: save.top, bottom: save.bottom }, total: { top: total.top, bottom: total.bottom }, height: innerHeight, label: document.querySelector("button.sale-save").textContent });
    const end = Date.now() + ${within(30000)};
    let list = [];
    while (Date.now() < end) {
      list = await sales();
      if (list.length > 2) break;
      await sleep(200);
    }
    const made = list.filter((s) => !String(s.id).startsWith("s-00"));
    await report("saved", { count: made.length, items: made[0] ? made[0].items.length : 0, total: made[0] ? made[0].total : 0 });
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 300) });
  }
})();
`;

/** A real key press in the window; a click first gives the view the keyboard focus. */
function press(run: DesktopRun, key: string, focus = false): void {
  const found = desktopDisplay(run);
  if (!found) throw new Error("the program's display was not found");
  const env = { ...process.env, DISPLAY: found.display, XAUTHORITY: found.xauthority };
  const steps = focus ? [["mousemove", "700", "300", "click", "1"], ["key", key]] : [["key", key]];
  for (const args of steps) {
    const r = spawnSync("xdotool", args, { env, encoding: "utf8", timeout: within(10_000) });
    if (r.status !== 0) throw new Error(`xdotool ${args.join(" ")}: ${r.stderr}`);
  }
}

describe("the desk frame in the desktop program", () => {
  it("opens the till on F2 and saves a sale of 30 lines on F9 on a 1366 x 768 screen, the window, total and save button in view", async () => {
    const home = tempDir("home");
    const www = await interfaceWithSeed("frame-seed");
    const bundle = installDriverBundle(home, "frame-check", www, DRIVER, ["__seed/frame-seed.html"]);

    let run: DesktopRun | undefined;
    let windowAt: ReturnType<typeof windowGeometry> = null;
    const seen: { name: string; body: Record<string, any> }[] = [];
    let finished: (v: unknown) => void = () => {};
    const done = new Promise((r) => (finished = r));
    const listener = http.createServer((req, res) => {
      let body = "";
      req.on("data", (d) => (body += d));
      req.on("end", async () => {
        const name = (req.url ?? "").replace(/^\/at\//, "");
        seen.push({ name, body: body ? JSON.parse(body) : {} });
        res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
        res.end("go");
        // Let the screen finish drawing before its picture, then act as the person at the counter.
        await new Promise((r) => setTimeout(r, name === "desk" ? 2000 : 700));
        try {
          if (name === "desk" && run) {
            screenshotDesktop(run, artifactPath("frame-desktop-desk.png"));
            press(run, "F2", true);
          } else if (name === "error" && run) {
            screenshotDesktop(run, artifactPath("frame-desktop-error.png"));
          } else if (name === "till" && run) {
            screenshotDesktop(run, artifactPath(`frame-desktop-till-${LINES}-lines.png`));
            windowAt = windowGeometry(run);
            press(run, "F9");
          }
        } catch (e) {
          seen.push({ name: "test-error", body: { message: String(e) } });
          finished(null);
        }
        if (name === "saved" || name === "error") finished(null);
      });
    });
    await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
    cleanups.push(() => new Promise((r) => listener.close(r)));
    const port = (listener.address() as AddressInfo).port;
    fs.writeFileSync(path.join(bundle, "frame-fixture.json"), JSON.stringify({ port, lines: LINES }));

    // A laptop's screen: the window asks for 1280 x 800, which does not fit.
    run = startDesktop({ home, smoke: false, screen: "1366x768" });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([done, r.exited, new Promise((res) => setTimeout(res, 150_000))]);

    expect(seen.map((s) => s.name), JSON.stringify(seen) + r.stderr()).toEqual(["desk", "till", "saved"]);
    expect(seen[0].body.desk).toBe(true);
    const till = seen[1].body;
    for (const box of [till.save, till.total]) {
      expect(box.top).toBeGreaterThanOrEqual(0);
      expect(box.bottom).toBeLessThanOrEqual(till.height);
    }
    expect(till.label).toMatch(/^Save sale · KES [\d,]+/);
    // The window itself keeps to the screen, so what is in the view is on the screen.
    expect(windowAt).not.toBeNull();
    expect(windowAt!.x + windowAt!.width).toBeLessThanOrEqual(1366);
    expect(windowAt!.y + windowAt!.height).toBeLessThanOrEqual(768);
    expect(till.height).toBeLessThanOrEqual(768);
    expect(seen[2].body).toMatchObject({ count: 1, items: LINES });
  });
});

// Runs inside the window: seeds the shop, then opens every group of the side menu, the starter
// list with one item ticked and the stock table with its category select, and reports what the
// engine drew for each, waiting for the test's picture before it moves on.
const KIT_DRIVER = String.raw`
(async () => {
  ${driverHelpers("/kit-fixture.json")}
  // Two frames drawn and a moment more, so that the window shows the state being reported.
  const painted = async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    await sleep(500);
  };
  const go = (to) => {
    history.pushState(null, "", to);
    dispatchEvent(new PopStateEvent("popstate", { state: null }));
  };
  const style = (el) => {
    const s = getComputedStyle(el);
    return { appearance: s.getPropertyValue("appearance") || s.getPropertyValue("-webkit-appearance"), background: s.backgroundColor, image: s.backgroundImage !== "none" };
  };
  try {
    if (location.pathname.startsWith("/__seed/")) {
      await waitFor(() => window.frameSeeded, "the seeded shop");
      location.replace("/app");
      return;
    }
    if (!localStorage.getItem("kit-check-seeded")) {
      localStorage.setItem("kit-check-seeded", "1");
      localStorage.setItem("pembrix.language", "en");
      location.replace("/__seed/frame-seed.html");
      return;
    }
    await waitFor(() => document.querySelector(".desk-frame main h1") && document.querySelector("[data-desk-group]"), "the desk frame with its menu");
    for (let head; (head = document.querySelector('[data-desk-group][aria-expanded="false"]')); await sleep(50)) head.click();
    const scroller = await waitFor(() => {
      const el = document.querySelector(".desk-menu-scroll");
      return el && el.scrollHeight > el.clientHeight ? el : null;
    }, "a side menu taller than the window");
    // Scrolled, so that a bar drawn over the content only while scrolling shows in the picture too.
    scroller.scrollTop = 120;
    await painted();
    await report("menu", { bar: scroller.offsetWidth - scroller.clientWidth, width: getComputedStyle(scroller).scrollbarWidth });
    go("/stock/starter");
    const box = await waitFor(() => document.querySelector(".starter-item input[type=checkbox]:not(:disabled)"), "the starter list");
    box.click();
    await waitFor(() => box.checked, "the ticked item");
    await painted();
    const plain = document.querySelector(".starter-item input[type=checkbox]:not(:checked)");
    await report("starter", { ticked: style(box), plain: style(plain) });
    // The stock table's category select, in its toolbar at the top of the page.
    go("/stock");
    const select = await waitFor(() => document.querySelector(".dt-select select"), "a select");
    await painted();
    await report("select", { select: style(select), text: getComputedStyle(select).color });
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 300) });
  }
})();
`;

function hover(run: DesktopRun, x: number, y: number): void {
  const found = desktopDisplay(run);
  if (!found) return;
  spawnSync("xdotool", ["mousemove", String(x), String(y)], { env: { ...process.env, DISPLAY: found.display, XAUTHORITY: found.xauthority }, timeout: within(10_000) });
}

describe("the kit's controls in the desktop program", () => {
  it("draws the starter list's checkboxes, the selects and the side menu's thin scroll bar itself", async () => {
    const home = tempDir("home");
    const www = await interfaceWithSeed("frame-seed");
    const bundle = installDriverBundle(home, "kit-check", www, KIT_DRIVER, ["__seed/frame-seed.html"]);
    let run: DesktopRun | undefined;
    const seen: { name: string; body: Record<string, any> }[] = [];
    let finished: (v: unknown) => void = () => {};
    const done = new Promise((r) => (finished = r));
    const listener = http.createServer((req, res) => {
      let body = "";
      req.on("data", (d) => (body += d));
      req.on("end", async () => {
        const name = (req.url ?? "").replace(/^\/at\//, "");
        seen.push({ name, body: body ? JSON.parse(body) : {} });
        // The page waits for this answer, so the picture is of what it reported, once the
        // virtual screen has been drawn.
        await new Promise((r) => setTimeout(r, 1000));
        try {
          // The pointer moved over an empty corner of the window (to a new spot each time) makes
          // the view draw to the screen.
          if (run) hover(run, 1270 - seen.length * 4, 790);
          await new Promise((r) => setTimeout(r, 500));
          if (run) screenshotDesktop(run, artifactPath(`kit-desktop-${name}.png`));
        } catch (e) {
          seen.push({ name: "test-error", body: { message: String(e) } });
        }
        res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
        res.end("go");
        if (name === "select" || name === "error") finished(null);
      });
    });
    await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
    cleanups.push(() => new Promise((r) => listener.close(r)));
    fs.writeFileSync(path.join(bundle, "kit-fixture.json"), JSON.stringify({ port: (listener.address() as AddressInfo).port }));

    run = startDesktop({ home, smoke: false });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([done, r.exited, new Promise((res) => setTimeout(res, 150_000))]);

    expect(seen.map((s) => s.name), JSON.stringify(seen) + r.stderr()).toEqual(["menu", "starter", "select"]);
    const [menu, starter, select] = seen.map((s) => s.body);
    // A thin bar, not the engine's own 15 px one.
    expect(menu.bar).toBeGreaterThan(0);
    expect(menu.bar).toBeLessThanOrEqual(8);
    for (const drawn of [starter.ticked, starter.plain, select.select]) expect(drawn.appearance).toBe("none");
    // The dark theme's card behind the plain box, the primary colour with its tick in the ticked one.
    expect(starter.plain.background).toBe("rgb(20, 29, 51)");
    expect(starter.ticked).toMatchObject({ background: "rgb(116, 160, 255)", image: true });
    expect(select.select).toMatchObject({ background: "rgb(20, 29, 51)", image: true });
    expect(select.text).toBe("rgb(232, 237, 248)");
  });
});

