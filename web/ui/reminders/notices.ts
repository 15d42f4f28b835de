// The mobile shell's local notifications, for the debt reminders, through the shell's
// notification bridge. Only the mobile shell can show them; elsewhere the permission reads
// "unsupported" and nothing is scheduled.
import { hasAbility } from "../../native/abilities";
import { isMobileShell } from "../../native/host";
import { callMobilePlugin } from "../../native/mobile";
import { cancelNotifications, createNotificationChannel, notificationPermission, scheduleNotifications } from "../../native/notifications";
import { REMINDER_CHANNEL, REMINDER_PAGE, type PlannedReminder } from "../reminder-plan";

export type NoticePermission = "granted" | "denied" | "prompt" | "unsupported";

export async function noticePermission(ask = false): Promise<NoticePermission> {
  try {
    if (!isMobileShell() || !(await hasAbility("notifications"))) return "unsupported";
    if (await notificationPermission(ask)) return "granted";
    const answer = await callMobilePlugin<{ display?: string }>("LocalNotifications", "checkPermissions");
    return answer?.display === "denied" ? "denied" : "prompt";
  } catch {
    return "unsupported";
  }
}

/** Cancels the ids first, then schedules the plan's notifications, whose tap opens the reminders page. */
export async function applyReminderPlan(plan: { schedule: PlannedReminder[]; cancel: number[] }, title: string, body: (count: number) => string): Promise<void> {
  if (!isMobileShell()) return;
  await cancelNotifications(plan.cancel);
  if (plan.schedule.length === 0) return;
  await createNotificationChannel(REMINDER_CHANNEL, title, title);
  await scheduleNotifications(plan.schedule.map((s) => ({ id: s.id, title, body: body(s.count), channel: REMINDER_CHANNEL, at: s.at, open: REMINDER_PAGE })));
}
