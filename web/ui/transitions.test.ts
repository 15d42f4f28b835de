// A skipped view transition is no error of the page; any other failure is still logged. An
// unhandled rejection would fail this file.
import { afterEach, describe, expect, it, vi } from "vitest";
import { guardViewTransitions, resetTransitionGuardForTests } from "./transitions";

afterEach(() => {
  resetTransitionGuardForTests();
  vi.restoreAllMocks();
});

const rejected = (error: unknown) => Promise.reject(error);

describe("guardViewTransitions", () => {
  it.each([
    ["skipped for a newer navigation", new DOMException("Transition was skipped", "AbortError"), false],
    ["aborted as the page was left", new DOMException("Transition was aborted because of invalid state", "InvalidStateError"), false],
    ["failed for another reason", new TypeError("boom"), true],
  ])("handles a transition %s", async (_, error, logged) => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const doc = { startViewTransition: () => ({ ready: rejected(error), updateCallbackDone: Promise.resolve(), finished: rejected(error) }) };
    guardViewTransitions(doc as unknown as Document);
    // Like the router, drop the transition object.
    doc.startViewTransition();
    await new Promise((r) => setTimeout(r, 10));
    expect(log.mock.calls.length > 0).toBe(logged);
  });
});
