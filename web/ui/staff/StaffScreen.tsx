// Staff and pay for the owner; a helper's own commission for everyone else.
import { useBusiness, useRole } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import type { CommissionRules, StaffMember } from "../../lib/staff/pay";
import { PageSkeleton } from "../kit";
import { PageHeader } from "../page-header";
import { MyCommission } from "./MyCommission";
import { PaySection } from "./PaySection";
import { ProductRules } from "./ProductRules";
import { StaffEditor } from "./StaffEditor";
import "./staff.css";

export function StaffScreen() {
  const t = useT();
  const role = useRole();
  const business = useBusiness();
  const owner = role === "owner";
  const staff = (business?.settings?.staff ?? []) as StaffMember[];
  const rules = (business?.settings?.product_commission ?? {}) as CommissionRules;
  const ready = role !== undefined && business !== undefined;
  return (
    <section className="page staff-page" data-ready={ready ? "" : undefined}>
      <PageHeader title={t(owner ? "staffTitle" : "staffMineTitle")} back="/more" />
      {!ready ? (
        <PageSkeleton />
      ) : owner ? (
        <>
          <PaySection staff={staff} rules={rules} />
          <StaffEditor key={business?.updated_at ?? 0} staff={staff} businessId={business?.id} />
          <ProductRules rules={rules} />
        </>
      ) : (
        <MyCommission staff={staff} rules={rules} />
      )}
    </section>
  );
}
