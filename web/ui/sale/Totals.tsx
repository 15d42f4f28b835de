// The totals box: what the discounts took off, the VAT in the total, the total, and the button
// for a discount on the whole sale.
import { Button } from "../kit";
import type { Cart } from "./cart";
import type { Till } from "./till";

export function Totals({ till, cart, onSaleDiscount }: { till: Till; cart: Cart; onSaleDiscount: () => void }) {
  const { t, money } = till;
  const { totals, saleOff } = cart;
  return (
    <div className="sale-totals">
      {totals.discountTotal > 0 ? (
        <>
          <Row label={t("discBefore")} value={money(totals.gross)} />
          {totals.lineDiscounts > 0 ? <Row label={t("discOnItems")} value={`−${money(totals.lineDiscounts)}`} /> : null}
          {totals.saleDiscount > 0 ? <Row label={`${t("discOnSale")}${saleOff?.reason ? ` (${saleOff.reason})` : ""}`} value={`−${money(totals.saleDiscount)}`} /> : null}
        </>
      ) : null}
      {totals.vat_rate > 0 ? (
        <>
          <Row label={t("subtotal")} value={money(totals.subtotal)} />
          <Row label={`${t("vat")} ${totals.vat_rate}%`} value={money(totals.vat_amount)} />
        </>
      ) : null}
      <Row label={t("total")} value={money(totals.total)} strong />
      {till.discountsOn && cart.lines.length ? (
        <Button kind="secondary" onClick={onSaleDiscount}>
          {t(saleOff ? "discChangeSale" : "discAddSale")}
        </Button>
      ) : null}
    </div>
  );
}

function Row({ label, value, strong }: { label: string; value: string; strong?: boolean }) {
  return (
    <div className={`sale-total-row${strong ? " strong" : ""}`}>
      <span>{label}</span>
      <span>{value}</span>
    </div>
  );
}
