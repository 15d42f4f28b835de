// The owner's pay view: what each person earned in the period, the total, and the list sent to
// the owner's own WhatsApp.
import { useMemo } from "react";
import { Wallet } from "lucide-react";
import { useBusiness, useReturns, useSales } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, roundMoney } from "../../lib/money";
import { whatsappLink } from "../../lib/region";
import { staffPay, type CommissionRules, type PayReturn, type PaySale, type StaffMember } from "../../lib/staff/pay";
import { EmptyState, ListSkeleton, StatTile } from "../kit";
import { usePayPeriod } from "./period";

export function PaySection({ staff, rules }: { staff: StaffMember[]; rules: CommissionRules }) {
  const t = useT();
  const business = useBusiness();
  const sales = useSales() as PaySale[] | undefined;
  const returns = useReturns() as PayReturn[] | undefined;
  const { from, to, label, picker } = usePayPeriod();
  const money = (x: number) => formatMoney(x, business?.currency || undefined);
  const rows = useMemo(() => (sales && returns ? staffPay(sales, returns, staff, from, to, rules).filter((r) => r.sales > 0) : undefined), [sales, returns, staff, from, to, rules]);
  const totalPay = roundMoney((rows ?? []).reduce((s, r) => s + r.pay, 0));
  const salesText = (r: { sales: number; total: number }) => t("staffSales", { count: r.sales, amount: money(r.total) });
  const message = rows
    ? [
        `*${t("staffPayTitle")}: ${label}*`,
        ...rows.map((r) => `${r.name}: ${salesText(r)} · ${t("staffEarned", { amount: money(r.pay) })}`),
        `${t("staffTotalPay")}: ${money(totalPay)}`,
      ].join("\n")
    : "";
  const phone = String(business?.settings?.summary_phone ?? "") || String(business?.phone ?? "");

  return (
    <section className="staff-section" aria-label={t("staffPayTitle")}>
      {picker}
      {!rows ? (
        <ListSkeleton rows={2} />
      ) : rows.length === 0 ? (
        <EmptyState icon={Wallet} title={t("staffNoSales")} />
      ) : (
        <>
          <div className="row-list" role="list">
            {rows.map((r) => (
              <div role="listitem" key={r.key} className="row-link staff-pay-row" data-staff={r.name}>
                <span className="row-text">
                  <span className="row-title">{r.name}</span>
                  <span className="row-subtitle">
                    {salesText(r)} · {t("staffRate", { percent: r.commission })}
                  </span>
                </span>
                <span className="row-trailing">{money(r.pay)}</span>
              </div>
            ))}
          </div>
          <div className="tiles">
            <StatTile label={t("staffTotalPay")} value={money(totalPay)} />
          </div>
          <a className="btn btn-whatsapp" href={whatsappLink(phone, message)} target="_blank" rel="noopener noreferrer">
            {t("staffSend")}
          </a>
        </>
      )}
      <p className="hint">{t("staffPayNote")}</p>
    </section>
  );
}
