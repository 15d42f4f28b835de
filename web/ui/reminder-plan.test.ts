import { describe, expect, it } from "vitest";
import { reminderPlan, reminderTimes } from "./reminder-plan";

const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();

describe("debt reminder plan", () => {
  it("takes seven 09:00 times, today's only while it is still ahead", () => {
    expect(reminderTimes(at(2026, 3, 10, 8, 59))[0]).toBe(at(2026, 3, 10, 9));
    const later = reminderTimes(at(2026, 3, 10, 9, 0));
    expect(later.length).toBe(7);
    expect(later[0]).toBe(at(2026, 3, 11, 9));
    expect(later[6]).toBe(at(2026, 3, 17, 9));
  });

  it("schedules tomorrow alone for two customers due tomorrow, and cancels the other six", () => {
    const now = at(2026, 3, 10, 15);
    const tomorrow = at(2026, 3, 11, 9);
    const plan = reminderPlan(now, true, (time) => (time === tomorrow ? 2 : 0));
    expect(plan.schedule).toEqual([{ id: 41001, at: tomorrow, count: 2 }]);
    expect(plan.cancel).toEqual([41000, 41002, 41003, 41004, 41005, 41006]);
  });

  it("uses the id of the day seven days on when today's time has passed", () => {
    const plan = reminderPlan(at(2026, 3, 10, 10), true, () => 1);
    expect(plan.schedule.map((s) => s.id)).toEqual([41001, 41002, 41003, 41004, 41005, 41006, 41000]);
    expect(plan.cancel).toEqual([]);
  });

  it("cancels all seven when scheduling is off", () => {
    expect(reminderPlan(at(2026, 3, 10, 10), false, () => 5)).toEqual({ schedule: [], cancel: [41000, 41001, 41002, 41003, 41004, 41005, 41006] });
  });
});
