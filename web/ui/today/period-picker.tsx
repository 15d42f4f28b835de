// The period choice the export and staff screens share: five periods, and for "Choose dates"
// two day fields that keep from before to.
import { useMemo, useState, type ReactNode } from "react";
import { useT } from "../../lib/i18n/useT";
import { dayText, periodRange, type Period } from "../../lib/insights";
import { ChoiceGroup, Field } from "../kit";
import { useNow } from "./use-now";
import "./today.css";

const LABELS: Record<Period, string> = { today: "otPeriodToday", week: "otPeriodWeek", month: "otPeriodMonth", last: "otPeriodLastMonth", custom: "otPeriodCustom" };

export function usePeriodPicker(initial: Period = "month"): { period: Period; label: string; picker: ReactNode; from: number; to: number } {
  const t = useT();
  const now = useNow();
  const [period, setPeriod] = useState<Period>(initial);
  const [fromDay, setFromDay] = useState(() => {
    const d = new Date(now);
    return dayText(new Date(d.getFullYear(), d.getMonth(), d.getDate() - 6).getTime());
  });
  const [toDay, setToDay] = useState(() => dayText(now));
  const range = useMemo(() => periodRange(period, now, { from: fromDay, to: toDay }), [period, now, fromDay, toDay]);
  const options = (Object.keys(LABELS) as Period[]).map((value) => ({ value, label: t(LABELS[value]) }));
  const picker = (
    <div className="period-picker">
      <ChoiceGroup label={t("otPeriod")} options={options} value={period} onChange={setPeriod} />
      {period === "custom" && (
        <div className="period-days">
          <Field label={t("otFrom")} type="date" value={fromDay} max={toDay} onChange={setFromDay} />
          <Field label={t("otTo")} type="date" value={toDay} min={fromDay} onChange={setToDay} />
        </div>
      )}
    </div>
  );
  return { period, label: t(LABELS[period]), picker, from: range.from, to: range.to };
}
