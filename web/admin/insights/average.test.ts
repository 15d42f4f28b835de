import { describe, expect, it } from "vitest";
import { durationText } from "../format";
import { average } from "./average";

describe("average", () => {
  it("reads 0 for an empty period and divides otherwise", () => {
    expect([average(0, 0), average(120, 0), average(120, 4), average(Number.NaN, 2)]).toEqual([0, 0, 30, 0]);
    expect(durationText(average(0, 0))).toBe("0 s");
  });
});
