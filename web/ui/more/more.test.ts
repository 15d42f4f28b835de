import { describe, expect, it } from "vitest";
import { backupLine } from "./backup-line";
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

describe("the backup row's line", () => {
  const base = { email: null, helperSession: false, sync: "idle" as const, waiting: 0 };
  it.each([
    ["an account: its e-mail", { ...base, email: "njeri@example.com" }, { text: "njeri@example.com" }],
    ["no account and no shop to back up to", base, { key: "notBackedUp" }],
    ["a helper who joined with a code, everything sent", { ...base, helperSession: true }, { key: "syncDone" }],
    ["the same with changes waiting", { ...base, helperSession: true, waiting: 3 }, { key: "syncPending", count: 3 }],
    ["the same while sending", { ...base, helperSession: true, sync: "syncing" as const }, { key: "syncing" }],
    ["the same when sending failed", { ...base, helperSession: true, sync: "error" as const, waiting: 3 }, { key: "syncFailed" }],
    ["the same before the waiting changes are counted", { ...base, helperSession: true, waiting: undefined }, null],
  ])("%s", (_what, input, line) => {
    expect(backupLine(input)).toEqual(line);
  });
});
