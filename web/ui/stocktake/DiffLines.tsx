// The lines whose counted and expected stock differ, with the signed difference and its value.
import { useT } from "../../lib/i18n/useT";
import { formatAmount, formatMoney, roundMoney } from "../../lib/money";
import type { ResultLine } from "../../lib/stocktake";

type Line = ResultLine & { zeroed?: boolean };

export function DiffLines({ lines, matching, units, currency, showValues, title }: { lines: Line[]; matching?: number; units: Map<string, string>; currency?: string; showValues: boolean; title?: string }) {
  const t = useT();
  return (
    <div className="form-section">
      {title && <h2 className="label">{title}</h2>}
      <h2 className="label">{t("stkChanged", { count: lines.length })}</h2>
      {lines.length === 0 ? (
        <p className="hint">{t("stkAllMatch")}</p>
      ) : (
        <div className="row-list" role="list">
          {lines.map((l) => {
            const diff = roundMoney(l.counted - l.expected);
            const unit = units.get(l.product_id) ?? "";
            let sub = t("stkExpectedCounted", { expected: formatAmount(l.expected), counted: formatAmount(l.counted) });
            if (l.zeroed) sub += ` · ${t("stkNotCounted")}`;
            return (
              <div key={l.product_id} className="row-link" role="listitem" data-product={l.product_id}>
                <span className="row-text">
                  <span className="row-title">{l.name}</span>
                  <span className="row-subtitle">{sub}</span>
                </span>
                <span className="row-trailing stocktake-diff">
                  <span className={diff < 0 ? "stocktake-minus" : "stocktake-plus"}>
                    {diff > 0 ? "+" : ""}
                    {formatAmount(diff)} {unit}
                  </span>
                  {showValues && <span className="row-subtitle">{formatMoney(roundMoney(diff * l.cost), currency)}</span>}
                </span>
              </div>
            );
          })}
        </div>
      )}
      {matching ? <p className="hint">{t("stkMoreMatch", { count: matching })}</p> : null}
    </div>
  );
}
