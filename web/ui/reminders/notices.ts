// The mobile shell's local notifications, for the debt reminders. Only the mobile shell can
// show them; elsewhere every call answers "unsupported".
import { callMobilePlugin } from "../../native/mobile";
import { isMobileShell } from "../../native/host";
import { REMINDER_CHANNEL, REMINDER_PAGE, type PlannedReminder } from "../reminder-plan";

const PLUGIN = "LocalNotifications";

export type NoticePermission = "granted" | "denied" | "prompt" | "unsupported";

export async function noticePermission(ask = false): Promise<NoticePermission> {
  if (!isMobileShell()) return "unsupported";
  try {
    const answer = await callMobilePlugin<{ display?: string }>(PLUGIN, ask ? "requestPermissions" : "checkPermissions");
    const display = answer?.display;
    return display === "granted" || display === "denied" ? display : "prompt";
  } catch {
    return "unsupported";
  }
}

/** Cancels the ids first, then schedules the plan's notifications, whose tap opens the reminders page. */
export async function applyReminderPlan(plan: { schedule: PlannedReminder[]; cancel: number[] }, title: string, body: (count: number) => string): Promise<void> {
  if (!isMobileShell()) return;
  await callMobilePlugin(PLUGIN, "cancel", { notifications: plan.cancel.map((id) => ({ id })) }).catch(() => undefined);
  if (plan.schedule.length === 0) return;
  await callMobilePlugin(PLUGIN, "schedule", {
    notifications: plan.schedule.map((s) => ({ id: s.id, title, body: body(s.count), channelId: REMINDER_CHANNEL, schedule: { at: new Date(s.at) }, extra: { url: REMINDER_PAGE } })),
  });
}
