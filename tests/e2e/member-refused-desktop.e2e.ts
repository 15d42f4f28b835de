// What the backup refused from a helper, in the desktop program's window, at desk size and at a
// phone's: the owner's Today says so, and its card leads to Backup and sync, which names the
// helper, the sale and the right it needs. A driver in the window moves through the app as a
// person would and waits for the test's picture of each screen.
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { screenshotDesktop, startDesktop, xdotool, type DesktopRun } from "./lib/desktop";
import { artifactPath, tempDir } from "./lib/paths";
import { driverHelpers, driverListener, installDriverBundle } from "./lib/driver-bundle";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: (() => unknown)[] = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

// The seeded shop's device, as the owner's would hold it after a backup read what the backend
// refused from the helper Juma: one sale that needs the right to sell on credit.
const REFUSED = [{ id: 1, user_id: "h-juma", name: "Juma", table: "sales", record_id: "s-juma", reason: "not_allowed", right: "credit", rows: 3, first_at: 1, last_at: 2, times: 1 }];

const DRIVER = String.raw`
(async () => {
  ${driverHelpers("/member-refused-fixture.json")}
  const painted = async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    await sleep(400);
  };
  const keep = (value) =>
    new Promise((resolve, reject) => {
      const open = indexedDB.open("pembrix");
      open.onsuccess = () => {
        const tx = open.result.transaction("meta", "readwrite");
        tx.objectStore("meta").put({ key: "member_refusals", value });
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    });
  const sideways = () => Math.max(document.documentElement.scrollWidth, document.body.scrollWidth) - document.documentElement.clientWidth;
  try {
    if (location.pathname.startsWith("/__seed/")) {
      await waitFor(() => window.frameSeeded, "the seeded shop");
      await keep(cfg.refused);
      location.replace("/app");
      return;
    }
    if (!localStorage.getItem("member-refused-seeded")) {
      localStorage.setItem("member-refused-seeded", "1");
      localStorage.setItem("pembrix.language", "en");
      location.replace("/__seed/frame-seed.html");
      return;
    }
    await waitFor(() => document.querySelector(".app-frame main h1"), "the app frame");
    await report("ready", {});
    await waitFor(() => document.documentElement.classList.contains("desk") === cfg.desk, "the frame of this size");
    const card = await waitFor(() => document.querySelector('[data-card="member-refused"]'), "Today's card");
    await painted();
    await report("today", { card: card.textContent.trim(), sideways: sideways() });
    card.click();
    const section = await waitFor(() => location.pathname === "/more/account" && document.querySelector('[data-testid="member-refused"]'), "the backup screen's list");
    await painted();
    window.scrollTo(0, 0);
    await report("backup", {
      who: section.querySelector("li strong").textContent.trim(),
      actions: [...section.querySelectorAll(".member-refused-actions a, .member-refused-actions button")].map((e) => e.textContent.trim()),
      sideways: sideways(),
    });
    await report("done", {});
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 300) });
  }
})();
`;

describe("what the backup refused from a helper, in the desktop program", () => {
  it.each([
    ["desk", "1366x768", null],
    ["phone", "1600x1000", [390, 844]],
  ] as const)("is on Today and Backup and sync in the %s window", async (size, screen, resize) => {
    const home = tempDir("home");
    const www = await interfaceWithSeed("frame-seed");
    const bundle = installDriverBundle(home, "member-refused", www, DRIVER, ["__seed/frame-seed.html"]);
    let run: DesktopRun | undefined;
    const listener = await driverListener(async (report) => {
      if (!run || report.name === "done" || report.name === "error") return;
      if (report.name === "ready") {
        if (resize) xdotool(run, "search", "--name", "^Tellimoro$", "windowsize", "%@", String(resize[0]), String(resize[1]));
        return;
      }
      // The pointer moved over an empty corner makes the view draw to the screen.
      xdotool(run, "mousemove", "2", String(listener.seen.length % 2 ? 300 : 302));
      await new Promise((r) => setTimeout(r, 600));
      screenshotDesktop(run, artifactPath(`member-refused-desktop-${size}-${report.name}.png`));
    }, ["done", "error"]);
    cleanups.push(() => listener.close());
    fs.writeFileSync(path.join(bundle, "member-refused-fixture.json"), JSON.stringify({ port: listener.port, desk: size === "desk", refused: REFUSED }));

    run = startDesktop({ home, smoke: false, screen });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([listener.finished, r.exited, new Promise((res) => setTimeout(res, within(180_000)))]);
    const seen = listener.seen;
    expect(seen.map((s) => s.name), JSON.stringify(seen.at(-1)) + r.stderr()).toEqual(["ready", "today", "backup", "done"]);
    const by = Object.fromEntries(seen.map((s) => [s.name, s.body]));
    expect(by.today).toEqual({ card: "Not backed up from Juma: 1 sale", sideways: 0 });
    expect(by.backup).toEqual({ who: "Juma: 1 sale", actions: ["Give the right", "Tell Juma", "Clear"], sideways: 0 });
  });
});
