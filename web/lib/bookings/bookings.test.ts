import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { translate } from "../i18n";
import { base, openShop, T } from "../selling/testing/fixture";
import { appointmentsOfDay, bookingClash, bookingReminderText, dayStart, DAY_MS, defaultBookingTime, laterBookingDays, saveAppointment, type Appointment } from "./records";

const HOUR = 3_600_000;
const today = dayStart(T);
const b = (id: string, over: Partial<Appointment>): Appointment => ({
  ...base(id), status: "booked", sale_id: null, customer_id: null, customer_name: "Achieng", phone: "", product_id: null,
  service: "Braids", staff: "Mary", starts_at: today + 10 * HOUR, minutes: 60, note: "", created_by: "", ...over,
});

describe("saveAppointment", () => {
  beforeEach(async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(T);
    await openShop();
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    ["0", 60],
    ["45.4", 45],
    ["abc", 60],
  ])("saves %s minutes as %i, with trimmed texts", async (typed, minutes) => {
    const id = await saveAppointment({ customer_name: " Achieng ", service: " Braids ", staff: " Mary ", starts_at: T, minutes: Number(typed) });
    expect(await currentDb().appointments.get(id)).toMatchObject({ status: "booked", sale_id: null, customer_name: "Achieng", service: "Braids", staff: "Mary", minutes, created_by: "Wanjiru" });
  });
});

describe("bookingClash", () => {
  const mary10 = b("a", {});
  it.each([
    ["10:59 with the same person", { staff: "mary ", starts_at: today + 10 * HOUR + 59 * 60_000 }, "a"],
    ["09:30 for an hour", { staff: "Mary", starts_at: today + 9.5 * HOUR }, "a"],
    ["11:00", { staff: "Mary", starts_at: today + 11 * HOUR }, undefined],
    ["09:00 for an hour", { staff: "Mary", starts_at: today + 9 * HOUR }, undefined],
    ["another person", { staff: "Jane", starts_at: today + 10 * HOUR }, undefined],
    ["no person", { staff: " ", starts_at: today + 10 * HOUR }, undefined],
    ["the booking itself", { id: "a", staff: "Mary", starts_at: today + 10 * HOUR }, undefined],
  ])("at %s", (_, candidate, clash) => {
    expect(bookingClash([mary10], { minutes: 60, ...candidate })?.id).toBe(clash);
  });

  it("ignores bookings that are not booked", () => {
    const others = (["done", "missed", "cancelled"] as const).map((status) => b(status, { status }));
    expect(bookingClash(others, { staff: "Mary", starts_at: today + 10 * HOUR, minutes: 60 })).toBeUndefined();
  });
});

describe("the day view's days", () => {
  it("lists a day's bookings by start and at most five later booked days", () => {
    const list = [b("x", { starts_at: today + 15 * HOUR }), b("y", { starts_at: today + 9 * HOUR }), b("z", { starts_at: today + DAY_MS })];
    expect(appointmentsOfDay(list, today).map((a) => a.id)).toEqual(["y", "x"]);
    const later = [2, 3, 3, 4, 5, 6, 7, 8].map((n, i) => b(`l${i}`, { starts_at: today + n * DAY_MS + HOUR }));
    later.push(b("gone", { starts_at: today + 2 * DAY_MS, status: "cancelled" }));
    expect(laterBookingDays(later, today)).toEqual([2, 3, 4, 5, 6].map((n) => dayStart(today + n * DAY_MS + HOUR)));
  });

  it("starts a new booking at the next full hour today and at 09:00 on other days", () => {
    expect(defaultBookingTime(today, today + 10.5 * HOUR)).toBe("11:00");
    expect(defaultBookingTime(today, today + 23.5 * HOUR)).toBe("23:00");
    expect(defaultBookingTime(today + DAY_MS, today + 10.5 * HOUR)).toBe("09:00");
  });

  it("writes the reminder with the day and the 24-hour time", () => {
    const text = bookingReminderText(b("r", { starts_at: new Date(2026, 0, 31, 14, 30).getTime() }), "Salon Bora", (k, v) => translate("en", k, v), "en");
    expect(text).toBe("Hello Achieng, this is a reminder of your booking at Salon Bora on Sat, 31 Jan at 14:30: Braids. See you then.");
  });
});
