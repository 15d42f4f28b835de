// Profit for a period: the two figures that matter, then how they are reached, line by line.
import { useMemo, useState } from "react";
import { expenseCategoryLabel } from "../../lib/expenses/categories";
import { useT } from "../../lib/i18n/useT";
import { periodProfit, reportPeriod, type ReportPeriod } from "../../lib/reports";
import { ChoiceGroup, ListSkeleton, StatTile } from "../kit";
import { useNow } from "../today/use-now";
import { HeldMoneyPanel } from "./HeldMoneyPanel";
import { FigureRow } from "./parts";
import { useFigureExpenses, useFigureGiftCards, useFigureLayaways, useFigureProducts, usePeriodHistory } from "./use-report-inputs";

const PERIODS: { value: ReportPeriod; key: string }[] = [
  { value: "today", key: "periodToday" },
  { value: "week", key: "period7Days" },
  { value: "month", key: "periodThisMonth" },
  { value: "last", key: "periodLastMonth" },
];

export function ProfitSection({ money }: { money: (x: number) => string }) {
  const t = useT();
  const now = useNow();
  const [period, setPeriod] = useState<ReportPeriod>("today");
  const range = useMemo(() => reportPeriod(period, now), [period, now]);
  // The periods that run to the present are read to the end: the minute moving on reads nothing again.
  const { sales, returns, movements, payments } = usePeriodHistory(range.from, period === "last" ? range.to : Infinity);
  const products = useFigureProducts();
  const expenses = useFigureExpenses();
  const layaways = useFigureLayaways();
  const giftCards = useFigureGiftCards();
  const report = useMemo(
    () => periodProfit(range.from, range.to, { sales, returns, products, expenses, movements, layaways, payments, giftCards }),
    [range, sales, returns, products, expenses, movements, layaways, payments, giftCards],
  );
  const minus = (x: number) => `− ${money(x)}`;
  // A loss reads as every line taken off reads: "− KES 3,020", not "KES -3,020".
  const signed = (x: number) => (x < 0 ? minus(-x) : money(x));

  return (
    <section className="report-section" aria-labelledby="profit-title">
      <h2 id="profit-title" className="report-heading">
        {t("profitTitle")}
      </h2>
      <ChoiceGroup label={t("otPeriod")} options={PERIODS.map((p) => ({ value: p.value, label: t(p.key) }))} value={period} onChange={setPeriod} />
      {!report ? (
        <ListSkeleton rows={4} />
      ) : (
        <>
          <div className="tiles report-tiles">
            <StatTile label={t("profitNetSales")} value={signed(report.netSales)} />
            <StatTile label={t("profitNet")} value={signed(report.netProfit)} tone={report.netProfit < 0 ? "bad" : "good"} />
          </div>
          <div className="card report-list" data-profit data-period={period}>
            <FigureRow label={report.discounts > 0 ? t("discSalesAfter") : t("profitSales")} value={money(report.sales)} figure="sales" />
            {report.discounts > 0 && <FigureRow label={t("discGiven")} value={money(report.discounts)} figure="discounts" />}
            {report.returns > 0 && <FigureRow label={t("profitReturns")} value={minus(report.returns)} figure="returns" />}
            <FigureRow label={t("profitCost")} value={minus(report.costOfGoods)} figure="cost" />
            <FigureRow label={t("profitGross")} value={signed(report.grossProfit)} strong figure="gross" />
            {report.layawayFees > 0 && <FigureRow label={t("lgLayawayFees")} value={`+ ${money(report.layawayFees)}`} figure="fees" />}
            {[...report.expensesByCategory].map(([category, amount]) => (
              <FigureRow key={category} label={t(expenseCategoryLabel(category))} value={minus(amount)} figure={`expense-${category}`} />
            ))}
            {report.stockLoss > 0 && <FigureRow label={t("profitStockLoss")} value={minus(report.stockLoss)} figure="loss" />}
            <FigureRow label={t("profitNet")} value={signed(report.netProfit)} strong tone={report.netProfit < 0 ? "bad" : undefined} figure="net" />
          </div>
          {report.missingCost > 0 && <p className="hint report-warn">{t("profitMissingCost", { count: report.missingCost })}</p>}
          <p className="hint">{t("profitHint")}</p>
          <HeldMoneyPanel from={range.from} to={range.to} fees={report.layawayFees} now={now} money={money} />
        </>
      )}
    </section>
  );
}
