// A customer's statement on the receipt printer: the shop, the heading, each entry on two lines
// (what and how much; when and the balance after it) and the closing line in bold.
import { formatDate } from "../lib/i18n/format";
import { formatMoney } from "../lib/money";
import { closingLine, entryLabel, lastBalance, signedAmount, statementHeading, type Translate } from "../lib/customers/statement";
import type { TimelineEntry } from "../lib/customers/types";
import type { ReceiptLine } from "./receipt-line";

export function statementReceiptLines(
  business: { name: string; phone?: string; currency?: string },
  customer: { name: string },
  timeline: TimelineEntry[],
  t: Translate,
  language: string,
  now = Date.now(),
): ReceiptLine[] {
  const currency = business.currency;
  const lines: ReceiptLine[] = [{ left: business.name, bold: true, center: true }];
  if (business.phone) lines.push({ left: business.phone, center: true });
  lines.push({ left: statementHeading(customer.name, t, language, now), gapBefore: true });
  timeline.forEach((e, i) => {
    lines.push({ left: entryLabel(e, t), right: signedAmount(e.amount, currency), gapBefore: i === 0 });
    lines.push({ left: formatDate(e.at, language), right: `${t("stmtBalance")} ${formatMoney(e.balance, currency)}` });
  });
  lines.push({ left: closingLine(lastBalance(timeline), t, currency), bold: true, gapBefore: true });
  return lines;
}
