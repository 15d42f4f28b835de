import { describe, expect, it } from "vitest";
import { wedgeScanDetector } from "./wedge";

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
