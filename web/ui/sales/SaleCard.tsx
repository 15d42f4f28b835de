// The sale as a receipt card: what page printing prints. Its returns are listed newest first,
// an undone one struck through.
import type { ReactNode } from "react";
import { useT } from "../../lib/i18n/useT";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate, formatDateTime } from "../../lib/i18n/format";
import { formatAmount, formatMoney, isGiftCardSale, type SalePaymentState } from "../../lib/money";
import type { Sale, SaleReturn } from "../../lib/selling/types";
import { documentLabel, itemExtraLines, netOfReturns, type ReceiptData } from "../../printing/receipt-lines";
import { moneyBackText } from "../../printing/money-back";
import { offersEtims } from "../../printing/tax-label";
import { formatPhone } from "../../lib/region/phone";
import { Button, StatusPill } from "../kit";
import { usePrintStyle } from "../print-style";
import { SaleBadge } from "./SaleBadge";
import { SaleGiftPanel } from "../gift-cards/SaleGiftPanel";

function Spread({ left, right, className }: { left: ReactNode; right?: ReactNode; className?: string }) {
  return (
    <div className={`card-line${className ? ` ${className}` : ""}`}>
      <span>{left}</span>
      {right !== undefined ? <span className="card-figure">{right}</span> : null}
    </div>
  );
}

export function SaleCard(props: {
  data: ReceiptData;
  sale: Sale;
  state: SalePaymentState;
  returns: SaleReturn[];
  onUndo?: (ret: SaleReturn) => void;
}) {
  const t = useT();
  const language = useLanguage();
  usePrintStyle("receipt");
  const { data, sale, state } = props;
  const { business } = data;
  const money = (x: number) => formatMoney(x, business.currency);
  const returned = data.returns ?? [];
  // A live return says how its money went back; an undone one only what it had given.
  const told = new Map(returned.map((r) => [r.id, r]));
  return (
    <article className="card receipt-card" data-receipt={sale.number}>
      <header className="receipt-card-shop">
        <strong>{business.name || t("appName")}</strong>
        {business.phone ? <span>{formatPhone(business.phone, business.settings?.country)}</span> : null}
        {business.address ? <span>{business.address}</span> : null}
        {business.kra_pin ? <span>{`${offersEtims(business.settings?.country) ? t("kraPin") : t("taxNumber")}: ${business.kra_pin}`}</span> : null}
      </header>
      <div className="receipt-card-head">
        <strong>{`${documentLabel(data, t)} ${sale.number}`}</strong>
        <span className="hint">{formatDateTime(sale.sold_at, language)}</span>
        <span>{`${t("customer")}: ${sale.customer_name || t("walkIn")}`}</span>
        <SaleBadge sale={sale} state={state} currency={business.currency} />
      </div>
      <div className="receipt-card-lines">
        {sale.items.map((line, i) => (
          <div key={i} className="receipt-card-item">
            <Spread left={<strong>{line.name}</strong>} right={money(line.line_total + (Number(line.discount) || 0))} />
            <Spread left={`${formatAmount(line.qty)} ${line.unit} × ${money(line.price)}`} className="hint" />
            {Number(line.discount) > 0 ? <Spread left={t("discReceiptLine")} right={`−${money(Number(line.discount))}`} className="hint" /> : null}
            {itemExtraLines(line, t, language).map((extra) => (
              <Spread key={extra} left={extra} className="hint" />
            ))}
          </div>
        ))}
      </div>
      <div className="receipt-card-totals">
        {Number(sale.discount) > 0 ? (
          <Spread left={`${t("discReceiptSale")}${sale.discount_reason ? ` (${sale.discount_reason})` : ""}`} right={`−${money(Number(sale.discount))}`} />
        ) : null}
        {sale.vat_amount > 0 ? (
          <>
            <Spread left={t("subtotal")} right={money(sale.subtotal)} />
            <Spread left={`${t("vat")} ${formatAmount(sale.vat_rate)}%`} right={money(sale.vat_amount)} />
          </>
        ) : null}
        <Spread left={<strong>{t("total")}</strong>} right={<strong>{money(sale.total)}</strong>} className="receipt-card-total" />
        {returned.length > 0 ? (
          <>
            {returned.map((ret) => (
              <Spread key={ret.id} left={t("rcptReturned", { date: formatDate(ret.returned_at, language) })} right={`−${money(ret.total)}`} />
            ))}
            <Spread left={<strong>{t("rcptAfterReturns")}</strong>} right={<strong data-net={netOfReturns(data)}>{money(netOfReturns(data))}</strong>} />
          </>
        ) : null}
        {sale.kind === "sale" && sale.status === "open" ? (
          <>
            <Spread left={t("paid")} right={<span data-paid={state.paid}>{money(state.paid)}</span>} />
            {state.outstanding > 0 ? <Spread left={<strong>{t("balanceDue")}</strong>} right={<strong data-owed={state.outstanding}>{money(state.outstanding)}</strong>} /> : null}
          </>
        ) : null}
      </div>
      {isGiftCardSale(sale) ? <SaleGiftPanel saleId={sale.id} /> : null}
      {props.returns.length > 0 ? (
        <ul className="receipt-card-returns" aria-label={t("returnItems")}>
          {props.returns.map((ret) => {
            const undone = ret.deleted_at != null;
            const items = ret.items.map((l) => `${formatAmount(l.qty)} ${l.unit} ${l.name}`).join(", ");
            const text = t("returnLine", { date: formatDate(ret.returned_at, language), items, amount: money(ret.total) });
            return (
              <li key={ret.id} className={`sale-return${undone ? " undone" : ""}`} data-return={undone ? "undone" : "live"}>
                <div className="sale-return-text">
                  {undone ? <s>{text}</s> : <span>{text}</span>}
                  {told.get(ret.id) ? (
                    <>
                      {told.get(ret.id)!.back.map((back, i) => (
                        <span key={i} className="hint" data-back={back.method}>{`${moneyBackText(back, t, language)}: ${money(back.amount)}`}</span>
                      ))}
                      {told.get(ret.id)!.off_owed > 0 ? <span className="hint">{`${t("rcptOffOwed")}: ${money(told.get(ret.id)!.off_owed)}`}</span> : null}
                    </>
                  ) : ret.refund > 0 ? (
                    <span className="hint">{t("returnRefunded", { amount: money(ret.refund) })}</span>
                  ) : null}
                  {ret.note ? <span className="hint">{ret.note}</span> : null}
                </div>
                {undone ? (
                  <StatusPill>{t("retUndoneBadge")}</StatusPill>
                ) : props.onUndo ? (
                  <Button kind="secondary" className="btn-small no-print" onClick={() => props.onUndo!(ret)}>
                    {t("retUndo")}
                  </Button>
                ) : null}
              </li>
            );
          })}
        </ul>
      ) : null}
      {sale.served_by ? <p className="receipt-card-note">{`${t("staffServedBy")}: ${sale.served_by}`}</p> : null}
      {sale.notes ? <p className="receipt-card-note">{sale.notes}</p> : null}
      {business.receipt_footer ? <p className="receipt-card-footer">{business.receipt_footer}</p> : null}
    </article>
  );
}
