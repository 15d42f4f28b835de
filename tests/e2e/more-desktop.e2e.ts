// The More page in the desktop program's window, against the local backend: the version block
// shows the program's version, its check for updates asks the backend and says the app is up to
// date, five quick taps on the version line open nothing here, and the printer chosen from the
// More page's printer tile is the one a test receipt reaches (a CUPS queue in front of a
// capture listener).
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { startBackend } from "../../backend/testing/start";
import { readEscPos } from "../../web/printing/testing/escpos-reader";
import { captureListener, cupsAvailable, startPrivateCups } from "./lib/cups";
import { screenshotDesktop, startDesktop, type DesktopRun } from "./lib/desktop";
import { driverHelpers, installDriverBundle } from "./lib/driver-bundle";
import { artifactPath, repoRoot, tempDir } from "./lib/paths";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { interfaceForBackend } from "./lib/backend-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: (() => unknown)[] = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

// Runs inside the window, where no test browser reaches: seeds the shop, then works the More
// page as a person would, with clicks on what the page shows, and tells the test each step.
const DRIVER = String.raw`
(async () => {
  ${driverHelpers("/more-fixture.json")}
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent.trim() === text);
  const toasts = () => [...document.querySelectorAll("[data-sonner-toast]")].map((t) => t.textContent.trim());
  function printerMeta() {
    return new Promise((resolve) => {
      const open = indexedDB.open("pembrix");
      open.onsuccess = () => {
        const get = open.result.transaction("meta").objectStore("meta").get("printer");
        get.onsuccess = () => resolve(get.result ? get.result.value : null);
        get.onerror = () => resolve(null);
      };
      open.onerror = () => resolve(null);
    });
  }
  try {
    if (location.pathname.startsWith("/__seed/")) {
      await waitFor(() => window.frameSeeded, "the seeded shop");
      location.replace("/app");
      return;
    }
    if (!localStorage.getItem("more-check-seeded")) {
      localStorage.setItem("more-check-seeded", "1");
      localStorage.setItem("pembrix.language", "en");
      location.replace("/__seed/frame-seed.html");
      return;
    }
    await waitFor(() => document.querySelector(".desk-frame main h1"), "the desk frame");
    // The wide side menu lists every tool itself; its narrow form leads to the page of all tools.
    if (!document.querySelector('a[href="/more"]')) (await waitFor(() => byText("button", "Make the menu narrow"), "the menu's narrow switch")).click();
    (await waitFor(() => document.querySelector('a[href="/more"]'), "the link to all tools")).click();
    const line = await waitFor(() => document.querySelector(".version-line"), "the version block");
    await waitFor(() => !line.textContent.includes("…"), "the program's version");
    line.scrollIntoView({ block: "center" });
    await sleep(500);
    await report("more", { line: line.textContent });
    for (let i = 0; i < 5; i++) {
      line.click();
      await sleep(150);
    }
    await sleep(800);
    const afterTaps = location.pathname;
    byText("button", "Check for updates").click();
    const toast = await waitFor(() => toasts().find((t) => /up to date|Could not check|No network/.test(t)), "the check's answer");
    await report("checked", { afterTaps, toast });
    document.querySelector('[data-menu-entry="printer"]').click();
    (await waitFor(() => [...document.querySelectorAll('[role="radio"]')].find((r) => r.textContent.includes(cfg.queue)), "the CUPS queue")).click();
    let setting = null;
    const end = Date.now() + ${within(15000)};
    while (Date.now() < end && !(setting && setting.name === cfg.queue)) {
      setting = await printerMeta();
      await sleep(200);
    }
    (await waitFor(() => byText("button", "Print a test receipt"), "the test print button")).click();
    await waitFor(() => toasts().some((t) => t.includes("Sent to the printer")), "the test print's answer");
    await report("printed", { setting, path: location.pathname });
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 400) });
  }
})();
`;

describe.skipIf(!cupsAvailable())("the More page in the desktop program", () => {
  it("checks for updates from the version block and prints through the printer chosen from its tile", async () => {
    const backend = await startBackend();
    cleanups.push(() => backend.stop());
    const cups = await startPrivateCups();
    cleanups.push(() => cups.stop());
    const printer = await captureListener();
    cleanups.push(() => printer.close());
    cups.addRawQueue("MoreCounter", printer.port);

    const built = tempDir("more-desktop-www");
    cleanups.push(() => fs.rmSync(built, { recursive: true, force: true }));
    process.env.VITE_SUPABASE_URL = backend.url;
    process.env.VITE_SUPABASE_PUBLISHABLE_KEY = backend.anonKey;
    await interfaceForBackend(built, backend);
    const www = await interfaceWithSeed("frame-seed", built);
    cleanups.push(() => fs.rmSync(www, { recursive: true, force: true }));
    const home = tempDir("home");
    const bundle = installDriverBundle(home, "more-check", www, DRIVER, ["__seed/frame-seed.html"]);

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
        // The picture first, once the window has drawn the page; the driver waits for the answer.
        try {
          if (run && (name === "more" || name === "error")) {
            await new Promise((r) => setTimeout(r, 1500));
            screenshotDesktop(run, artifactPath(`more-desktop-${name}.png`));
          }
        } catch (e) {
          seen.push({ name: "test-error", body: { message: String(e) } });
        }
        res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
        res.end("go");
        if (name === "printed" || name === "error") finished(null);
      });
    });
    await new Promise<void>((r) => listener.listen(0, "127.0.0.1", r));
    cleanups.push(() => new Promise((r) => listener.close(r)));
    const port = (listener.address() as AddressInfo).port;
    fs.writeFileSync(path.join(bundle, "more-fixture.json"), JSON.stringify({ port, queue: "MoreCounter" }));

    run = startDesktop({ home, smoke: false, env: cups.env });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([done, r.exited, new Promise((res) => setTimeout(res, 180_000))]);

    expect(seen.map((s) => s.name), JSON.stringify(seen) + r.stderr()).toEqual(["more", "checked", "printed"]);
    // The program's own version, and no downloaded bundle yet.
    expect(seen[0].body.line).toMatch(/^App \S+ · Update none yet$/);
    expect(seen[1].body).toEqual({ afterTaps: "/more", toast: "The app is up to date." });
    expect(seen[2].body.setting).toMatchObject({ name: "MoreCounter", via: "system" });
    expect(seen[2].body.path).toBe("/more/printer");
    const [job] = await printer.waitForJobs(1, 30_000);
    expect(readEscPos(new Uint8Array(job!)).lines.map((l) => l.text)).toContain("Test receipt. The printer is working.");
  }, within(300_000));
});
