// The printable statement: the shop, the heading, each entry with its running balance and the
// closing line.
import { closingLine, entryLabel, signedAmount, statementHeading, type TimelineEntry } from "../../lib/customers";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { usePrintStyle } from "../print-style";

export function StatementCard({ business, customer, timeline }: { business: { name: string; phone: string; currency?: string }; customer: { name: string }; timeline: TimelineEntry[] }) {
  const t = useT();
  const language = useLanguage();
  usePrintStyle("statement");
  const { currency } = business;
  const last = timeline.at(-1)?.balance ?? 0;
  return (
    <article className="card statement-card" aria-label={t("stmtTitle")}>
      <header className="statement-shop">
        <strong>{business.name}</strong>
        {business.phone && <span>{business.phone}</span>}
      </header>
      <h2 className="statement-heading">{statementHeading(customer.name, t, language)}</h2>
      {timeline.length === 0 ? (
        <p className="hint">{t("stmtNoEntries")}</p>
      ) : (
        <ol className="statement-entries">
          {timeline.map((e, i) => (
            <li key={i} className="statement-entry" data-kind={e.kind}>
              <span className="statement-what">
                <span className="statement-label">{entryLabel(e, t)}</span>
                <span className="statement-date">{formatDate(e.at, language)}</span>
              </span>
              <span className="statement-figures">
                <span className="statement-amount">{signedAmount(e.amount, currency)}</span>
                <span className="statement-balance">
                  {t("stmtBalance")} {formatMoney(e.balance, currency)}
                </span>
              </span>
            </li>
          ))}
        </ol>
      )}
      <p className={`statement-closing${last > 0 ? " owed" : ""}`} data-closing={last}>
        {closingLine(last, t, currency)}
      </p>
    </article>
  );
}
