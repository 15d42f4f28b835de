// What the customer page shows beside the balance: the reminder and the history.
import { formatDate } from "../i18n/format";
import { formatMoney } from "../money";
import type { Translate } from "./statement";

interface DatedSale {
  id: string;
  customer_id?: string | null;
  due_date?: number | null;
}

/** The earliest due date among the customer's sales that still have something owed. */
export function earliestDue(customerId: string, sales: readonly DatedSale[], outstanding: Map<string, number>): number | null {
  let earliest: number | null = null;
  for (const s of sales) {
    if (s.customer_id !== customerId || s.due_date == null || !(outstanding.get(s.id)! > 0)) continue;
    if (earliest === null || s.due_date < earliest) earliest = s.due_date;
  }
  return earliest;
}

export function reminderText(
  customer: { name: string },
  business: { name: string; currency?: string },
  balance: number,
  due: number | null,
  t: Translate,
  language: string,
): string {
  const vars = { name: customer.name, business: business.name, amount: formatMoney(balance, business.currency) };
  return due === null ? t("reminder", vars) : t("reminderWithDate", { ...vars, date: formatDate(due, language) });
}

export type HistoryItem<S, P> = { kind: "sale"; at: number; sale: S } | { kind: "payment"; at: number; payment: P };

/**
 * The customer's sales of every kind and status and the money they paid in, live and cancelled,
 * newest first.
 */
export function customerHistory<S extends { customer_id?: string | null; sold_at: number }, P extends { customer_id?: string | null; direction: string; paid_at: number }>(
  customerId: string,
  sales: readonly S[],
  payments: readonly P[],
  cancelled: readonly P[],
): HistoryItem<S, P>[] {
  const items: HistoryItem<S, P>[] = [];
  for (const sale of sales) if (sale.customer_id === customerId) items.push({ kind: "sale", at: sale.sold_at, sale });
  for (const list of [payments, cancelled])
    for (const payment of list) if (payment.customer_id === customerId && payment.direction === "in") items.push({ kind: "payment", at: payment.paid_at, payment });
  // Stable: a sale and its payment of the same moment keep the sale first.
  return items.sort((a, b) => b.at - a.at);
}
