// The owner's reports: the day's summary to send on WhatsApp, profit for a period, and the way
// to the tax summary and the business record.
import { FileText, Landmark } from "lucide-react";
import { useFeature } from "../../data/remote-config";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { useCountry } from "../../lib/region";
import { RowLink, RowList } from "../kit";
import { PageHeader } from "../page-header";
import { DailySummary } from "./DailySummary";
import { OwnerOnly } from "./parts";
import { ProfitSection } from "./ProfitSection";
import { useBusiness } from "./use-report-inputs";
import "./reports.css";

export function ReportsScreen() {
  const t = useT();
  useCountry();
  const summaryOn = useFeature("owner_summary");
  const recordOn = useFeature("business_record");
  const business = useBusiness();
  const money = (x: number) => formatMoney(x, business?.currency);
  return (
    <OwnerOnly title={t("reportsTitle")} back="/more">
      <section className="page reports-page">
        <PageHeader title={t("reportsTitle")} back="/more" />
        {summaryOn && <DailySummary />}
        <ProfitSection money={money} />
        <RowList>
          <RowLink to="/more/tax" icon={Landmark} title={t("taxOpen")} />
          {recordOn && <RowLink to="/more/record" icon={FileText} title={t("recordOpen")} />}
        </RowList>
      </section>
    </OwnerOnly>
  );
}
