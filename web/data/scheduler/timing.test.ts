// When runs happen: the debounce after saves, single flight with one re-run, the period while
// visible, and the network or the page coming back. The run is a counter; saves go through
// the real record writer and its outbox hook.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setMeta } from "../db";
import { connectSyncScheduler } from "../sync-hook";
import { resetDataForTests } from "../testing/reset";
import { putRecord } from "../writer";
import { createScheduler, PERIOD_MS, type SchedulerHost } from "./timing";

class FakeHost implements SchedulerHost {
  shown = true;
  private online: (() => void)[] = [];
  private visibility: (() => void)[] = [];
  visible = () => this.shown;
  onOnline = (l: () => void) => void this.online.push(l);
  onVisible = (l: () => void) => void this.visibility.push(l);
  goOnline(): void {
    for (const l of this.online) l();
  }
  show(shown: boolean): void {
    this.shown = shown;
    for (const l of this.visibility) l();
  }
}

/** A scheduler whose run is counted and, when asked, held open until released. */
function counted() {
  const runs: number[] = [];
  let hold: Promise<void> | null = null;
  let release = () => {};
  const scheduler = createScheduler(async () => {
    runs.push(Date.now());
    if (hold) await hold;
  });
  return {
    scheduler,
    runs,
    holdRuns() {
      hold = new Promise<void>((r) => (release = r));
    },
    releaseRuns() {
      hold = null;
      release();
    },
  };
}

const T0 = new Date(2026, 2, 2, 9, 0, 0).getTime();

beforeEach(async () => {
  await resetDataForTests();
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"], now: T0 });
});

afterEach(() => {
  connectSyncScheduler(null);
  vi.useRealTimers();
});

describe("debounce", () => {
  it("ten saves within two seconds give one run, three seconds after the last", async () => {
    const { scheduler, runs } = counted();
    connectSyncScheduler((ms) => scheduler.scheduleSync(ms));
    await setMeta("business_id", "b1");
    let last = 0;
    for (let i = 0; i < 10; i++) {
      await putRecord("customers", { id: `c${i}`, business_id: "b1", created_at: 1, updated_at: 1, deleted_at: null, name: `C${i}` });
      last = Date.now();
      await vi.advanceTimersByTimeAsync(200);
    }
    expect(Date.now() - T0).toBeLessThanOrEqual(2_000);
    await vi.advanceTimersByTimeAsync(last + 2_999 - Date.now());
    expect(runs).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(runs).toEqual([last + 3_000]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(runs).toHaveLength(1);
  });

  it("the last call decides the delay", async () => {
    const { scheduler, runs } = counted();
    scheduler.scheduleSync();
    scheduler.scheduleSync(0);
    await vi.advanceTimersByTimeAsync(0);
    expect(runs).toEqual([T0]);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(runs).toHaveLength(1);
  });
});

describe("single flight", () => {
  it("three requests during a run share its promise and give exactly one more run", async () => {
    const { scheduler, runs, holdRuns, releaseRuns } = counted();
    holdRuns();
    const first = scheduler.requestSync();
    await vi.advanceTimersByTimeAsync(0);
    expect(runs).toHaveLength(1);
    const during = [scheduler.requestSync(), scheduler.requestSync(), scheduler.requestSync()];
    for (const p of during) expect(p).toBe(first);
    releaseRuns();
    await first;
    expect(runs).toHaveLength(2);
    // Over: the next request starts a flight of its own.
    const next = scheduler.requestSync();
    expect(next).not.toBe(first);
    await next;
    expect(runs).toHaveLength(3);
  });

  it("a failing run ends the flight with its failure and leaves the next one free", async () => {
    let n = 0;
    const scheduler = createScheduler(async () => {
      if (++n === 1) throw new Error("boom");
    });
    await expect(scheduler.requestSync()).rejects.toThrow("boom");
    await scheduler.requestSync();
    expect(n).toBe(2);
  });
});

describe("triggers", () => {
  it.each([
    { page: "visible", shown: true, periodic: 3 },
    { page: "hidden", shown: false, periodic: 0 },
  ])("a $page page makes $periodic timed runs in nine minutes after the first", async ({ shown, periodic }) => {
    const { scheduler, runs } = counted();
    const host = new FakeHost();
    host.shown = shown;
    scheduler.start(host);
    scheduler.start(host);
    await vi.advanceTimersByTimeAsync(999);
    expect(runs).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(runs).toEqual([T0 + 1_000]);
    await vi.advanceTimersByTimeAsync(3 * PERIOD_MS);
    expect(runs.slice(1)).toEqual(Array.from({ length: periodic }, (_, i) => T0 + (i + 1) * PERIOD_MS));
  });

  it.each([
    { event: "the network comes back", fire: (h: FakeHost) => h.goOnline() },
    { event: "the page becomes visible", fire: (h: FakeHost) => h.show(true) },
  ])("a run follows 500 ms after $event", async ({ fire }) => {
    const { scheduler, runs } = counted();
    const host = new FakeHost();
    scheduler.start(host);
    await vi.advanceTimersByTimeAsync(1_000);
    runs.length = 0;
    const at = Date.now();
    fire(host);
    await vi.advanceTimersByTimeAsync(499);
    expect(runs).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(runs).toEqual([at + 500]);
  });

  it("hiding the page starts nothing", async () => {
    const { scheduler, runs } = counted();
    const host = new FakeHost();
    scheduler.start(host);
    await vi.advanceTimersByTimeAsync(1_000);
    runs.length = 0;
    host.show(false);
    await vi.advanceTimersByTimeAsync(PERIOD_MS * 2);
    expect(runs).toEqual([]);
  });
});
