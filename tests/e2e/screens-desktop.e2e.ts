// The screens once cut or moved, in the desktop program's window: on a 1366 x 768 screen (the
// window within its work area) and at a phone's 390 x 844. The till is seen with who served and
// with a cart parked by real keys; the tour taken again from Help over the whole window. A driver in the window opens each one
// through the app's own links and buttons where a person would, checks it as the browser walk
// does (nothing sideways, no text cut short, every search placeholder whole) and waits for the
// test's picture of the whole screen before it moves on.
import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { screenshotDesktop, startDesktop, windowGeometry, xdotool, type DesktopRun } from "./lib/desktop";
import { artifactPath, tempDir } from "./lib/paths";
import { driverHelpers, driverListener, installDriverBundle, seededStart } from "./lib/driver-bundle";
import { interfaceWithSeed } from "./lib/seeded-interface";
import { within } from "../../scripts/lib/patience";

const cleanups: (() => unknown)[] = [];
afterAll(async () => {
  for (const c of cleanups.reverse()) await c();
});

const SCREENS = ["starter", "stocktake", "stock", "sale", "purchase", "customer-form", "till", "till-parked", "tour", "more", "sales-sw", "sale-sw"];

const DRIVER = String.raw`
(async () => {
  ${driverHelpers("/screens-fixture.json")}
  const painted = async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    await sleep(400);
  };
  // A move inside the page, as the app's links make it; the page counts as drawn once its
  // heading is not the one before the move and what it shows is there.
  const go = async (to, ready) => {
    for (const h of document.querySelectorAll("h1")) h.setAttribute("data-before", "");
    history.pushState(null, "", to);
    dispatchEvent(new PopStateEvent("popstate", { state: null }));
    return waitFor(() => location.pathname + location.search === to && document.querySelector(".app-frame h1:not([data-before])") && document.querySelector(ready), to);
  };
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent.trim() === text);
  // What the browser walk checks (tests/e2e/lib/page-checks.ts), in the window's own engine.
  const faults = () => {
    const out = [];
    const over = Math.max(document.documentElement.scrollWidth, document.body.scrollWidth) - document.documentElement.clientWidth;
    if (over > 0) out.push("scrolls " + over + " px sideways");
    // This engine draws the ellipsis for a text a fraction of a pixel too wide, which whole-pixel
    // widths round away: the text is measured against the room in fractions.
    const range = document.createRange();
    for (const el of document.querySelectorAll("body *")) {
      if (el.clientWidth <= 1) continue;
      const style = getComputedStyle(el);
      if (style.textOverflow !== "ellipsis") continue;
      range.selectNodeContents(el);
      const sides = ["paddingLeft", "paddingRight", "borderLeftWidth", "borderRightWidth"].reduce((sum, k) => sum + parseFloat(style[k]), 0);
      const room = el.getBoundingClientRect().width - sides;
      const text = range.getBoundingClientRect().width;
      if (el.scrollWidth <= el.clientWidth + 1 && text <= room + 0.05) continue;
      out.push("cut text " + (el.textContent || "").trim().slice(0, 60) + " (" + text.toFixed(1) + " of " + room.toFixed(1) + " px)");
    }
    const ctx = document.createElement("canvas").getContext("2d");
    for (const input of document.querySelectorAll('input[type="search"][placeholder]')) {
      if (input.value || input.offsetWidth === 0) continue;
      const style = getComputedStyle(input);
      ctx.font = style.font;
      const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      if (ctx.measureText(input.placeholder).width > room + 1) out.push("placeholder cut: " + input.placeholder);
    }
    return out;
  };
  const shot = async (name, extra) => {
    await painted();
    window.scrollTo(0, 0);
    await painted();
    await report(name, { faults: faults(), width: innerWidth, height: innerHeight, ...(extra || {}) });
  };
  try {
    ${seededStart("screens-check-seeded", "/__seed/frame-seed.html?staff=1", "/app")}
    await waitFor(() => document.querySelector(".app-frame main h1"), "the app frame");
    // The test sizes the window before the screens are drawn.
    await report("ready", {});
    await waitFor(() => document.documentElement.classList.contains("desk") === cfg.desk, "the frame of this size");
    await go("/stock/starter", ".starter-item input[type=checkbox]");
    for (const price of ["180", "95"]) {
      const box = document.querySelector(".starter-item input[type=checkbox]:not(:disabled):not(:checked)");
      box.click();
      const field = await waitFor(() => box.closest(".starter-item").querySelector("input:not([type=checkbox])"), "the price field");
      field.focus();
      document.execCommand("insertText", false, price);
      await waitFor(() => field.value === price, "the price typed");
    }
    await shot("starter", { label: document.querySelector(".sticky-action button").textContent });
    await go("/stock/stocktake/st-shelf", 'input[type="search"]');
    await shot("stocktake");
    await go("/stock", "main h1");
    await shot("stock");
    await go("/sales/s-0072", '[data-page="sale"]');
    await shot("sale");
    await go("/stock/purchases/new", ".purchase-total");
    await shot("purchase", { payments: [...document.querySelectorAll("main *")].filter((e) => e.children.length === 0 && e.textContent.trim() === "Payment").length });
    await go("/customers?add=true", '[role="dialog"] input');
    await shot("customer-form", { limit: [...document.querySelectorAll('[role="dialog"] label')].map((l) => l.textContent.trim()).filter((t) => t.startsWith("Credit limit")) });
    await go("/sales/new", "[data-page=sale][data-ready]");
    const search = document.querySelector("[data-scan-box]") || document.body;
    search.focus();
    const start = performance.now();
    [..."6001001", "Enter"].forEach((key, i) => {
      const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      Object.defineProperty(event, "timeStamp", { value: start + i * 2 });
      (document.activeElement || document.body).dispatchEvent(event);
    });
    await waitFor(() => document.querySelector("[data-line=Soda]"), "the scanned line");
    const save = document.querySelector("button.sale-save").getBoundingClientRect();
    // Who served, in full at the side of the cart: no part of the block it scrolls in squeezed.
    const squeezed = () => [...document.querySelectorAll(".till-scroll > *, .sale-served .chip-row")].filter((el) => el.scrollHeight > el.clientHeight + 1).map((el) => el.className + " " + el.clientHeight + " of " + el.scrollHeight + " px");
    const served = () => [...document.querySelectorAll('[role=group][aria-label="Served by"] .chip')].map((c) => c.textContent);
    await shot("till", { save: { top: save.top, bottom: save.bottom }, squeezed: squeezed(), served: served() });
    // The cart parked with real keys: the sheet's field takes them, Enter parks, and the
    // focus is where the next customer's first item goes.
    byText("button", "Park sale").click();
    const label = await waitFor(() => document.activeElement?.closest("[role=dialog]") && document.activeElement.matches("input") && document.activeElement, "the park sheet's field with the focus");
    await report("park", {});
    await waitFor(() => byText("button", "Parked sales · 1 waiting"), "the parked sales button (the field read " + label.value + ")");
    await waitFor(() => !document.querySelector("[role=dialog]"), "the park sheet closed");
    const title = document.querySelector(".page-title");
    await shot("till-parked", {
      focused: document.activeElement?.getAttribute("aria-label") || document.activeElement?.textContent?.trim() || "",
      titleLines: Math.round(title.getBoundingClientRect().height / parseFloat(getComputedStyle(title).lineHeight)),
      lines: document.querySelectorAll(".sale-line").length,
    });
    // The tour again from Help, to its second card.
    await go("/more/help", "main h1");
    (await waitFor(() => byText("button", "See the short tour again"), "the tour's button")).click();
    const next = () => document.querySelector("[data-tour-card] .onboarding-actions .btn-primary").getBoundingClientRect().top;
    const first = await waitFor(() => document.querySelector('[data-tour-card="1"]') && next(), "the tour");
    byText("button", "Next").click();
    await waitFor(() => document.querySelector('[data-tour-card="2"]'), "the tour's second card");
    // Over the whole window as on the first run: what lies under its corners and middle is the
    // tour, not the frame's header, tabs or side menu; its buttons as wide as its card.
    const tour = document.querySelector("[data-tour-card]");
    const [w, h] = [document.documentElement.clientWidth, document.documentElement.clientHeight];
    const points = [[4, 4], [w - 4, 4], [4, h - 4], [w - 4, h - 4], [w / 2, 20], [w / 2, h - 20]];
    const cover = { onTop: points.every(([x, y]) => tour.contains(document.elementFromPoint(x, y))), button: Math.round(tour.querySelector(".onboarding-actions .btn-primary").getBoundingClientRect().width), card: Math.round(tour.querySelector(".tour-card").getBoundingClientRect().width) };
    await shot("tour", { moved: Math.round(next() - first), cover });
    byText("button", "Skip").click();
    await go("/more", "main h1");
    await shot("more");
    // Kiswahili from the More page's language choice.
    (await waitFor(() => byText(".language-picker button", "Kiswahili"), "the language choice")).click();
    await waitFor(() => document.documentElement.lang === "sw", "Kiswahili");
    await go("/sales", "main h1");
    await shot("sales-sw");
    await go("/sales/s-0072", '[data-page="sale"]');
    await shot("sale-sw");
    await report("done", {});
  } catch (e) {
    await report("error", { message: String(e), at: location.href, body: document.body.innerText.slice(0, 300) });
  }
})();
`;

describe("the mended screens in the desktop program", () => {
  it.each([
    ["desk", "1366x768", null],
    ["phone", "1600x1000", [390, 844]],
  ] as const)("draws each whole in the %s window", async (size, screen, resize) => {
    const home = tempDir("home");
    const www = await interfaceWithSeed("frame-seed");
    const bundle = installDriverBundle(home, "screens-check", www, DRIVER, ["__seed/frame-seed.html"]);
    let run: DesktopRun | undefined;
    const listener = await driverListener(async (report) => {
      if (!run || report.name === "done") return;
      if (report.name === "ready") {
        if (resize) xdotool(run, "search", "--name", "^Tellimoro$", "windowsize", "%@", String(resize[0]), String(resize[1]));
        return;
      }
      if (report.name === "park") {
        xdotool(run, "type", "--delay", "20", "Red cap");
        xdotool(run, "key", "Return");
        return;
      }
      // The pointer moved over an empty corner makes the view draw to the screen.
      xdotool(run, "mousemove", "2", String(listener.seen.length % 2 ? 300 : 302));
      await new Promise((r) => setTimeout(r, 600));
      screenshotDesktop(run, artifactPath(`screens-desktop-${size}-${report.name}.png`));
      if (report.name === "till") report.body.window = windowGeometry(run);
    }, ["done", "error"]);
    cleanups.push(() => listener.close());
    fs.writeFileSync(path.join(bundle, "screens-fixture.json"), JSON.stringify({ port: listener.port, desk: size === "desk" }));

    run = startDesktop({ home, smoke: false, screen });
    cleanups.push(() => run!.stop());
    const r = run;
    await Promise.race([listener.finished, r.exited, new Promise((res) => setTimeout(res, within(240_000)))]);
    const seen = listener.seen;

    expect(seen.map((s) => s.name).filter((n) => n !== "park"), JSON.stringify(seen.at(-1)) + r.stderr()).toEqual(["ready", ...SCREENS, "done"]);
    const by = Object.fromEntries(seen.map((s) => [s.name, s.body]));
    expect(Object.fromEntries(SCREENS.map((n) => [n, by[n].faults]))).toEqual(Object.fromEntries(SCREENS.map((n) => [n, []])));
    const [width, height] = resize ?? [1280, 768];
    expect([by.till.width, by.till.height]).toEqual([width, height]);
    expect(by.starter.label).toBe("Add 2 products");
    expect(by.purchase.payments).toBe(1);
    expect(by["customer-form"].limit).toEqual(["Credit limit (KES, optional)"]);
    expect({ squeezed: by.till.squeezed, served: by.till.served }).toEqual({ squeezed: [], served: ["Mary", "Jane", "Wanjiru"] });
    expect(by["till-parked"]).toMatchObject({ focused: size === "desk" ? "Search or scan, then press Enter" : "Add item", titleLines: 1, lines: 0 });
    expect(by.till.save.top).toBeGreaterThanOrEqual(0);
    expect(by.till.save.bottom).toBeLessThanOrEqual(height);
    if (!resize) {
      const w = by.till.window;
      expect(w.x + w.width).toBeLessThanOrEqual(1366);
      expect(w.y + w.height).toBeLessThanOrEqual(768);
    }
    expect(by.tour.moved).toBe(0);
    expect(by.tour.cover).toEqual({ onTop: true, button: by.tour.cover.card, card: by.tour.cover.card });
  });
});
