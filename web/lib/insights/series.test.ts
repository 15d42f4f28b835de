import { afterAll, describe, expect, it } from "vitest";
import { periodRange, salesSeries } from "./series";

// Berlin moves its clocks on 29 March 2026 (a 23-hour day) and 25 October 2026 (25 hours).
const zone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  process.env.TZ = zone;
});

const at = (y: number, m: number, d: number, h: number, min = 0) => new Date(y, m, d, h, min).getTime();
const sale = (sold_at: number, total: number, over = {}) => ({ id: String(sold_at), kind: "sale", status: "open", items: [], total, sold_at, deleted_at: null, ...over });

describe("sales per local day", () => {
  it.each([
    ["spring", 2, 27, 31],
    ["autumn", 9, 23, 27],
  ])("keeps calendar days across the %s clock change", (_, month, first, last) => {
    expect(new Date(at(2026, month, 1, 12)).getTimezoneOffset()).not.toBe(new Date(at(2026, month, 30, 12)).getTimezoneOffset());
    const sales = [
      sale(at(2026, month, last, 0, 5), 1),
      sale(at(2026, month, last - 1, 23, 55), 10),
      sale(at(2026, month, last - 2, 0, 30), 100),
      sale(at(2026, month, last - 2, 0, 20), 5, { status: "void" }),
      sale(at(2026, month, last - 3, 23, 59), 1000),
      sale(at(2026, month, first - 1, 12), 99999),
    ].sort((a, b) => b.sold_at - a.sold_at);
    const points = salesSeries(sales, at(2026, month, last, 18), 5);
    expect(points.map((p) => new Date(p.start).getDate())).toEqual([first, first + 1, first + 2, first + 3, last]);
    expect(points.every((p) => new Date(p.start).getHours() === 0 && new Date(p.label).getDate() === new Date(p.start).getDate())).toBe(true);
    expect(points.map((p) => p.value)).toEqual([0, 1000, 100, 10, 1]);
  });

  it("reads the periods by calendar, a custom span either way round", () => {
    const now = at(2026, 2, 29, 10);
    const range = (p: Parameters<typeof periodRange>[0], c?: object) => {
      const r = periodRange(p, now, c);
      return [new Date(r.from).toString().slice(4, 21), new Date(r.to).toString().slice(4, 21)];
    };
    expect(range("today")).toEqual(["Mar 29 2026 00:00", "Mar 30 2026 00:00"]);
    expect(range("week")).toEqual(["Mar 23 2026 00:00", "Mar 30 2026 00:00"]);
    expect(range("last")).toEqual(["Feb 01 2026 00:00", "Mar 01 2026 00:00"]);
    expect(range("custom", { from: "2026-03-20", to: "2026-03-18" })).toEqual(["Mar 18 2026 00:00", "Mar 21 2026 00:00"]);
  });
});
