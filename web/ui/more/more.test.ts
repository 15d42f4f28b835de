import { describe, expect, it } from "vitest";
import { feedbackPath, sitePage } from "./links";
import { countTap, type TapCount } from "./taps";

describe("version line taps", () => {
  const run = (times: number[]) => {
    let state: TapCount = { count: 0, last: 0 };
    const opened: number[] = [];
    for (const t of times) {
      const { next, open } = countTap(state, t);
      state = next;
      if (open) opened.push(t);
    }
    return opened;
  };
  it("opens on the fifth tap within 1.5 s of the one before, then counts again from nothing", () => {
    expect(run([10_000, 10_400, 10_800, 11_200, 11_600])).toEqual([11_600]);
    expect(run([10_000, 10_400, 10_800, 11_200, 11_600, 12_000, 12_400, 12_800, 13_200, 13_600])).toEqual([11_600, 13_600]);
  });
  it("starts again after a pause of 1.5 s", () => {
    expect(run([10_000, 10_400, 10_800, 11_200, 12_700, 13_000, 13_300, 13_600])).toEqual([]);
    expect(run([10_000, 10_400, 10_800, 11_200, 12_700, 13_000, 13_300, 13_600, 13_900])).toEqual([13_900]);
  });
});

describe("policy links", () => {
  it("stay in the app on the web and lead to the site in a shell; feedback names the bundle", () => {
    expect(sitePage("/privacy", false, "https://tellimoro.com")).toBe("/privacy");
    expect(sitePage("/privacy", true, "https://tellimoro.com/")).toBe("https://tellimoro.com/privacy");
    expect(feedbackPath({ version: "7.4.1", code: 740001 })).toBe("/feedback?from=app&v=7.4.1%20740001");
    expect(feedbackPath(null)).toBe("/feedback?from=app");
  });
});
