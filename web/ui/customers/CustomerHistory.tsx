// The customer's sales of every kind and the money they paid in, newest first.
import type { HistoryItem } from "../../lib/customers";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import type { Payment, Sale } from "../../lib/selling";
import { EmptyState, RowLink, RowList, ShowMore, StatusPill, useWindowedRows } from "../kit";
import { PaymentRow } from "./PaymentRow";

const saleKindKey = (sale: Sale) => (sale.kind === "quote" ? "docQuote" : sale.kind === "opening" ? "openingBalance" : "sale");

export function CustomerHistory({ customerId, items, money, owner }: { customerId: string; items: HistoryItem<Sale, Payment>[]; money: (x: number) => string; owner: boolean }) {
  const t = useT();
  const language = useLanguage();
  const windowed = useWindowedRows(items, customerId);
  return (
    <section className="customer-history" aria-labelledby="customer-history-title">
      <h2 id="customer-history-title">{t("history")}</h2>
      {items.length === 0 ? (
        <EmptyState title={t("noHistory")} />
      ) : (
        <RowList label={t("history")}>
          {windowed.visible.map((item) =>
            item.kind === "sale" ? (
              <RowLink
                key={`s:${item.sale.id}`}
                to={`/sales/${item.sale.id}`}
                title={`${t(saleKindKey(item.sale))} ${item.sale.number}`}
                subtitle={formatDate(item.sale.sold_at, language)}
                trailing={item.sale.status === "void" ? <StatusPill>{t("statusVoid")}</StatusPill> : money(item.sale.total)}
              />
            ) : (
              <PaymentRow
                key={`p:${item.payment.id}`}
                payment={item.payment}
                title={t(item.payment.layaway_id ? "lgReasonLayaway" : "payment")}
                money={money}
                mayFix={owner}
              />
            ),
          )}
        </RowList>
      )}
      <ShowMore windowed={windowed} />
    </section>
  );
}
