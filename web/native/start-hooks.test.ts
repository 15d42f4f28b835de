import { afterEach, describe, expect, it, vi } from "vitest";

const loadRemoteConfig = vi.fn(() => Promise.resolve(null));
vi.mock("../data/remote-config", () => ({ loadRemoteConfig }));

import { namedSyncFollowUps, setSyncFollowUps } from "../data/scheduler/follow-ups";
import { startFollowUps } from "../lib/after-sync";
import { startHooks } from "./start-hooks";

afterEach(() => loadRemoteConfig.mockClear());

describe("start hooks", () => {
  it("load the remote configuration through the real loader, with its default age", async () => {
    await startHooks.loadRemoteConfig();
    expect(loadRemoteConfig).toHaveBeenCalledTimes(1);
    expect(loadRemoteConfig).toHaveBeenCalledWith();
  });

  // Their code is fetched on demand, which fails when the page is left meanwhile: the failure
  // is logged, never an unhandled rejection of the page (which would also fail this file).
  it.each([
    ["startPinLock", "../data/pin", "PIN lock"],
    ["startSyncScheduler", "../data/scheduler/run", "sync scheduler"],
  ] as const)("%s logs a module that cannot be fetched", async (hook, module, label) => {
    vi.doMock(module, () => {
      throw new Error("Failed to fetch dynamically imported module");
    });
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    try {
      startHooks[hook]();
      await vi.waitFor(() => expect(logged).toHaveBeenCalledWith(label, expect.any(Error)));
    } finally {
      vi.doUnmock(module);
      logged.mockRestore();
    }
  });

  // The scheduler sits below the rules: without its start naming them, a good run would be
  // followed by no tax invoices, receipts or settling.
  it("startSyncScheduler names the work that follows a good run before the scheduler starts", async () => {
    const named: unknown[] = [];
    vi.doMock("../data/scheduler/run", () => ({ startSyncScheduler: () => named.push(namedSyncFollowUps()) }));
    setSyncFollowUps(null);
    try {
      startHooks.startSyncScheduler();
      await vi.waitFor(() => expect(named).toEqual([startFollowUps]));
    } finally {
      vi.doUnmock("../data/scheduler/run");
      setSyncFollowUps(startFollowUps);
    }
  });
});
