// The customers due a debt reminder today, following every change. Only sales still owed can
// be due, so those are looked up by id instead of walking every sale of the shop.
import { useMemo } from "react";
import type { SyncRecord } from "../../data/db";
import { useBalances, useBusiness, useCustomers, useReminderLog, useSales } from "../../data/live";
import { liveStore } from "../../data/live-tables";
import { dueReminders, reminderSteps, type DueReminder } from "../../lib/insights";
import { useNow } from "../today/use-now";

export type CustomerRecord = SyncRecord & { name: string; phone?: string };

export function useDueReminders(): DueReminder<CustomerRecord>[] | undefined {
  const business = useBusiness();
  const sales = useSales();
  const customers = useCustomers();
  const balances = useBalances();
  const log = useReminderLog();
  const now = useNow();
  return useMemo(() => {
    if (!business || !sales || !customers || !balances || !log) return undefined;
    const settings = (business.settings ?? {}) as { reminders_on?: unknown; reminder_days?: unknown };
    if (settings.reminders_on === false) return [];
    const rows = liveStore().table("sales").rows;
    const owed: SyncRecord[] = [];
    for (const id of balances.outstanding.keys()) {
      const sale = rows.get(id);
      if (sale && sale.due_date != null) owed.push(sale);
    }
    return dueReminders(customers as CustomerRecord[], owed as never, balances.outstanding, balances.customers, log as never, reminderSteps(settings.reminder_days), now);
  }, [business, sales, customers, balances, log, now]);
}
