// The check step of the list import: every item found, ticked unless the shop already has it,
// with its name and price open to correction. Drawn 40 rows at a time: a sheet of thousands.
import { memo } from "react";
import { useT } from "../../lib/i18n/useT";
import { parseAmount } from "../../lib/money";
import { Button, ShowMore, useWindowedRows } from "../kit";

export interface ReviewRow {
  key: number;
  on: boolean;
  already: boolean;
  name: string;
  price: string;
  category: string;
}

export const priceOk = (row: ReviewRow) => parseAmount(row.price) > 0;

const Row = memo(function Row({ row, title, onChange }: { row: ReviewRow; title: string | null; onChange: (key: number, change: Partial<ReviewRow>) => void }) {
  const t = useT();
  return (
    <>
      {title && <h2 className="import-section">{title}</h2>}
      <div className="import-row" data-testid="import-row">
        <input type="checkbox" checked={row.on} aria-label={row.name} onChange={(e) => onChange(row.key, { on: e.target.checked })} />
        <span className="import-name">
          <input type="text" value={row.name} aria-label={t("importItemName")} onChange={(e) => onChange(row.key, { name: e.target.value })} />
          {row.already && <span className="hint">{t("importAlready")}</span>}
        </span>
        <input
          inputMode="decimal"
          value={row.price}
          placeholder={t("importNoPrice")}
          aria-label={t("importItemPrice")}
          aria-invalid={row.on && !priceOk(row) ? true : undefined}
          onChange={(e) => onChange(row.key, { price: e.target.value })}
        />
      </div>
    </>
  );
});

export function ListReview(props: {
  rows: ReviewRow[];
  limited: number | null;
  saving: { done: number; total: number } | null;
  onChange: (key: number, change: Partial<ReviewRow>) => void;
  onAdd: () => void;
  onBack: () => void;
}) {
  const t = useT();
  const windowed = useWindowedRows(props.rows, props.rows.length);
  const ticked = props.rows.filter((r) => r.on).length;
  return (
    <>
      <p className="import-summary">{t("importFound", { count: props.rows.length })}</p>
      <p className="hint">{t("importReviewHint")}</p>
      {props.limited != null && <p className="hint">{t("importTooMany", { count: props.limited })}</p>}
      <div className="import-rows">
        {windowed.visible.map((row, i) => {
          const before = i > 0 ? windowed.visible[i - 1].category : "";
          return <Row key={row.key} row={row} title={row.category && row.category !== before ? row.category : null} onChange={props.onChange} />;
        })}
      </div>
      <ShowMore windowed={windowed} />
      <div className="sticky-action import-actions">
        {props.saving ? (
          <div className="import-progress">
            <progress max={props.saving.total} value={props.saving.done} aria-label={t("importSaving", props.saving)} />
            <span className="hint" role="status">
              {t("importSaving", props.saving)}
            </span>
          </div>
        ) : (
          <Button disabled={ticked === 0} onClick={props.onAdd}>
            {t("importAdd", { count: ticked })}
          </Button>
        )}
        <Button kind="secondary" disabled={!!props.saving} onClick={props.onBack}>
          {t("importChange")}
        </Button>
      </div>
    </>
  );
}
