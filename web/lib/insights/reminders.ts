// Which customers are due a debt reminder today. A step is logged once per due date, so a
// customer is reminded once for the highest step reached, and a new due date starts over.
import { startOfDay } from "../money";
import { DAY_MS } from "./cash-up";

export interface ReminderCustomer {
  id: string;
  name?: string;
  phone?: string;
  deleted_at?: number | null;
}

export interface ReminderSale {
  id: string;
  customer_id?: string | null;
  due_date?: number | null;
  deleted_at?: number | null;
}

export interface ReminderLogEntry {
  customer_id: string;
  step: string;
  deleted_at?: number | null;
}

export interface DueReminder<C extends ReminderCustomer = ReminderCustomer> {
  customer: C;
  balance: number;
  dueDate: number;
  daysLate: number;
  step: string;
}

export function defaultReminderDays(): number[] {
  return [0, 3, 7];
}

/** The shop's steps: its list when it has one, else 0, 3 and 7. */
export function reminderSteps(days: unknown): number[] {
  return Array.isArray(days) && days.length > 0 ? days.filter((d): d is number => typeof d === "number") : defaultReminderDays();
}

export function dueReminders<C extends ReminderCustomer>(
  customers: C[],
  sales: ReminderSale[],
  outstanding: Map<string, number>,
  balances: Map<string, { balance: number }>,
  log: ReminderLogEntry[],
  steps: number[],
  now: number,
): DueReminder<C>[] {
  const earliest = new Map<string, number>();
  for (const sale of sales) {
    if (sale.deleted_at != null || sale.due_date == null || !sale.customer_id) continue;
    if (!((outstanding.get(sale.id) ?? 0) > 0)) continue;
    const seen = earliest.get(sale.customer_id);
    if (seen === undefined || sale.due_date < seen) earliest.set(sale.customer_id, sale.due_date);
  }
  const logged = new Set<string>();
  for (const entry of log) if (entry.deleted_at == null) logged.add(`${entry.customer_id}|${entry.step}`);
  const ordered = steps.filter((s) => s >= 0).sort((a, b) => a - b);
  const today = startOfDay(now);
  const due: DueReminder<C>[] = [];
  for (const customer of customers) {
    if (customer.deleted_at != null) continue;
    const dueDate = earliest.get(customer.id);
    const balance = balances.get(customer.id)?.balance ?? 0;
    if (dueDate === undefined || !(balance > 0)) continue;
    const dueDay = startOfDay(dueDate);
    // Whole local days; rounding takes up the hour a clock change adds or removes.
    const daysLate = Math.floor(Math.round((today - dueDay) / 3_600_000) / 24);
    let reached: number | undefined;
    for (const s of ordered) if (s <= daysLate) reached = s;
    if (reached === undefined) continue;
    const step = `${dueDay}:${reached}`;
    if (logged.has(`${customer.id}|${step}`)) continue;
    due.push({ customer, balance, dueDate, daysLate, step });
  }
  return due.sort((a, b) => b.daysLate - a.daysLate || b.balance - a.balance);
}

