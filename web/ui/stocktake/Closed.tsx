// A finished count: cancelled, or approved with its frozen result.
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatDayTime } from "../../lib/region/dates";
import { resultTotals, type Stocktake } from "../../lib/stocktake";
import { EmptyState, StatusPill } from "../kit";
import { DiffLines } from "./DiffLines";
import { Tiles } from "./DiffTab";

export function Closed({ row, owner, units, currency }: { row: Stocktake; owner: boolean; units: Map<string, string>; currency?: string }) {
  const t = useT();
  const language = useLanguage();
  if (row.status === "cancelled") return <EmptyState title={t("stkWasCancelled")} />;
  const result = row.result ?? [];
  const totals = resultTotals(result);
  return (
    <>
      <p>
        <StatusPill tone="good">{t("stkBadgeApproved")}</StatusPill>{" "}
        {t("stkApprovedBy", { name: row.approved_by || "?", date: row.approved_at ? formatDayTime(row.approved_at, language) : "" })}
      </p>
      {owner && (
        <>
          <Tiles short={totals.short} over={totals.over} net={totals.net} currency={currency} />
          <p className="hint">
            {t("stkProductsCounted")}: {result.length}
          </p>
        </>
      )}
      <DiffLines lines={totals.changed} units={units} currency={currency} showValues={owner} />
    </>
  );
}
