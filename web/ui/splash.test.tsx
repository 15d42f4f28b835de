// @vitest-environment happy-dom
import fs from "node:fs";
import path from "node:path";
import { act, cleanup, render } from "@testing-library/react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, describe, expect, it, vi } from "vitest";

const page = fs.readFileSync(path.join(import.meta.dirname, "../index.html"), "utf8");
const drawnCopy = /s\.innerHTML='([^']*)'/.exec(page)![1];

// The copy index.html draws, as its script would, `ago` ms before the code runs.
function drawCopy(ago: number): void {
  const s = document.createElement("div");
  s.id = "boot-splash";
  s.className = "boot-splash";
  s.setAttribute("data-at", String(performance.now() - ago));
  s.innerHTML = drawnCopy;
  document.body.appendChild(s);
}

afterEach(() => {
  cleanup();
  document.getElementById("boot-splash")?.remove();
  vi.useRealTimers();
  vi.resetModules();
});

describe("the splash the page draws before its code", () => {
  it("looks like the application's own", async () => {
    const { Splash } = await import("./splash");
    const own = renderToStaticMarkup(<Splash />);
    expect(own.slice(own.indexOf(">") + 1, own.lastIndexOf("</div>"))).toBe(drawnCopy);
    // Not drawn over a viewing copy, which has no splash: the page's script names its key itself.
    const { VIEW_SESSION_KEY } = await import("../data/view-session");
    expect(page).toContain(`sessionStorage.getItem("${VIEW_SESSION_KEY}")`);
  });

  it("stays while one splash gives way to another, and goes when the first screen comes", async () => {
    drawCopy(0);
    const { Splash } = await import("./splash");
    const view = render(<Splash key="a" />);
    view.rerender(<Splash key="b" />);
    await act(async () => {});
    expect(document.getElementById("boot-splash")).not.toBeNull();
    view.rerender(<h1>Today</h1>);
    await act(async () => {});
    expect(document.getElementById("boot-splash")).toBeNull();
  });

  it("counts the splash time from the drawing", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    localStorage.setItem("pembrix.splash-seen", "1");
    drawCopy(150);
    const { useSplashDone } = await import("./splash");
    let done = false;
    function Probe() {
      done = useSplashDone();
      return null;
    }
    render(<Probe />);
    await act(async () => vi.advanceTimersByTime(40));
    expect(done).toBe(false);
    await act(async () => vi.advanceTimersByTime(70));
    expect(done).toBe(true);
  });
});
