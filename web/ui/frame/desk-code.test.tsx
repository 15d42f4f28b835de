// @vitest-environment happy-dom
import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

// The desk frame's code comes in when the test lets it.
let codeIn: () => void = () => {};
const arrived = new Promise<void>((resolve) => (codeIn = resolve));
vi.mock("../desk/DeskFrame", async () => {
  await arrived;
  return { default: () => null };
});

let wide = false;
const changes = new Set<(e: { matches: boolean }) => void>();
// Every width query answers `wide`; nothing is being printed.
window.matchMedia = ((query: string) => ({
  media: query,
  get matches() {
    return query === "print" ? false : wide;
  },
  addEventListener: (_: string, l: (e: { matches: boolean }) => void) => changes.add(l),
  removeEventListener: (_: string, l: (e: { matches: boolean }) => void) => changes.delete(l),
})) as unknown as typeof window.matchMedia;
const widen = () =>
  act(() => {
    wide = true;
    for (const l of changes) l({ matches: true });
  });

const { useDeskFrameReady } = await import("./desk-code");

describe("the gate's wait for the desk frame", () => {
  it("never holds an application already drawn on a narrow screen when the window widens", () => {
    wide = false;
    const { result, rerender } = renderHook(({ wanted }) => useDeskFrameReady(wanted), { initialProps: { wanted: false } });
    expect(result.current).toBe(true);
    rerender({ wanted: true });
    expect(result.current).toBe(true);
    widen();
    rerender({ wanted: true });
    expect(result.current).toBe(true);
  });

  it("holds the first drawing on a wide screen until the code is in, and only while it is wanted", async () => {
    expect(wide).toBe(true);
    const { result, rerender } = renderHook(({ wanted }) => useDeskFrameReady(wanted), { initialProps: { wanted: false } });
    expect(result.current).toBe(true);
    rerender({ wanted: true });
    expect(result.current).toBe(false);
    codeIn();
    await waitFor(() => expect(result.current).toBe(true));
  });
});
