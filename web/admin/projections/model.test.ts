import { describe, expect, it } from "vitest";
import type { AnalyticsDay } from "../insights/types";
import { measureInputs, monthFrame, monthOnMonthGrowth, monthlyRate, pastMonths, projectionModel, scenarioInputs, thisMonthSoFar, type Inputs } from "./model";
import { parseView } from "./view";

/** A series of `n` days ending 2027-03-31, each day from `at(i)`. */
function series(n: number, at: (i: number) => Partial<AnalyticsDay> = () => ({})): AnalyticsDay[] {
  const end = Date.UTC(2027, 2, 31);
  return Array.from({ length: n }, (_, i) => ({
    date: new Date(end - (n - 1 - i) * 86_400_000).toISOString().slice(0, 10),
    new_businesses: 0, new_accounts: 0, selling_businesses: 0, sales: 0, sales_value: 0,
    ...at(i),
  }));
}

describe("measured inputs", () => {
  it("scale a short history up to a month, never from fewer than 7 days", () => {
    const ten = measureInputs(series(90, (i) => (i >= 80 && (i - 80) % 3 === 0 ? { new_businesses: 1 } : {})), 0, [], []);
    expect([ten.history, ten.joined30, ten.inputs.newBusinesses]).toEqual([10, 4, 12]);
    const three = measureInputs(series(90, (i) => (i === 87 ? { new_businesses: 4 } : {})), 0, [], []);
    expect([three.history, three.inputs.newBusinesses]).toEqual([3, 17.1]);
    expect(monthlyRate(40, 45)).toBe(40);
    expect([monthlyRate(0, 10), monthlyRate(5, 0)]).toEqual([0, 0]);
  });

  it("keep growth a placeholder until two months exist and the earlier one reaches its minimum", () => {
    const grow = (before: number, after: number, days = 60) => Array.from({ length: days }, (_, i) => (i < days - 30 ? (i === 0 ? before : 0) : i === days - 1 ? after : 0));
    expect(monthOnMonthGrowth(grow(4, 8), 5)).toBeNull();
    expect(monthOnMonthGrowth(grow(5, 8), 5)).toBe(60);
    expect(monthOnMonthGrowth(grow(10, 8, 59), 5)).toBeNull();
    const m = measureInputs(series(90, (i) => (i === 0 ? { new_businesses: 3 } : {})), 0, [], []);
    expect([m.inputs.signupGrowth, m.signupMeasured, m.inputs.keepUsing, m.inputs.visitorGrowth]).toEqual([10, false, 80, 10]);
  });

  it("read 0 for sales per business and average sale without active shops or sales", () => {
    const none = measureInputs(series(90), 0, [], []);
    expect([none.inputs.salesPerBusiness, none.inputs.averageSale, none.inputs.visitors]).toEqual([0, 0, 0]);
    const some = measureInputs(series(90, (i) => (i >= 60 ? { sales: 2, sales_value: 301 } : {})), 4, Array(30).fill(3), []);
    expect([some.inputs.salesPerBusiness, some.inputs.averageSale, some.inputs.visitors]).toEqual([15, 151, 90]);
  });
});

describe("scenarios", () => {
  const measured: Inputs = { newBusinesses: 12.5, signupGrowth: -10, keepUsing: 95, salesPerBusiness: 30, averageSale: 400, visitors: 200, visitorGrowth: 9 };
  it("shift new businesses, each growth by half its size and keep-using within 0 to 100", () => {
    expect(scenarioInputs(measured, "cautious")).toMatchObject({ newBusinesses: 7.5, signupGrowth: -15, visitorGrowth: 5, keepUsing: 85 });
    expect(scenarioInputs(measured, "ambitious")).toMatchObject({ newBusinesses: 18.8, signupGrowth: -5, visitorGrowth: 14, keepUsing: 100 });
    expect(scenarioInputs(measured, "expected")).toEqual(measured);
  });
  it("take typed numbers over the measured ones, and the measured where a box is empty or not a number", () => {
    expect(scenarioInputs(measured, "own", { newBusinesses: "20", averageSale: "abc", visitors: " ", keepUsing: null })).toEqual({ ...measured, newBusinesses: 20 });
  });
});

describe("months", () => {
  it("count this month and the months ahead in Nairobi time", () => {
    // 22:00 UTC on 31 January is already 1 February in Nairobi.
    expect(monthFrame(Date.UTC(2027, 0, 31, 22), 3)).toEqual({ thisMonth: "2027-02", ahead: ["2027-03", "2027-04", "2027-05"], left: 27 / 28 });
    expect(monthFrame(Date.UTC(2027, 11, 31, 12), 1)).toEqual({ thisMonth: "2027-12", ahead: ["2028-01"], left: 0 });
  });

  it("take past months from the first 1st of a month, skipping empty leading ones", () => {
    const s = series(90, (i) => (i === 40 ? { new_businesses: 2, sales: 3 } : i === 70 ? { sales: 5 } : {}));
    // The series runs 1 Jan to 31 Mar 2027: January is empty, February holds day 40, March is this month.
    expect(pastMonths(s, 0, "2027-03")).toEqual([{ month: "2027-02", businesses: 2, sales: 3 }]);
    expect(pastMonths(s, 7, "2027-03")).toEqual([{ month: "2027-01", businesses: 7, sales: 0 }, { month: "2027-02", businesses: 9, sales: 3 }]);
    expect(pastMonths(series(90), 0, "2027-03")).toEqual([]);
  });

  it("share this month's visitors out of the 30-day count", () => {
    const days = [{ date: "2027-02-28", visitors: 10 }, { date: "2027-03-01", visitors: 30 }];
    expect(thisMonthSoFar(series(3, () => ({ sales: 1, sales_value: 10, new_businesses: 1 })), days, 80, "2027-03")).toEqual({ newBusinesses: 3, sales: 3, value: 30, visitors: 60 });
    expect(thisMonthSoFar([], [], 80, "2027-03").visitors).toBe(0);
  });
});

describe("projection", () => {
  const inputs: Inputs = { newBusinesses: 10, signupGrowth: 10, keepUsing: 50, salesPerBusiness: 2, averageSale: 100, visitors: 100, visitorGrowth: 0 };
  const soFar = { newBusinesses: 1, sales: 4, value: 400, visitors: 5 };

  it("works month by month as a person would by hand", () => {
    const rows = projectionModel({ businesses: 20, active: 8, newPerMonth: 10 }, inputs, { thisMonth: "2027-03", ahead: ["2027-04", "2027-05"], left: 0.5 }, soFar);
    const first = rows[0];
    expect(first.inProgress).toBe(true);
    expect([first.businesses, first.newBusinesses]).toEqual([25, 6]);
    expect(first.active).toBeCloseTo(8 * Math.SQRT1_2 + 5);
    expect(first.sales).toBeCloseTo(4 + first.active);
    expect(first.visitors).toBe(55);
    // April: 10 new; May: 11 new (10% growth).
    expect(rows.map((r) => Math.round(r.businesses * 10) / 10)).toEqual([25, 35, 46]);
    expect(rows[2].newBusinesses).toBeCloseTo(11);
    expect(rows[1].active).toBeCloseTo(first.active * 0.5 + 10);
    expect(rows[1].value).toBe(Math.round(rows[1].active * 2 * 100));
  });

  it("adds nothing expected on the last day of a month, never counts more active than registered, and reads bad inputs as 0", () => {
    const last = projectionModel({ businesses: 3, active: 3, newPerMonth: 10 }, inputs, { thisMonth: "2027-03", ahead: ["2027-04"], left: 0 }, soFar)[0];
    expect([last.businesses, last.newBusinesses, last.sales, last.value, last.visitors]).toEqual([3, 1, 4, 400, 5]);
    const wild = projectionModel({ businesses: 2, active: 50, newPerMonth: 0 }, { ...inputs, keepUsing: 300, newBusinesses: -4, salesPerBusiness: NaN }, { thisMonth: "2027-03", ahead: ["2027-04", "2027-05"], left: 0.3 }, soFar);
    for (const r of wild) expect(r.active).toBeLessThanOrEqual(r.businesses);
    expect(wild.map((r) => [r.businesses, r.sales])).toEqual([[2, 4], [2, 0], [2, 0]]);
  });
});

describe("saved view", () => {
  it.each([
    ["nothing stored", null, { horizon: "6", mode: "expected", own: null }],
    ["not JSON", "{oops", { horizon: "6", mode: "expected", own: null }],
    ["an unknown horizon", '{"horizon":"24","mode":"ambitious","own":null}', { horizon: "6", mode: "ambitious", own: null }],
    ["own without own numbers", '{"horizon":"3","mode":"own","own":{"newBusinesses":"4"}}', { horizon: "3", mode: "expected", own: null }],
    ["an unknown mode", '{"horizon":"12","mode":"wild"}', { horizon: "12", mode: "expected", own: null }],
  ])("falls back to the defaults for %s", (_, text, view) => {
    expect(parseView(text)).toEqual(view);
  });
  it("keeps a whole set of own numbers", () => {
    const own = { newBusinesses: "4", signupGrowth: null, keepUsing: "70", salesPerBusiness: null, averageSale: null, visitors: null, visitorGrowth: null };
    expect(parseView(JSON.stringify({ horizon: "12", mode: "own", own }))).toEqual({ horizon: "12", mode: "own", own });
  });
});
