// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { getPendingCode, savePendingCode } from "../../lib/setup/codes";
import { landOnCode, quickJoinState } from "./landing";

const answers = {
  found: async () => ({ kind: "partner", name: "Wanjiru TV" }),
  nobody: async () => null,
  offline: async () => {
    throw new Error("Code check failed: 0");
  },
};

beforeEach(() => installMemoryStorage());

describe("the invite landing", () => {
  it("keeps a found or unchecked code pending and drops a code nobody has", async () => {
    expect(await landOnCode(" wanj-01 ", answers.found)).toEqual({ kind: "found", code: "WANJ01", answer: { kind: "partner", name: "Wanjiru TV" } });
    expect(getPendingCode()).toBe("WANJ01");
    installMemoryStorage();
    expect(await landOnCode("wanj01", answers.offline)).toEqual({ kind: "unknown", code: "WANJ01" });
    expect(getPendingCode()).toBe("WANJ01");
    expect(await landOnCode("wanj01", answers.nobody)).toEqual({ kind: "bad", code: "WANJ01" });
    expect(getPendingCode()).toBeNull();
  });

  it("shows an implausible code as bad at once, removing it only when it is the pending one", async () => {
    expect(quickJoinState("ab-c")).toEqual({ kind: "bad", code: "ABC" });
    expect(quickJoinState("abcd")).toBeNull();
    savePendingCode("ABC");
    expect(await landOnCode("a b c", answers.found)).toEqual({ kind: "bad", code: "ABC" });
    expect(getPendingCode()).toBeNull();
    savePendingCode("KEEPME");
    await landOnCode("ABCDEFGHIJKLM", answers.found);
    expect(getPendingCode()).toBe("KEEPME");
  });
});
