// Keeps the mobile shell's morning notices in step with who is due a reminder: the plan is
// worked out again 2 s after the due list settles, for each of the next seven mornings.
import { useEffect } from "react";
import { useBusiness, useCustomers, useReminderLog } from "../../data/live";
import { useBalances } from "../../lib/figures";
import { liveStore } from "../../data/live-tables";
import { useFeature } from "../../data/remote-config";
import type { SyncRecord } from "../../data/db";
import { isMobileShell } from "../../native/host";
import { useT } from "../../lib/i18n/useT";
import { dueReminders, reminderSteps } from "../../lib/insights";
import { REMINDER_START_DELAY_MS, reminderPlan } from "../reminder-plan";
import { applyReminderPlan } from "./notices";

export function ReminderNotifications() {
  return isMobileShell() ? <Planner /> : null;
}

function Planner() {
  const t = useT();
  const on = useFeature("auto_reminders");
  const business = useBusiness();
  const customers = useCustomers();
  const balances = useBalances();
  const log = useReminderLog();
  useEffect(() => {
    if (!business || !customers || !balances || !log) return;
    const settings = (business.settings ?? {}) as { reminders_on?: unknown; reminder_days?: unknown };
    const timer = setTimeout(() => {
      const rows = liveStore().table("sales").rows;
      const owed: SyncRecord[] = [];
      for (const id of balances.outstanding.keys()) {
        const sale = rows.get(id);
        if (sale && sale.due_date != null) owed.push(sale);
      }
      const steps = reminderSteps(settings.reminder_days);
      const plan = reminderPlan(Date.now(), on && settings.reminders_on !== false, (at) =>
        dueReminders(customers as never, owed as never, balances.outstanding, balances.customers, log as never, steps, at).length,
      );
      void applyReminderPlan(plan, t("headMoreReminders"), (count) => t("todayReminders", { count })).catch(() => undefined);
    }, REMINDER_START_DELAY_MS);
    return () => clearTimeout(timer);
  }, [on, business, customers, balances, log, t]);
  return null;
}
