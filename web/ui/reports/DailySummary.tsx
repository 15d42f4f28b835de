// Today's figures as the message the owner sends on WhatsApp, shown as it will read.
import { useMemo } from "react";
import { MessageCircle } from "lucide-react";
import { useRole, useSalesWithDueDate } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { moduleOn } from "../../lib/industries";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { daySummary, daySummaryText, expiringSoon } from "../../lib/insights";
import { todayShortages } from "../../lib/reports";
import { dueBuckets, isLowStock, startOfDay } from "../../lib/money";
import { whatsappLink } from "../../lib/region";
import { ListSkeleton } from "../kit";
import { useExpiryBatches } from "../today/use-expiry";
import { useNow } from "../today/use-now";
import { useBalances, useBusiness, useFigureCashUps, useFigureExpenses, useFigureProducts, useFigureSales, usePeriodHistory, useStockLevels } from "./use-report-inputs";

/** A line with its parts between two asterisks in bold, as WhatsApp shows them. */
export function SummaryLine({ text }: { text: string }) {
  const parts = text.split(/(\*[^*\n]+\*)/);
  return (
    <p className="summary-line">
      {parts.map((part, i) => (/^\*[^*\n]+\*$/.test(part) ? <strong key={i}>{part.slice(1, -1)}</strong> : part))}
    </p>
  );
}

export function DailySummary() {
  const t = useT();
  const language = useLanguage();
  const now = useNow();
  void useRole();
  const business = useBusiness();
  const today = startOfDay(now);
  const { sales, payments, returns } = usePeriodHistory(today, Infinity);
  const expenses = useFigureExpenses();
  const balances = useBalances();
  // What is overdue: the sales still owed that have a due date, read by it until every sale is in.
  const allSales = useFigureSales();
  const dueSales = (useSalesWithDueDate(allSales === undefined) as typeof allSales) ?? allSales;
  const products = useFigureProducts();
  const levels = useStockLevels();
  const cashUps = useFigureCashUps();
  const expiryOn = useFeature("expiry_tracking") && !!business && moduleOn(business, "expiry");
  const batches = useExpiryBatches(expiryOn);

  const text = useMemo(() => {
    if (!business || !sales || !payments || !expenses || !returns || !balances || !dueSales || !products || !levels || !cashUps) return undefined;
    if (expiryOn && !batches) return undefined;
    const figures = daySummary(today, now + 1, sales, payments, expenses, returns);
    const extras = {
      owed: balances.totalOwed,
      overdue: dueBuckets(dueSales, balances.outstanding, now).overdue,
      lowStock: products.filter((p) => isLowStock(p, levels.get(p.id) ?? 0)).length,
      expiring: batches ? expiringSoon(batches, now, 14).length : 0,
      shortages: todayShortages(cashUps, payments, expenses, today),
    };
    return daySummaryText(business, today, figures, extras, t, language);
  }, [business, sales, payments, expenses, returns, balances, dueSales, products, levels, cashUps, batches, expiryOn, today, now, t, language]);

  const phone = String(business?.settings?.summary_phone ?? "").trim() || business?.phone || "";
  return (
    <section className="report-section" aria-labelledby="summary-title">
      <h2 id="summary-title" className="report-heading">
        {t("sumTitle")}
      </h2>
      {text === undefined ? (
        <ListSkeleton rows={3} />
      ) : (
        <>
          <div className="card summary-text" data-summary>
            {text.split("\n").map((line, i) => (
              <SummaryLine key={i} text={line} />
            ))}
          </div>
          <a className="btn btn-primary btn-whatsapp report-send" href={whatsappLink(phone, text)} target="_blank" rel="noreferrer">
            <MessageCircle aria-hidden="true" />
            {t("sumSend")}
          </a>
          <p className="hint">{t("sumHint")}</p>
        </>
      )}
    </section>
  );
}
