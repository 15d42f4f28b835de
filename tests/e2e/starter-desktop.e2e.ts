// The starter list in the desktop program's window, ticked and priced with real clicks and keys
// through GTK: the sticky button must show the count that pressing it adds, and a price typed
// right after ticking, on the box or on the item's name, must keep every key. What the view paints is read from the screen, since
// the page's own text can be right while the window still shows an older picture.
import { afterAll, describe, expect, it } from "vitest";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { screenshotDesktop, startDesktop, xdotool, type DesktopRun } from "./lib/desktop";
import { artifactPath, tempDir } from "./lib/paths";
import { driverHelpers, driverListener, installDriverBundle, seededStart } from "./lib/driver-bundle";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: (() => unknown)[] = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

const TICKS = 4;

// Runs inside the window: seeds the shop, opens the starter list and, for each item, tells the
// test where its box is and waits while the test clicks it and types its price; then reports
// what the page holds.
const DRIVER = String.raw`
(async () => {
  ${driverHelpers("/starter-fixture.json")}
  const painted = async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    await sleep(300);
  };
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), left: Math.round(r.left), top: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height) };
  };
  try {
    ${seededStart("starter-check-seeded", "/__seed/frame-seed.html", "/stock/starter")}
    // No blinking caret in the pictures, so that two pictures of one screen are the same.
    const still = document.createElement("style");
    still.textContent = "input { caret-color: transparent !important; }";
    document.head.append(still);
    await waitFor(() => document.querySelector(".starter-item input[type=checkbox]:not(:disabled)") && document.querySelector(".sticky-action button"), "the starter list");
    await painted();
    for (let i = 0; i < cfg.ticks; i++) {
      const free = document.querySelector(".starter-item input[type=checkbox]:not(:disabled):not(:checked)");
      if (!free) throw new Error("no item left to tick");
      const r = free.getBoundingClientRect();
      if (r.top < 80 || r.bottom > document.querySelector(".sticky-action").getBoundingClientRect().top - 8) {
        free.scrollIntoView({ block: "center" });
        await painted();
      }
      // The test clicks the box, or every other time the item's name (its label, which hands the
      // focus back to the box once the click is over), and types the price at once, as a person
      // at the counter does.
      const target = i % 2 ? free.closest(".starter-item").querySelector(".starter-name") : free;
      await report("tick", { at: box(target), price: String(100 + i * 20) });
      const field = await waitFor(() => free.closest(".starter-item").querySelector("input:not([type=checkbox])"), "the price field");
      await waitFor(() => field.value === String(100 + i * 20), "the typed price " + (100 + i * 20) + " (it reads " + field.value + ")", 5000).catch(() => {});
      await painted();
      const button = document.querySelector(".sticky-action button");
      // The focused price field is scrolled clear of the bar.
      await waitFor(() => field.getBoundingClientRect().bottom <= document.querySelector(".sticky-action").getBoundingClientRect().top, "the price field clear of the sticky bar", 5000).catch(() => {});
      await painted();
      await report("ticked", { clear: field.getBoundingClientRect().bottom <= document.querySelector(".sticky-action").getBoundingClientRect().top, count: document.querySelectorAll(".starter-item input:checked").length, label: button.textContent, button: box(button), price: field.value, field: box(field) });
    }
    await report("done", {});
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 300) });
  }
})();
`;

type Box = { x: number; y: number; left: number; top: number; width: number; height: number };

/** The pixels inside a control (its edges, where what lies behind shows through, left out), as RGB bytes to compare. */
function crop(file: string, b: Box, inset = 6): Buffer {
  const r = spawnSync("convert", [file, "-crop", `${b.width - 2 * inset}x${b.height - 2 * inset}+${b.left + inset}+${b.top + inset}`, "+repage", "rgb:-"], { maxBuffer: 64 << 20, timeout: within(20_000) });
  if (r.status !== 0) throw new Error(`convert: ${r.stderr}`);
  return r.stdout;
}

const differing = (a: Buffer, b: Buffer) => {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  return n;
};

describe("the starter list in the desktop program", () => {
  it("shows on its sticky button the count it adds, and keeps every key of a price typed right after a tick", async () => {
    const home = tempDir("home");
    const www = await interfaceWithSeed("frame-seed");
    const bundle = installDriverBundle(home, "starter-check", www, DRIVER, ["__seed/frame-seed.html"]);
    let run: DesktopRun | undefined;
    const stale: string[] = [];
    const unchanged: string[] = [];
    let previousButton: Buffer | undefined;
    const listener = await driverListener(async ({ name, body: got }) => {
      if (!run) return;
      if (name === "tick") {
        xdotool(run, "mousemove", String(got.at.x), String(got.at.y), "click", "1");
        xdotool(run, "type", "--delay", "15", got.price);
      } else if (name === "ticked") {
        const n = listener.seen.filter((s) => s.name === "ticked").length;
        const shot = artifactPath(`starter-desktop-${n}.png`);
        screenshotDesktop(run, shot);
        // The same screen once the view has been made to paint it all again: the window
        // resized by a pixel and back.
        xdotool(run, "search", "--name", "^Tellimoro$", "windowsize", "%@", "1279", "800");
        await new Promise((r) => setTimeout(r, 700));
        xdotool(run, "search", "--name", "^Tellimoro$", "windowsize", "%@", "1280", "800");
        await new Promise((r) => setTimeout(r, 1000));
        const again = artifactPath(`starter-desktop-${n}-repainted.png`);
        screenshotDesktop(run, again);
        // The button only: a field's text is drawn again with other edge shading when the
        // window is resized, the same digits.
        const [before, after] = [crop(shot, got.button), crop(again, got.button)];
        if (!before.equals(after)) stale.push(`button after tick ${n}: ${differing(before, after)} pixels`);
        if (previousButton?.equals(before)) unchanged.push(`button after tick ${n}`);
        previousButton = before;
      } else if (name === "error") {
        screenshotDesktop(run, artifactPath("starter-desktop-error.png"));
      }
    }, ["done", "error"]);
    cleanups.push(() => listener.close());
    fs.writeFileSync(path.join(bundle, "starter-fixture.json"), JSON.stringify({ port: listener.port, ticks: TICKS }));

    run = startDesktop({ home, smoke: false });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([listener.finished, r.exited, new Promise((res) => setTimeout(res, within(180_000)))]);

    const seen = listener.seen;
    const ticked = seen.filter((s) => s.name === "ticked").map((s) => s.body);
    expect(seen.map((s) => s.name).filter((n) => n !== "tick"), JSON.stringify(seen) + r.stderr()).toEqual([...Array(TICKS).fill("ticked"), "done"]);
    expect(ticked.map((t) => [t.count, t.label, t.price, t.clear])).toEqual(
      Array.from({ length: TICKS }, (_, i) => [i + 1, i === 0 ? "Add 1 product" : `Add ${i + 1} products`, String(100 + i * 20), true]),
    );
    expect({ stale, unchanged }).toEqual({ stale: [], unchanged: [] });
  });
});
