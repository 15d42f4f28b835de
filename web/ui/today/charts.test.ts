import { describe, expect, it } from "vitest";
import { axisMax, shortAmount } from "./charts";

describe("bar chart axis", () => {
  it.each([
    [0, 4], [4, 4], [5, 6], [9, 10], [11, 20], [250, 300], [710, 800], [1000, 1000], [1001, 2000], [45_000, 50_000],
  ])("rounds %d up to %d", (value, max) => expect(axisMax(value)).toBe(max));
  it("shortens labels to K and M with one decimal", () => {
    expect([shortAmount(500), shortAmount(1500), shortAmount(2_250_000)]).toEqual(["500", "1.5K", "2.3M"]);
  });
});
