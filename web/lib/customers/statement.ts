// The statement's texts, on the page, on paper and in the message sent on WhatsApp.
import { formatDate } from "../i18n/format";
import { formatMoney } from "../money";
import type { TimelineEntry } from "./types";

export type Translate = (key: string, vars?: Record<string, string | number>) => string;

export const STATEMENT_LIMIT = 15;
const MINUS = "\u2212";

interface StatementBusiness {
  name: string;
  phone?: string;
  currency?: string;
}

/** "+KES 500" or "−KES 200": the sign, then the amount without its own. */
export function signedAmount(amount: number, currency?: string): string {
  return `${amount < 0 ? MINUS : "+"}${formatMoney(Math.abs(amount), currency)}`;
}

export function entryLabel(entry: TimelineEntry, t: Translate): string {
  switch (entry.kind) {
    case "sale":
      return t("stmtSale", { number: entry.label });
    case "return":
      return t("stmtReturn", { number: entry.label });
    case "refund":
      return t("stmtRefund");
    default:
      return t("stmtPayment");
  }
}

/** "Balance owed", "In credit" or "Nothing owed", after the last entry. */
export function closingLine(balance: number, t: Translate, currency?: string): string {
  if (balance > 0) return t("stmtBalanceOwed", { amount: formatMoney(balance, currency) });
  if (balance < 0) return t("stmtBalanceCredit", { amount: formatMoney(-balance, currency) });
  return t("stmtBalanceClear");
}

export function statementHeading(customerName: string, t: Translate, language: string, now = Date.now()): string {
  return t("stmtHeading", { name: customerName, date: formatDate(now, language) });
}

export const lastBalance = (timeline: TimelineEntry[]) => timeline.at(-1)?.balance ?? 0;

export function statementText(
  business: StatementBusiness,
  customer: { name: string },
  timeline: TimelineEntry[],
  t: Translate,
  language: string,
  limit = STATEMENT_LIMIT,
  now = Date.now(),
): string {
  const currency = business.currency;
  const lines = [`*${business.name}*`, statementHeading(customer.name, t, language, now), ""];
  const left = timeline.length - limit;
  if (left > 0) lines.push(t("stmtEarlier", { count: left }));
  for (const e of timeline.slice(Math.max(left, 0))) {
    lines.push(`${formatDate(e.at, language)} \u00b7 ${entryLabel(e, t)} ${signedAmount(e.amount, currency)} \u2192 ${formatMoney(e.balance, currency)}`);
  }
  lines.push("", `*${closingLine(lastBalance(timeline), t, currency)}*`);
  if (business.phone) lines.push(t("stmtQuestions", { phone: business.phone }));
  return lines.join("\n");
}
