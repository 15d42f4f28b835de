// A helper's own commission: their pay and their sales for the period, and nobody else's.
import { useMemo } from "react";
import { UserX } from "lucide-react";
import { useBusiness, useReturns, useSales, useUserName } from "../../data/live";
import { useAccountUserId } from "../../data/account-hook";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { formatDateTime } from "../../lib/region/dates";
import { activeStaff, memberOfSale, staffMemberOf, staffPay, type CommissionRules, type PayReturn, type PaySale, type StaffMember } from "../../lib/staff/pay";
import { EmptyState, StatTile } from "../kit";
import { usePayPeriod } from "./period";

const SHOWN_SALES = 20;

/** The member's own sales in [from, to), newest first: only those credited to this very member. */
export function mySales(sales: readonly PaySale[], staff: readonly StaffMember[], member: StaffMember, from: number, to: number): PaySale[] {
  return sales
    .filter((s) => s.kind === "sale" && s.status !== "void" && s.deleted_at == null && s.sold_at >= from && s.sold_at < to && memberOfSale(staff, s)?.id === member.id)
    .sort((a, b) => b.sold_at - a.sold_at)
    .slice(0, SHOWN_SALES);
}

export function MyCommission({ staff, rules }: { staff: StaffMember[]; rules: CommissionRules }) {
  const t = useT();
  const language = useLanguage();
  const business = useBusiness();
  const userId = useAccountUserId();
  const userName = useUserName();
  const sales = useSales() as PaySale[] | undefined;
  const returns = useReturns() as PayReturn[] | undefined;
  const { from, to, picker } = usePayPeriod();
  const member = staffMemberOf(activeStaff(staff), userId, userName);
  const money = (x: number) => formatMoney(x, business?.currency || undefined);
  // Only this member's row is worked out: a helper's page holds no one else's figures.
  const row = useMemo(() => (member && sales && returns ? staffPay(sales, returns, staff, from, to, rules).find((r) => r.key === member.id) : undefined), [member, sales, returns, staff, from, to, rules]);
  const list = useMemo(() => (member && sales ? mySales(sales, staff, member, from, to) : []), [member, sales, staff, from, to]);

  if (!member) return <EmptyState icon={UserX} title={t("staffNotOnList")} hint={t("staffAskOwner")} />;
  return (
    <>
      <p className="hint">{t("staffMineHint", { name: member.name })}</p>
      {picker}
      <div className="tiles">
        <StatTile label={t("staffMineEarned")} value={money(row?.pay ?? 0)} tone="good" />
      </div>
      <p className="hint staff-mine-line">
        {t("staffSales", { count: row?.sales ?? 0, amount: money(row?.total ?? 0) })} · {t("staffRate", { percent: member.commission })}
      </p>
      <h2 className="label staff-heading">{t("staffMineSales")}</h2>
      <div className="row-list" role="list">
        {list.map((s) => (
          <div role="listitem" key={s.id} className="row-link">
            <span className="row-text">
              <span className="row-title">{`${s.number ?? ""}${s.customer_name ? ` · ${s.customer_name}` : ""}`}</span>
              <span className="row-subtitle">{formatDateTime(s.sold_at, language)}</span>
            </span>
            <span className="row-trailing">{money(s.total)}</span>
          </div>
        ))}
      </div>
      <p className="hint">{t("staffPayNote")}</p>
    </>
  );
}
