// The day's summary as a message to send on WhatsApp: plain text, the heading in asterisks.
import { formatDate } from "../i18n/format";
import { formatMoney } from "../money";
import type { DayFigures } from "./figures";

export interface SummaryExtras {
  owed: number;
  overdue: number;
  lowStock: number;
  expiring: number;
  /** Today's cash-ups that came out short, with the amount missing. */
  shortages: { name: string; amount: number }[];
}

type Translate = (key: string, vars?: Record<string, string | number>) => string;

export function daySummaryText(
  business: { name?: string; currency?: string },
  day: number,
  f: DayFigures,
  extras: SummaryExtras,
  translate: Translate,
  language: string,
): string {
  const m = (x: number) => formatMoney(x, business.currency);
  const lines = [`*${business.name ?? ""} · ${formatDate(day, language)}*`, translate("sumSales", { amount: m(f.sales), count: f.salesCount })];
  lines.push(translate("sumReceived", { cash: m(f.cash), mpesa: m(f.mpesa), bank: m(f.bank) }));
  if (f.credit > 0) lines.push(translate("sumCredit", { amount: m(f.credit) }));
  if (f.returns > 0) lines.push(translate("sumReturns", { amount: m(f.returns) }));
  if (f.expenses > 0) lines.push(translate("sumExpenses", { amount: m(f.expenses) }));
  lines.push(translate("sumOwed", { amount: m(extras.owed), overdue: m(extras.overdue) }));
  if (extras.lowStock > 0) lines.push(translate("sumLowStock", { count: extras.lowStock }));
  if (extras.expiring > 0) lines.push(translate("sumExpiring", { count: extras.expiring }));
  for (const s of extras.shortages) lines.push(translate("sumShort", { name: s.name, amount: m(s.amount) }));
  return lines.join("\n");
}
