import { describe, expect, it } from "vitest";
import { clockTime, formatDay, formatDayTime, formatTime, isoDay, joinDateTime, monthRange } from "./dates";
import { formatDate, formatDateTime } from "../i18n/format";

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();

describe("day and clock texts", () => {
  it("writes the local day and clock with fixed widths", () => {
    const t = local(2026, 3, 5, 7, 4);
    expect(isoDay(t)).toBe("2026-03-05");
    expect(clockTime(t)).toBe("07:04");
    expect(joinDateTime(isoDay(t), clockTime(t))).toBe(t);
  });

  it.each([
    ["2026-01-31", "23:59", local(2026, 1, 31, 23, 59)],
    ["2024-02-29", "00:00", local(2024, 2, 29)],
    [" 2026-03-05 ", " 07:04", local(2026, 3, 5, 7, 4)],
  ])("joinDateTime(%j, %j) reads a real moment", (day, clock, expected) => {
    expect(joinDateTime(day, clock)).toBe(expected);
  });

  it.each([
    ["", "10:00"],
    ["2026-03-05", ""],
    [undefined, "10:00"],
    ["2026-03-05", null],
    ["2026-03-05", "25:00"],
    ["2026-03-05", "10:60"],
    ["2026-02-30", "10:00"],
    ["2025-02-29", "10:00"],
    ["2026-13-01", "10:00"],
    ["2026-00-10", "10:00"],
    ["2026-3-5", "10:00"],
    ["2026-03-05", "7:04"],
    ["yesterday", "10:00"],
    ["2026-03-05", "10:00:30"],
  ])("joinDateTime(%j, %j) gives nothing", (day, clock) => {
    expect(joinDateTime(day, clock)).toBeUndefined();
  });
});

describe("monthRange", () => {
  it.each([
    [local(2026, 1, 31, 18), 1, local(2026, 2, 1), local(2026, 3, 1)],
    [local(2026, 1, 31, 18), 0, local(2026, 1, 1), local(2026, 2, 1)],
    [local(2026, 12, 31, 23, 59), 0, local(2026, 12, 1), local(2027, 1, 1)],
    [local(2026, 12, 15), 1, local(2027, 1, 1), local(2027, 2, 1)],
    [local(2026, 3, 31), -1, local(2026, 2, 1), local(2026, 3, 1)],
    [local(2026, 1, 10), -13, local(2024, 12, 1), local(2025, 1, 1)],
  ])("monthRange(%s, %s)", (time, offset, from, to) => {
    expect(monthRange(time, offset)).toEqual({ from, to });
  });

  it("defaults to the month of the time", () => {
    expect(monthRange(local(2026, 5, 20))).toEqual({ from: local(2026, 5, 1), to: local(2026, 6, 1) });
  });
});

describe("language formats", () => {
  const t = local(2026, 3, 5, 14, 7);

  it.each([
    ["en", "5 Mar 2026"],
    ["fr", "5 mars 2026"],
    ["pt", "05/03/2026"],
  ])("formatDate in %s", (language, shape) => {
    // Locale data varies between platforms; check the parts rather than every character.
    const text = formatDate(t, language);
    if (language === "pt") expect(text).toMatch(/5.*mar.*2026/i);
    else expect(text.replace(/\u202f|\u00a0/g, " ")).toBe(shape);
  });

  it("uses the 24-hour clock with two digits", () => {
    expect(formatTime(local(2026, 3, 5, 9, 5), "en")).toBe("09:05");
    expect(formatTime(t, "sw")).toBe("14:07");
    expect(formatDateTime(t, "en")).toContain("14:07");
    expect(formatDayTime(t, "en")).toBe(`${formatDay(t, "en")}, 14:07`);
  });

  it("reads an unknown language as English", () => {
    expect(formatDate(t, "xx")).toBe(formatDate(t, "en"));
  });

  it("writes a dash for a time no date holds, where a formatter would throw", () => {
    const bad = [1e20, -1e20, NaN, Infinity, "NaN", "1e20", undefined, new Date(NaN)] as unknown as number[];
    for (const format of [formatDate, formatDateTime, formatTime, formatDay, formatDayTime]) expect(bad.map((x) => format(x, "en"))).toEqual(bad.map(() => "—"));
    expect(bad.map((x) => [isoDay(x), clockTime(x)])).toEqual(bad.map(() => ["—", "—"]));
    // The last moment a date holds still reads as one.
    expect(formatDate(8.64e15, "en")).toMatch(/275760/);
  });
});
