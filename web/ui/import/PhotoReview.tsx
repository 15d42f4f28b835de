// The rows read from photos of the shop's book, to check before saving: debts with the customer
// each adds to, products with the one each updates. Drawn 40 rows at a time.
import { memo } from "react";
import { useT } from "../../lib/i18n/useT";
import { parseAmount } from "../../lib/money";
import type { DebtReview, ProductReview } from "../../lib/import/photo-review";
import { ShowMore, StatusPill, useWindowedRows } from "../kit";
import "./photo-review.css";

type Change<R> = (key: number, change: Partial<R>) => void;

const DebtRowView = memo(function DebtRowView({ row, matchedName, onChange }: { row: DebtReview; matchedName: string | null; onChange: Change<DebtReview> }) {
  const t = useT();
  return (
    <div className="import-row photo-row" data-testid="photo-debt-row">
      <input type="checkbox" checked={row.on} aria-label={row.name} onChange={(e) => onChange(row.key, { on: e.target.checked })} />
      <div className="photo-row-fields">
        <input type="text" value={row.name} aria-label={t("impName")} onChange={(e) => onChange(row.key, { name: e.target.value })} />
        <label className="photo-field">
          <span className="photo-field-label">{t("impAmount")}</span>
          <input inputMode="decimal" value={row.amount} aria-label={t("impAmount")} onChange={(e) => onChange(row.key, { amount: e.target.value })} />
        </label>
        <label className="photo-field">
          <span className="photo-field-label">{t("impPhone")}</span>
          <input type="text" inputMode="tel" value={row.phone} aria-label={t("impPhone")} onChange={(e) => onChange(row.key, { phone: e.target.value })} />
        </label>
        <div className="photo-row-notes">
          {row.unsure ? <StatusPill tone="warn">{t("impUnsure")}</StatusPill> : null}
          {row.note ? <span className="hint">{row.note}</span> : null}
          {row.dateUnreadable ? <span className="hint" data-date-unreadable>{t("impDateUnreadable")}</span> : null}
          <span className="hint">{matchedName ? t("impAddsTo", { name: matchedName }) : t("impNewCustomer")}</span>
        </div>
      </div>
    </div>
  );
});

export function DebtReviewList({ rows, matchedName, onChange }: { rows: DebtReview[]; matchedName: (row: DebtReview) => string | null; onChange: Change<DebtReview> }) {
  const windowed = useWindowedRows(rows, rows.length);
  return (
    <>
      <div className="import-rows">
        {windowed.visible.map((row) => (
          <DebtRowView key={row.key} row={row} matchedName={matchedName(row)} onChange={onChange} />
        ))}
      </div>
      <ShowMore windowed={windowed} />
    </>
  );
}

const ProductRowView = memo(function ProductRowView(props: { row: ProductReview; existing: { name: string; price: number } | null; needPrice: boolean; onChange: Change<ProductReview> }) {
  const { row, existing, onChange } = props;
  const t = useT();
  const priced = parseAmount(row.price) > 0;
  return (
    <div className="import-row photo-row" data-testid="photo-product-row">
      <input type="checkbox" checked={row.on} aria-label={row.name} onChange={(e) => onChange(row.key, { on: e.target.checked })} />
      <div className="photo-row-fields">
        <input type="text" value={row.name} aria-label={t("impName")} onChange={(e) => onChange(row.key, { name: e.target.value })} />
        <label className="photo-field">
          <span className="photo-field-label">{t("impPrice")}</span>
          <input
          inputMode="decimal"
          value={row.price}
          aria-label={t("impPrice")}
          placeholder={existing && row.update ? String(existing.price) : undefined}
          aria-invalid={props.needPrice ? true : undefined}
          onChange={(e) => onChange(row.key, { price: e.target.value })}
        />
        </label>
        <label className="photo-field">
          <span className="photo-field-label">{t("impUnit")}</span>
          <input type="text" value={row.unit} aria-label={t("impUnit")} onChange={(e) => onChange(row.key, { unit: e.target.value })} />
        </label>
        <label className="photo-field">
          <span className="photo-field-label">{t("impQty")}</span>
          <input inputMode="decimal" value={row.qty} aria-label={t("impQty")} onChange={(e) => onChange(row.key, { qty: e.target.value })} />
        </label>
        <div className="photo-row-notes">
          {row.unsure || !priced ? <StatusPill tone="warn">{t("impUnsure")}</StatusPill> : null}
          {existing ? (
            <label className="photo-row-update">
              <input type="checkbox" checked={row.update} onChange={(e) => onChange(row.key, { update: e.target.checked })} />
              {t("impUpdateExisting", { name: existing.name })}
            </label>
          ) : (
            <span className="hint">{t("impWillAddNew")}</span>
          )}
          {props.needPrice ? (
            <span className="form-error" role="alert">
              {t("impNeedPrice")}
            </span>
          ) : null}
        </div>
      </div>
    </div>
  );
});

export function ProductReviewList(props: { rows: ProductReview[]; existing: (row: ProductReview) => { name: string; price: number } | null; needPrice: Set<number>; onChange: Change<ProductReview> }) {
  const windowed = useWindowedRows(props.rows, props.rows.length);
  return (
    <>
      <div className="import-rows">
        {windowed.visible.map((row) => (
          <ProductRowView key={row.key} row={row} existing={props.existing(row)} needPrice={props.needPrice.has(row.key)} onChange={props.onChange} />
        ))}
      </div>
      <ShowMore windowed={windowed} />
    </>
  );
}
