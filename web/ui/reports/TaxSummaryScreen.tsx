// The tax summary: one month set out to help fill in the tax authority's returns.
import { useMemo, useState } from "react";
import { useEtimsInvoices } from "../../data/live";
import { expenseCategoryLabel } from "../../lib/expenses/categories";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { nextMonthStart, taxSummary } from "../../lib/insights";
import { etimsSentCount, nothingRecorded, taxMonthChoices } from "../../lib/reports";
import { formatMoney } from "../../lib/money";
import { mobileMoneyLabel, useCountry } from "../../lib/region";
import { offersEtims } from "../../printing/tax-label";
import { PageSkeleton } from "../kit";
import { PageHeader } from "../page-header";
import { usePrintStyle } from "../print-style";
import { useNow } from "../today/use-now";
import { FigureRow, OwnerOnly, PrintButton, longMonth } from "./parts";
import { useBusiness, useFigureExpenses, useFigurePayments, useFigurePurchases, useFigureReturns, useFigureSales } from "./use-report-inputs";
import "./reports.css";

function TaxArticle({ month }: { month: number }) {
  const t = useT();
  usePrintStyle("report");
  const language = useLanguage();
  const now = useNow();
  useCountry();
  const business = useBusiness();
  const sales = useFigureSales();
  const payments = useFigurePayments();
  const returns = useFigureReturns();
  const expenses = useFigureExpenses();
  const purchases = useFigurePurchases();
  const etimsOn = business?.settings?.etims_on === true;
  const invoices = useEtimsInvoices();
  const to = nextMonthStart(month);
  const tax = useMemo(() => {
    if (!sales || !payments || !returns || !expenses || !purchases) return undefined;
    return taxSummary(month, to, sales, payments, returns, expenses, purchases);
  }, [month, to, sales, payments, returns, expenses, purchases]);
  if (!business || !tax || (etimsOn && !invoices)) return <PageSkeleton />;
  const money = (x: number) => formatMoney(x, business.currency);
  const minus = (x: number) => `− ${money(x)}`;
  // More returned than sold in the month reads "− KES 500", as the lines taken off do.
  const signed = (x: number) => (x < 0 ? minus(-x) : money(x));
  const taxLabel = offersEtims(business.settings?.country) ? t("kraPin") : t("taxNumber");
  return (
    <article className="card report-print-article" aria-label={t("taxTitle")}>
      <header className="report-shop">
        <strong>{business.name}</strong>
        {business.kra_pin && <span>{`${taxLabel}: ${business.kra_pin}`}</span>}
        <h2 className="report-heading">{t("taxHeading", { month: longMonth(month, language) })}</h2>
        <span className="hint">{t("recordPrepared", { date: formatDate(now, language) })}</span>
      </header>
      {nothingRecorded(tax) ? (
        <p className="report-nothing">{t("taxNothing")}</p>
      ) : (
        <>
          <section className="report-list" data-section="sales">
            <h3 className="report-subheading">{t("taxSalesSection")}</h3>
            <FigureRow label={t("taxSalesTotal", { count: tax.salesCount })} value={money(tax.sales)} figure="sales" />
            {tax.returns > 0 && <FigureRow label={t("profitReturns")} value={minus(tax.returns)} figure="returns" />}
            <FigureRow label={t("profitNetSales")} value={signed(tax.netSales)} strong figure="net" />
            {tax.vat > 0 && <FigureRow label={t("taxVat")} value={money(tax.vat)} figure="vat" />}
            {tax.returnsVat > 0 && <FigureRow label={t("taxVatReturns")} value={minus(tax.returnsVat)} figure="vat-returns" />}
            {etimsOn && <FigureRow label={t("taxEtims")} value={t("taxEtimsValue", { sent: etimsSentCount(sales!, invoices!, month, to), total: tax.salesCount })} figure="etims" />}
          </section>
          <section className="report-list" data-section="received">
            <h3 className="report-subheading">{t("taxReceivedSection")}</h3>
            <FigureRow label={t("methodCash")} value={money(tax.cash)} figure="cash" />
            <FigureRow label={mobileMoneyLabel(t)} value={money(tax.mpesa)} figure="mpesa" />
            <FigureRow label={t("methodBank")} value={money(tax.bank)} figure="bank" />
            <FigureRow label={t("taxReceivedTotal")} value={money(tax.received)} strong figure="received" />
            <FigureRow label={t("taxCredit")} value={money(tax.credit)} figure="credit" />
            <p className="hint no-print">{t("taxReceivedHint")}</p>
          </section>
          <section className="report-list" data-section="purchases">
            <h3 className="report-subheading">{t("taxPurchasesSection")}</h3>
            <FigureRow label={t("taxPurchases", { count: tax.purchaseCount })} value={money(tax.purchases)} figure="purchases" />
          </section>
          <section className="report-list" data-section="expenses">
            <h3 className="report-subheading">{t("taxExpensesSection")}</h3>
            {[...tax.expensesByCategory].map(([category, amount]) => (
              <FigureRow key={category} label={t(expenseCategoryLabel(category))} value={money(amount)} figure={`expense-${category}`} />
            ))}
            <FigureRow label={t("taxExpensesTotal")} value={money(tax.expenses)} strong figure="expenses" />
          </section>
        </>
      )}
      <p className="hint report-footnote">{t("taxFootnote")}</p>
    </article>
  );
}

export function TaxSummaryScreen() {
  const t = useT();
  const language = useLanguage();
  const now = useNow();
  const months = useMemo(() => taxMonthChoices(now), [now]);
  const [month, setMonth] = useState(months[0]);
  return (
    <OwnerOnly title={t("taxTitle")} back="/more/reports">
      <section className="page report-print-page">
        <PageHeader title={t("taxTitle")} back="/more/reports" />
        <p className="hint no-print">{t("taxHint")}</p>
        <div className="field no-print">
          <label htmlFor="tax-month">{t("taxMonth")}</label>
          <select id="tax-month" value={month} onChange={(e) => setMonth(Number(e.target.value))}>
            {months.map((m) => (
              <option key={m} value={m}>
                {longMonth(m, language)}
              </option>
            ))}
          </select>
        </div>
        <TaxArticle month={month} />
        <PrintButton />
      </section>
    </OwnerOnly>
  );
}
