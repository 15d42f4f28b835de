// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { listenForWedgeScans, setWedgeOn, wedgeOn, wedgeScanDetector, type WedgeScan } from "./wedge";

function type(keys: string[], gap: number): (string | null)[] {
  const d = wedgeScanDetector();
  return keys.map((k, i) => d.press(k, i * gap));
}

describe("keyboard-wedge detector", () => {
  it.each<[string, string[], number, string | null]>([
    ["a fast burst of 6 digits and Enter", [..."600100", "Enter"], 10, "600100"],
    ["the same typed slowly", [..."600100", "Enter"], 80, null],
    ["a 5-character code", [..."60010", "Enter"], 10, null],
    ["a code with a space: only what follows counts", [..."12", " ", ..."345678", "Enter"], 10, "345678"],
    ["shift between letters", ["Shift", "A", "Shift", ..."B12345", "Enter"], 5, "AB12345"],
    ["a Backspace in the middle", [..."123", "Backspace", ..."456", "Enter"], 5, null],
  ])("%s", (_, keys, gap, code) => expect(type(keys, gap).at(-1)).toBe(code));
});

// A scanner types its code and Enter at once; the events carry the page's own times.
function burst(code: string, into: EventTarget = window, extra: KeyboardEventInit = {}): KeyboardEvent {
  let enter!: KeyboardEvent;
  for (const key of [...code, "Enter"]) {
    const e = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...extra });
    into.dispatchEvent(e);
    enter = e;
  }
  return enter;
}

describe("the app-wide wedge listener", () => {
  const stops: (() => void)[] = [];
  afterEach(() => {
    stops.splice(0).forEach((s) => s());
    localStorage.clear();
    document.body.innerHTML = "";
  });

  it("asks the newest handler first and fallbacks last; the taker stops the Enter", () => {
    const got: string[] = [];
    stops.push(listenForWedgeScans(() => void got.push("fallback"), { fallback: true }));
    stops.push(listenForWedgeScans(() => (got.push("older"), false)));
    stops.push(listenForWedgeScans(() => (got.push("newer"), false)));
    const enter = burst("6001001000017");
    expect(got).toEqual(["newer", "older", "fallback"]);
    expect(enter.defaultPrevented).toBe(true);
    got.length = 0;
    stops.splice(2, 1)[0]!();
    burst("6001001000017");
    expect(got).toEqual(["older", "fallback"]);
  });

  it("leaves bursts in ordinary fields, hands on those in scan boxes, and ignores all while switched off", () => {
    const scans: WedgeScan[] = [];
    stops.push(listenForWedgeScans((s) => void scans.push(s)));
    const search = document.createElement("input");
    const box = document.createElement("input");
    box.setAttribute("data-scan-box", "");
    const tick = document.createElement("input");
    tick.type = "checkbox";
    document.body.append(search, box, tick);
    search.focus();
    expect(burst("123456", search).defaultPrevented).toBe(false);
    box.focus();
    burst("234567", box);
    tick.focus();
    burst("345678", tick);
    burst("456789", window, { ctrlKey: true });
    expect(scans.map((s) => [s.code, s.typedInto])).toEqual([
      ["234567", box],
      ["345678", null],
    ]);
    setWedgeOn(false);
    expect([wedgeOn(), localStorage.getItem("tellimoro.scanner-off")]).toEqual([false, "1"]);
    burst("567890");
    expect(scans).toHaveLength(2);
    setWedgeOn(true);
    expect(localStorage.getItem("tellimoro.scanner-off")).toBeNull();
  });
});
