// The business record: a printable summary of the last months for a lender, SACCO or supplier.
import { useMemo } from "react";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { businessRecord } from "../../lib/reports";
import { formatMoney } from "../../lib/money";
import { formatPhone, useCountry } from "../../lib/region";
import { offersEtims } from "../../printing/tax-label";
import { PageSkeleton } from "../kit";
import { PageHeader } from "../page-header";
import { usePrintStyle } from "../print-style";
import { useNow } from "../today/use-now";
import { FigureRow, OwnerOnly, PrintButton, shortMonth } from "./parts";
import { useBalances, useBusiness, useCustomers, useFigureExpenses, useFigurePayments, useFigureProducts, useFigureReturns, useFigureSales, useStockLevels } from "./use-report-inputs";
import "./reports.css";

function RecordArticle() {
  const t = useT();
  usePrintStyle("report");
  const language = useLanguage();
  const now = useNow();
  useCountry();
  const business = useBusiness();
  const sales = useFigureSales();
  const payments = useFigurePayments();
  const expenses = useFigureExpenses();
  const returns = useFigureReturns();
  const products = useFigureProducts();
  const levels = useStockLevels();
  const balances = useBalances();
  const customers = useCustomers();
  const record = useMemo(() => {
    if (!sales || !payments || !expenses || !returns || !products || !levels || !balances) return undefined;
    return businessRecord(now, { sales, payments, expenses, returns, products, levels, outstanding: balances.outstanding });
  }, [now, sales, payments, expenses, returns, products, levels, balances]);
  if (!business || !record || !customers || !balances) return <PageSkeleton />;
  const money = (x: number) => formatMoney(x, business.currency);
  const taxLabel = offersEtims(business.settings?.country) ? t("kraPin") : t("taxNumber");
  return (
    <>
      <article className="card report-print-article" aria-label={t("recordTitle")}>
        <header className="report-shop">
          <strong>{business.name}</strong>
          {business.phone && <span>{formatPhone(business.phone, business.settings?.country)}</span>}
          {business.address && <span>{business.address}</span>}
          {business.kra_pin && <span>{`${taxLabel}: ${business.kra_pin}`}</span>}
          <span className="hint">
            {[t("recordPrepared", { date: formatDate(now, language) }), t("recordSince", { date: formatDate(record.first, language) })].join(" · ")}
          </span>
        </header>
        <table className="report-table">
          <thead>
            <tr>
              <th scope="col">{t("recordMonth")}</th>
              <th scope="col">{t("recordSales")}</th>
              <th scope="col">{t("recordReceived")}</th>
              <th scope="col">{t("recordExpenses")}</th>
            </tr>
          </thead>
          <tbody>
            {record.months.map((m) => (
              <tr key={m.month} data-month={m.month}>
                <th scope="row">{shortMonth(m.month, language)}</th>
                <td>{money(m.sales)}</td>
                <td>{money(m.received)}</td>
                <td>{money(m.expenses)}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <div className="report-list">
          <FigureRow label={t("recordAverage")} value={money(record.average)} figure="average" />
          <FigureRow label={t("recordMix")} value={t("recordMixValue", { cash: record.mix.cash, mpesa: record.mix.mpesa, bank: record.mix.bank })} figure="mix" />
          <FigureRow label={t("recordOwedToShop")} value={money(balances.totalOwed)} figure="owed" />
          <FigureRow label={t("recordOverdue")} value={money(record.due.overdue)} figure="overdue" />
          <FigureRow label={t("recordCustomers")} value={String(customers.length)} figure="customers" />
          <FigureRow label={t("recordStockValue")} value={money(record.stockValue)} figure="stock" />
        </div>
        <p className="hint report-footnote">{t("recordFootnote")}</p>
      </article>
      <PrintButton />
    </>
  );
}

export function BusinessRecordScreen() {
  const t = useT();
  return (
    <OwnerOnly title={t("recordTitle")} back="/more/reports">
      <section className="page report-print-page">
        <PageHeader title={t("recordTitle")} back="/more/reports" />
        <p className="hint no-print">{t("recordHint")}</p>
        <RecordArticle />
      </section>
    </OwnerOnly>
  );
}
