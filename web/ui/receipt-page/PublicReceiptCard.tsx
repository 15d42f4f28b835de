// The receipt a customer opens from a receipt link: the shop, the document, the lines and the
// totals, in the page's own language.
import { formatDate, formatDateTime } from "../../lib/i18n";
import { formatAmount, formatMoney } from "../../lib/money";
import { formatPhone } from "../../lib/region/phone";
import { moneyBackText } from "../../printing/money-back";
import { itemExtraLines, returnedItemsText, type ReceiptSaleLine } from "../../printing/receipt-lines";
import { publicReceiptFigures, type PublicReceipt } from "../../printing/public-receipt";

type Translate = (key: string, vars?: Record<string, string | number>) => string;

const MINUS = "\u2212";

/** `strong` is the total; `sum` a figure worked out from it (after returns, still owed). */
function Row({ label, value, strong, sum }: { label: string; value: string; strong?: boolean; sum?: boolean }) {
  return (
    <div className={`pubr-row${strong ? " pubr-row-total" : ""}${sum ? " pubr-row-sum" : ""}`}>
      <span>{label}</span>
      <span className="pubr-figure">{value}</span>
    </div>
  );
}

export function PublicReceiptCard({ receipt, t, language }: { receipt: PublicReceipt; t: Translate; language: string }) {
  const { business, sale } = receipt;
  const f = publicReceiptFigures(receipt);
  const money = (x: number) => formatMoney(x, f.currency);
  const items = (Array.isArray(sale.items) ? sale.items : []) as unknown as ReceiptSaleLine[];
  const vat = sale.vat_amount ?? 0;
  return (
    <article className="pubr-card" data-testid="public-receipt">
      <header className="pubr-shop">
        <strong className="pubr-shop-name">{business.name}</strong>
        {business.phone ? <span>{formatPhone(business.phone, business.country)}</span> : null}
        {business.address ? <span>{business.address}</span> : null}
        {business.kra_pin ? <span>{`${t(f.taxLabel)}: ${business.kra_pin}`}</span> : null}
      </header>
      <div className="pubr-doc">
        <strong>{`${t(f.document)} ${sale.number}`}</strong>
        <span>{formatDateTime(sale.sold_at, language)}</span>
        {sale.customer_name ? <span>{`${t("customer")}: ${sale.customer_name}`}</span> : null}
        {sale.status === "void" ? <strong className="pubr-void">{t("statusVoid")}</strong> : null}
      </div>
      <ul className="pubr-items">
        {items.map((item, i) => (
          <li key={i} className="pubr-item">
            <div className="pubr-item-what">
              <span className="pubr-item-name">{item.name}</span>
              <span className="pubr-muted">{`${formatAmount(item.qty)} ${item.unit} \u00d7 ${formatAmount(item.price)}`}</span>
              {(item.discount ?? 0) > 0 ? <span className="pubr-muted">{`${t("discReceiptLine")} ${MINUS}${formatAmount(item.discount ?? 0)}`}</span> : null}
              {itemExtraLines(item, t, language).map((line, j) => (
                <span key={j} className="pubr-muted">{line}</span>
              ))}
            </div>
            <span className="pubr-figure">{formatAmount(item.line_total)}</span>
          </li>
        ))}
      </ul>
      <div className="pubr-totals">
        {f.saleDiscount > 0 ? <Row label={t("discReceiptSale")} value={`${MINUS}${money(f.saleDiscount)}`} /> : null}
        {vat > 0 ? <Row label={t("subtotal")} value={money(sale.subtotal ?? 0)} /> : null}
        {vat > 0 ? <Row label={`${t("vat")} ${formatAmount(sale.vat_rate ?? 0)}%`} value={money(vat)} /> : null}
        <Row label={t("total")} value={money(sale.total)} strong />
        {f.showsPaid ? <Row label={t("pubPaidAtSale")} value={money(f.paidAtSale)} /> : null}
        {f.showsPaid
          ? f.paidLater.map((p, i) => <Row key={`p${i}`} label={t("pubPaidLater", { date: formatDate(p.paid_at, language) })} value={money(p.amount)} />)
          : null}
        {f.returns.map((ret) => (
          <div key={ret.id} className="pubr-return">
            <Row label={t("rcptReturned", { date: formatDate(ret.returned_at, language) })} value={`${MINUS}${money(ret.total)}`} />
            {ret.items.length > 0 ? <span className="pubr-muted">{returnedItemsText(ret)}</span> : null}
            {ret.back.map((back, i) => (
              <div key={i} className="pubr-row pubr-muted">
                <span>{moneyBackText(back, t, language)}</span>
                <span className="pubr-figure">{money(back.amount)}</span>
              </div>
            ))}
            {ret.off_owed > 0 ? (
              <div className="pubr-row pubr-muted">
                <span>{t("rcptOffOwed")}</span>
                <span className="pubr-figure">{money(ret.off_owed)}</span>
              </div>
            ) : null}
          </div>
        ))}
        {f.returns.length > 0 ? <Row label={t("rcptAfterReturns")} value={money(f.net)} sum /> : null}
        {f.owed > 0 ? <Row label={t("balanceDue")} value={money(f.owed)} sum /> : null}
      </div>
      {f.onCredit ? <p className="pubr-note">{t("pubCreditNote")}</p> : null}
      {business.receipt_footer ? <p className="pubr-footer">{business.receipt_footer}</p> : null}
    </article>
  );
}
