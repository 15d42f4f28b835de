import { describe, expect, it } from "vitest";
import { createPullGesture, indicatorLook, PULL_SPIN_MS, type PullEnv, type PullView } from "./pull-gesture";

function setup(over: Partial<PullEnv> = {}) {
  const views: PullView[] = [];
  const waits: number[] = [];
  let runs = 0;
  let finishRun = () => {};
  let finishWait = () => {};
  const env: PullEnv = {
    scrolled: () => false,
    online: () => true,
    overlayOpen: () => false,
    requestSync: () => {
      runs++;
      return new Promise<void>((r) => (finishRun = r));
    },
    wait: (ms) => {
      waits.push(ms);
      return new Promise<void>((r) => (finishWait = r));
    },
    ...over,
  };
  const gesture = createPullGesture(env, (v) => views.push(v));
  return { gesture, views, waits, runs: () => runs, finishRun: () => finishRun(), finishWait: () => finishWait() };
}

/** Pulls straight down by `dy` finger pixels from (100, 10). */
function pull(g: ReturnType<typeof setup>["gesture"], dy: number, dx = 0): void {
  g.start(100, 10);
  g.move(100 + dx, 10 + dy);
}

describe("pull to sync", () => {
  it.each([
    { finger: 100, shown: 45 },
    { finger: 300, shown: 96 },
  ])("shows $shown px for $finger px of finger, following it without animation", ({ finger, shown }) => {
    const s = setup();
    pull(s.gesture, finger);
    expect(s.gesture.view()).toEqual({ distance: shown, animated: false, spinning: false });
  });

  it("a release at 60 px shown starts nothing and goes back", async () => {
    const s = setup();
    pull(s.gesture, 60 / 0.45);
    expect(s.gesture.view().distance).toBeCloseTo(60);
    await s.gesture.end();
    expect(s.runs()).toBe(0);
    expect(s.gesture.view()).toEqual({ distance: 0, animated: true, spinning: false });
  });

  it("a release at 64 px starts one run and spins until both the run and 700 ms are over", async () => {
    const s = setup();
    pull(s.gesture, 64 / 0.45 + 1);
    const ended = s.gesture.end();
    expect(s.runs()).toBe(1);
    expect(s.waits).toEqual([PULL_SPIN_MS]);
    expect(s.gesture.view()).toEqual({ distance: 64, animated: true, spinning: true });
    // While the spinner turns, a new pull is ignored.
    pull(s.gesture, 300);
    expect(s.gesture.view().spinning).toBe(true);
    s.finishRun();
    await Promise.resolve();
    expect(s.gesture.view().spinning).toBe(true);
    s.finishWait();
    await ended;
    expect(s.gesture.view()).toEqual({ distance: 0, animated: true, spinning: false });
  });

  it("a failed run still stops the spinner", async () => {
    const s = setup({ requestSync: () => Promise.reject(new Error("offline")), wait: () => Promise.resolve() });
    pull(s.gesture, 200);
    await s.gesture.end();
    expect(s.gesture.view()).toEqual({ distance: 0, animated: true, spinning: false });
  });

  it.each([
    { why: "the page is scrolled", over: { scrolled: () => true } },
    { why: "offline", over: { online: () => false } },
    { why: "a dialog is open", over: { overlayOpen: () => true } },
  ])("ignores a pull while $why", async ({ over }) => {
    const s = setup(over);
    pull(s.gesture, 300);
    await s.gesture.end();
    expect(s.views).toEqual([]);
    expect(s.runs()).toBe(0);
  });

  it.each([
    { why: "moves up", dy: -40, dx: 0 },
    { why: "moves more sideways than down", dy: 100, dx: 120 },
  ])("goes back to 0 when the finger $why", ({ dy, dx }) => {
    const s = setup();
    pull(s.gesture, 100);
    s.gesture.move(100 + dx, 10 + dy);
    expect(s.gesture.view()).toEqual({ distance: 0, animated: true, spinning: false });
  });

  it("draws the indicator moved down, turned 3° per pixel and fading in up to 64 px", () => {
    expect(indicatorLook(32)).toEqual({ translateY: 32, rotate: 96, opacity: 0.5 });
    expect(indicatorLook(96).opacity).toBe(1);
  });
});
