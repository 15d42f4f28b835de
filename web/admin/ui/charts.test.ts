import { describe, expect, it } from "vitest";
import { gridSteps } from "./charts";

describe("chart grid", () => {
  it("draws the middle line only where it reads a whole count", () => {
    expect([1, 2, 5, 10, 50].map(gridSteps)).toEqual([[1, 0], [1, 0.5, 0], [1, 0], [1, 0.5, 0], [1, 0.5, 0]]);
  });
});
