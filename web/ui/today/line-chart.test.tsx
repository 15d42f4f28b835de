// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { LineChart, lineAxisLabel, lineAxisMax, lineRuns } from "./line-chart";

afterEach(cleanup);

describe("line chart axis", () => {
  it.each([
    [0, 4], [-3, 4], [0.5, 0.5], [1, 1], [1.1, 1.2], [1.3, 1.6], [1.7, 2], [2.5, 3], [7, 8], [9.5, 10], [11, 12], [130, 160], [1000, 1000], [1001, 1200], [45_000, 50_000],
  ])("rounds %d up to %d", (value, max) => expect(lineAxisMax(value)).toBe(max));

  it("writes labels below 10 with two decimals, larger ones shortened", () => {
    expect([0, 0.6, 1.2, 8, 600, 1200, 2_500_000].map(lineAxisLabel)).toEqual(["0", "0.60", "1.20", "8.00", "600", "1.2K", "2.5M"]);
  });
});

describe("LineChart", () => {
  const labels = ["Jan '27", "Feb '27", "Mar '27", "Apr '27"];
  const series = [
    { name: "Actual", values: [10, 12, null, null], colour: "black" },
    { name: "Expected", values: [null, 12, 20, 30], colour: "blue", strong: true },
    { name: "Cautious", values: [null, 12, null, 18], colour: "grey", dash: "6 5" },
  ];
  const draw = () => render(<LineChart title="Businesses registered" labels={labels} series={series} format={(x) => `${x} shops`} labelHeader="Month" tableToggle="Show as a table" />);

  it("breaks a line at every gap", () => {
    expect(lineRuns([1, 2, null, 4, undefined, 6, 7]).map((run) => run.map((p) => p.i))).toEqual([[0, 1], [3], [5, 6]]);
    const { container } = draw();
    const group = (name: string) => container.querySelector(`[data-series="${name}"]`)!;
    expect(group("Expected").querySelectorAll("path")).toHaveLength(1);
    // Cautious: the run of February alone, then April alone, never one line across March.
    expect([group("Cautious").querySelectorAll("path").length, group("Cautious").querySelectorAll("circle").length]).toEqual([0, 2]);
    expect(container.querySelector("svg")!.getAttribute("height")).toBe("280");
  });

  it("shows a guide and every series' value at the pointed label, a key, and the values as a table", () => {
    const { container } = draw();
    const svg = container.querySelector("svg")!;
    // 320 px wide: the plot runs from 40 px to 296 px, the last label at its right end.
    fireEvent.pointerMove(svg, { clientX: 296 });
    expect(container.querySelector("[data-guide]")?.getAttribute("data-guide")).toBe("3");
    expect([...screen.getByRole("status").children].map((c) => c.textContent)).toEqual(["Apr '27", "Actual: –", "Expected: 30 shops", "Cautious: 18 shops"]);
    fireEvent.pointerLeave(svg);
    expect(screen.queryByRole("status")).toBeNull();

    expect([...container.querySelectorAll(".line-chart-legend li")].map((li) => li.textContent)).toEqual(["Actual", "Expected", "Cautious"]);
    expect(screen.getByText("Show as a table")).toBeTruthy();
    const rows = [...container.querySelectorAll("table tr")].map((tr) => [...tr.children].map((c) => c.textContent));
    expect(rows).toEqual([
      ["Month", "Actual", "Expected", "Cautious"],
      ["Jan '27", "10 shops", "–", "–"],
      ["Feb '27", "12 shops", "12 shops", "12 shops"],
      ["Mar '27", "–", "20 shops", "–"],
      ["Apr '27", "–", "30 shops", "18 shops"],
    ]);
  });
});
