// The owner's review: short, over and net, the choices for uncounted products and shortages,
// the lines that differ, and the approval.
import { useState } from "react";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { approveStocktake, type Differences, type LatestCount, type Uncounted } from "../../lib/stocktake";
import { Button, ChoiceGroup, ConfirmSheet, SwitchRow, StatTile, toast, type Tone } from "../kit";
import { DiffLines } from "./DiffLines";

const tone = (x: number, bad: boolean): Tone => (x > 0 ? (bad ? "bad" : "good") : "neutral");

export function Tiles({ short, over, net, currency }: { short: number; over: number; net: number; currency?: string }) {
  const t = useT();
  return (
    <div className="tiles">
      <StatTile label={t("stkShort")} value={formatMoney(short, currency)} tone={tone(short, true)} />
      <StatTile label={t("stkOver")} value={formatMoney(over, currency)} tone={tone(over, false)} />
      <StatTile label={t("stkNet")} value={formatMoney(net, currency)} tone={net < 0 ? "bad" : net > 0 ? "good" : "neutral"} />
    </div>
  );
}

export function DiffTab(props: {
  id: string;
  diff: Differences;
  counts: Map<string, LatestCount>;
  uncounted: Uncounted;
  onUncounted: (u: Uncounted) => void;
  units: Map<string, string>;
  currency?: string;
}) {
  const { id, diff, counts, uncounted, onUncounted, units, currency } = props;
  const t = useT();
  const [asLoss, setAsLoss] = useState(false);
  const [asking, setAsking] = useState(false);
  const disagree = [...counts.values()].filter((c) => c.disagree).length;
  const changed = diff.lines.filter((l) => l.difference !== 0);

  const approve = async () => {
    try {
      await approveStocktake(id, { uncounted, shortagesAsLoss: asLoss });
      toast(t("stkApproved"));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    }
  };

  return (
    <>
      <p className="hint">{t("stkDiffIntro")}</p>
      <Tiles short={diff.short} over={diff.over} net={diff.net} currency={currency} />
      {disagree > 0 && <p className="notice stocktake-warn">{t("stkDisagreeCount", { count: disagree })}</p>}
      {diff.uncounted.length > 0 && (
        <div className="form-section">
          <ChoiceGroup
            label={t("stkUncountedCount", { count: diff.uncounted.length })}
            value={uncounted}
            onChange={onUncounted}
            options={[
              { value: "leave", label: t("stkLeave") },
              { value: "zero", label: t("stkZero") },
            ]}
          />
          <p className="hint">{t(uncounted === "leave" ? "stkLeaveHint" : "stkZeroHint")}</p>
        </div>
      )}
      <SwitchRow label={t("stkAsLoss")} hint={t("stkAsLossHint")} checked={asLoss} onChange={setAsLoss} />
      <DiffLines lines={changed} matching={diff.lines.length - changed.length} units={units} currency={currency} showValues />
      <Button disabled={diff.lines.length === 0} onClick={() => setAsking(true)}>{t("stkApprove")}</Button>
      <ConfirmSheet
        open={asking}
        onOpenChange={setAsking}
        title={t("stkApproveAsk")}
        body={t("stkApproveBody", { count: changed.length, value: formatMoney(diff.net, currency) })}
        confirmLabel={t("stkApprove")}
        onConfirm={approve}
      />
    </>
  );
}

