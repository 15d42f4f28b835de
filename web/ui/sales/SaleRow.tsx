import { useT } from "../../lib/i18n/useT";
import { formatMoney, type SalePaymentState } from "../../lib/money";
import { clockTime } from "../../lib/region/dates";
import type { Sale } from "../../lib/selling/types";
import { RowLink } from "../kit";
import { SaleBadge } from "./SaleBadge";

/** One sale in the list: who, when and which number, the total and its state. */
export function SaleRow({ sale, state, currency }: { sale: Sale; state: SalePaymentState; currency?: string }) {
  const t = useT();
  const total = formatMoney(sale.total, currency);
  return (
    <RowLink
      to={`/sales/${sale.id}`}
      title={sale.customer_name || t("walkIn")}
      subtitle={`${clockTime(sale.sold_at)} · ${sale.number}`}
      trailing={
        <span className="sale-row-figures" data-sale={sale.number}>
          {sale.status === "void" ? <s className="sale-void-total">{total}</s> : <span>{total}</span>}
          <SaleBadge sale={sale} state={state} currency={currency} />
        </span>
      }
    />
  );
}
