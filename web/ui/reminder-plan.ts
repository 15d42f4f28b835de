// Which debt-reminder notifications the mobile shell should hold: one a day at 09:00 for the
// next seven mornings that have customers to remind.

export const REMINDER_IDS = [41000, 41001, 41002, 41003, 41004, 41005, 41006];
export const REMINDER_CHANNEL = "debt-reminders";
export const REMINDER_START_DELAY_MS = 2_000;
export const REMINDER_PAGE = "/more/reminders";

export interface PlannedReminder {
  id: number;
  at: number;
  count: number;
}

function startOfDay(time: number): Date {
  const d = new Date(time);
  d.setHours(0, 0, 0, 0);
  return d;
}

/** The next seven 09:00 times after now; each day is found from its midday so a clock change cannot shift it. */
export function reminderTimes(now: number): number[] {
  const today = startOfDay(now);
  const out: number[] = [];
  for (let offset = 0; offset <= 7 && out.length < 7; offset++) {
    const midday = new Date(today);
    midday.setDate(today.getDate() + offset);
    midday.setHours(12, 0, 0, 0);
    midday.setHours(9, 0, 0, 0);
    if (midday.getTime() > now) out.push(midday.getTime());
  }
  return out;
}

function daysFromToday(now: number, time: number): number {
  const a = startOfDay(now);
  const b = startOfDay(time);
  // Calendar days, counted on the dates themselves so that a 23- or 25-hour day still counts one.
  return Math.round((Date.UTC(b.getFullYear(), b.getMonth(), b.getDate()) - Date.UTC(a.getFullYear(), a.getMonth(), a.getDate())) / 86_400_000);
}

/**
 * The notifications to schedule, and the ids to cancel first (every id not scheduled).
 * `dueAt` counts the customers due a reminder at a time.
 */
export function reminderPlan(now: number, on: boolean, dueAt: (time: number) => number): { schedule: PlannedReminder[]; cancel: number[] } {
  const schedule: PlannedReminder[] = [];
  if (on) {
    for (const at of reminderTimes(now)) {
      const count = dueAt(at);
      const id = 41000 + (daysFromToday(now, at) % 7);
      if (count > 0 && !schedule.some((s) => s.id === id)) schedule.push({ id, at, count });
    }
  }
  return { schedule, cancel: REMINDER_IDS.filter((id) => !schedule.some((s) => s.id === id)) };
}
