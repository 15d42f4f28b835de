// The customers due a debt reminder today, following every change. Only sales still owed can
// be due, so those are looked up by id instead of walking every sale of the shop.
import type { SyncRecord } from "../../data/db";
import { useBusiness, useCustomers, useReminderLog, useSales } from "../../data/live";
import { useBalances } from "../../lib/figures";
import { dueReminders, reminderSteps, type DueReminder } from "../../lib/insights";
import { startOfDay, type Balances } from "../../lib/money";
import { owedWithDueDate } from "../today/use-today-figures";
import { remembered } from "../today/remembered";
import { useNow } from "../today/use-now";

export type CustomerRecord = SyncRecord & { name: string; phone?: string };

// Reminders fall due by the day, so within a day the same lists give the same list of them.
const dueOn = remembered(
  (business: Record<string, unknown>, owed: { sale: SyncRecord }[], customers: SyncRecord[], balances: Balances, log: SyncRecord[], today: number) => {
    const settings = (business.settings ?? {}) as { reminders_on?: unknown; reminder_days?: unknown };
    if (settings.reminders_on === false) return [];
    const sales = owed.map((o) => o.sale);
    return dueReminders(customers as CustomerRecord[], sales as never, balances.outstanding, balances.customers, log as never, reminderSteps(settings.reminder_days), today);
  },
);

export function useDueReminders(): DueReminder<CustomerRecord>[] | undefined {
  const business = useBusiness();
  const sales = useSales();
  const customers = useCustomers();
  const balances = useBalances();
  const log = useReminderLog();
  const today = startOfDay(useNow());
  if (!business || !sales || !customers || !balances || !log) return undefined;
  return dueOn(business as never, owedWithDueDate(balances, sales), customers, balances, log, today);
}
