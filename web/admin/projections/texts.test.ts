import { describe, expect, it } from "vitest";
import { csvName, projectionCsv, projectionNumber, shortMonth } from "./texts";

describe("projection texts", () => {
  it("show small broken numbers with one decimal and the rest rounded and grouped", () => {
    expect([0, 0.04, 0.25, 6.66, 7, 9.96, 10.4, 12_345.6].map(projectionNumber)).toEqual(["0", "0", "0.3", "6.7", "7", "10", "10", "12,346"]);
  });

  it("export months to one decimal under the fixed columns, named by scenario and Nairobi day", () => {
    const csv = projectionCsv([{ month: "2027-01", inProgress: true, newBusinesses: 2.25, businesses: 10, active: 4.44, sales: 0, value: 1234, visitors: 9.99 }]);
    expect(csv.split("\r\n")).toEqual([
      "Month,Status,New businesses,Businesses,Active businesses,Sales recorded,Value of sales (KES),Website visitors",
      "Jan '27,in progress,2.3,10,4.4,0,1234,10",
      "",
    ]);
    expect(shortMonth("2027-09")).toBe("Sep '27");
    expect(csvName("cautious", Date.UTC(2027, 0, 31, 22))).toBe("tellimoro-projections-cautious-2027-02-01.csv");
  });
});
