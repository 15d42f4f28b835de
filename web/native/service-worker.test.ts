// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const toast = vi.fn();
vi.mock("sonner", () => ({ toast: (...args: unknown[]) => toast(...args) }));

class FakeWorkers extends EventTarget {
  controller: object | null = null;
  register = vi.fn(() => Promise.resolve({ update: () => Promise.resolve() }));
  takeControl() {
    this.controller = {};
    this.dispatchEvent(new Event("controllerchange"));
  }
}

let workers: FakeWorkers;
let reload: ReturnType<typeof vi.fn>;

async function start() {
  vi.resetModules();
  const { registerServiceWorker } = await import("./service-worker");
  registerServiceWorker();
  registerServiceWorker();
}

beforeEach(() => {
  workers = new FakeWorkers();
  Object.defineProperty(navigator, "serviceWorker", { value: workers, configurable: true });
  reload = vi.fn();
  Object.defineProperty(window, "location", { value: { ...window.location, reload }, configurable: true });
  toast.mockClear();
});

afterEach(() => {
  delete (window as unknown as Record<string, unknown>).tellimoroDesktop;
  vi.useRealTimers();
});

describe("registerServiceWorker", () => {
  it("does nothing in the desktop shell", async () => {
    (window as unknown as Record<string, unknown>).tellimoroDesktop = { invoke: () => Promise.resolve(null) };
    await start();
    expect(workers.register).not.toHaveBeenCalled();
  });

  it("registers /sw.js once, without the HTTP cache", async () => {
    await start();
    if (document.readyState !== "complete") window.dispatchEvent(new Event("load"));
    expect(workers.register).toHaveBeenCalledTimes(1);
    expect(workers.register).toHaveBeenCalledWith("/sw.js", { updateViaCache: "none" });
  });

  it("ignores the first worker, reloads early on, and later offers the reload", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(1_000_000);
    await start();
    workers.takeControl(); // the page had no controller: nothing new
    expect(reload).not.toHaveBeenCalled();
    workers.takeControl(); // within 15 s of the start
    expect(reload).toHaveBeenCalledTimes(1);

    vi.setSystemTime(1_000_000 + 15_000);
    workers.takeControl();
    expect(reload).toHaveBeenCalledTimes(1);
    expect(toast).toHaveBeenCalledTimes(1);
    const [message, options] = toast.mock.calls[0] as [string, { duration: number; action: { label: string; onClick: () => void } }];
    expect([message, options.action.label, options.duration]).toEqual(["Tellimoro has been updated.", "Reload", Infinity]);
    options.action.onClick();
    expect(reload).toHaveBeenCalledTimes(2);
  });
});
