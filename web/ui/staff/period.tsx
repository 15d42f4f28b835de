// The staff pages' period: today, 7 days, this month or last month.
import { useMemo, useState } from "react";
import { periodRange, type Period } from "../../lib/insights";
import { useT } from "../../lib/i18n/useT";
import { ChoiceGroup } from "../kit";

type PayPeriod = Exclude<Period, "custom">;
const LABELS: Record<PayPeriod, string> = { today: "otPeriodToday", week: "staffPeriodWeek", month: "otPeriodMonth", last: "otPeriodLastMonth" };

export function usePayPeriod() {
  const t = useT();
  const [period, setPeriod] = useState<PayPeriod>("month");
  const range = useMemo(() => periodRange(period, Date.now()), [period]);
  const picker = (
    <ChoiceGroup<PayPeriod> label={t("otPeriod")} options={(Object.keys(LABELS) as PayPeriod[]).map((value) => ({ value, label: t(LABELS[value]) }))} value={period} onChange={setPeriod} />
  );
  return { ...range, label: t(LABELS[period]), picker };
}
