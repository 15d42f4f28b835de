// A supplier's page: what the shop owes them, buying from and paying them, and the history of
// both.
import { useMemo, useState } from "react";
import { Pencil, Phone } from "lucide-react";
import { useNavigate, useParams } from "react-router";
import { useBusiness, useCancelledPayments, usePayments, usePurchases, useRole, useSuppliers } from "../data/live";
import { useSupplierBalances } from "../lib/figures";
import { useT } from "../lib/i18n/useT";
import { formatMoney } from "../lib/money";
import { supplierHistory, type Purchase, type Supplier } from "../lib/purchasing";
import { telLink } from "../lib/region";
import { recordSupplierPayment, type Payment } from "../lib/selling";
import { Button, ButtonLink, EmptyState, PageSkeleton, StatTile } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { ReceivePaymentSheet } from "../ui/customers/ReceivePaymentSheet";
import { useSuppliersGate } from "../ui/suppliers/gate";
import { SupplierForm } from "../ui/suppliers/SupplierForm";
import { SupplierHistory } from "../ui/suppliers/SupplierHistory";
import "../ui/customers/customers.css";
import "../ui/suppliers/suppliers.css";

export default function SupplierPageGate() {
  const t = useT();
  const gate = useSuppliersGate();
  if (gate !== "open") return gate === "loading" ? <PageSkeleton /> : <PageGateView gate={gate} title={t("headStockSuppliersId")} back="/stock/suppliers" />;
  return <SupplierPage />;
}

function SupplierPage() {
  const t = useT();
  const navigate = useNavigate();
  const { id = "" } = useParams();
  const business = useBusiness();
  const owner = useRole() === "owner";
  const suppliers = useSuppliers() as Supplier[] | undefined;
  const purchases = usePurchases() as Purchase[] | undefined;
  const payments = usePayments() as Payment[] | undefined;
  const cancelled = useCancelledPayments() as Payment[] | undefined;
  const balances = useSupplierBalances();
  const [editing, setEditing] = useState(false);
  const [paying, setPaying] = useState(false);
  const entries = useMemo(
    () => (purchases && payments && cancelled ? supplierHistory(id, purchases, [...payments, ...cancelled]) : undefined),
    [id, purchases, payments, cancelled],
  );

  if (suppliers === undefined || entries === undefined || balances === undefined) return <PageSkeleton />;
  const supplier = suppliers.find((s) => s.id === id);
  if (!supplier)
    return (
      <section className="page buying-page supplier-page">
        <PageHeader title={t("headStockSuppliersId")} back="/stock/suppliers" />
        <EmptyState title={t("notFound")} />
      </section>
    );

  const money = (x: number) => formatMoney(x, business?.currency);
  const balance = balances.get(supplier.id)?.balance ?? 0;
  const owed = Math.max(balance, 0);
  const call = telLink(supplier.phone);

  return (
    <section className="page buying-page supplier-page" data-supplier={supplier.id}>
      <PageHeader
        title={supplier.name}
        back="/stock/suppliers"
        action={
          <Button kind="secondary" className="btn-small" title={t("editSupplier")} onClick={() => setEditing(true)}>
            <Pencil aria-hidden="true" /> {t("edit")}
          </Button>
        }
      />
      {(supplier.phone || supplier.notes) && (
        <div className="supplier-facts">
          {supplier.phone && <p>{supplier.phone}</p>}
          {supplier.notes && <p>{supplier.notes}</p>}
        </div>
      )}
      <div className="tiles">
        <StatTile
          label={t("youOwe")}
          value={<span data-owed={owed}>{money(owed)}</span>}
          tone={owed > 0 ? "warn" : "good"}
        />
      </div>
      {/* Money paid on a purchase that was cancelled stays with the supplier until goods make up for it. */}
      {balance < 0 && <p className="hint supplier-ahead">{t("paidAhead", { amount: money(-balance) })}</p>}
      <div className="supplier-actions">
        <ButtonLink to={`/stock/purchases/new?supplier=${encodeURIComponent(supplier.id)}`}>{t("recordPurchase")}</ButtonLink>
        <Button kind="secondary" onClick={() => setPaying(true)}>
          {t("paySupplier")}
        </Button>
        {call && (
          <a className="btn btn-secondary" href={call}>
            <Phone aria-hidden="true" /> {t("call")}
          </a>
        )}
      </div>

      <SupplierHistory entries={entries} money={money} owner={owner} />

      <SupplierForm open={editing} onOpenChange={setEditing} supplier={supplier} onDeleted={() => navigate("/stock/suppliers", { replace: true })} />
      <ReceivePaymentSheet open={paying} onOpenChange={setPaying} title={t("paySupplier")} owed={owed} onSave={(entry) => recordSupplierPayment(supplier.id, entry)} />
    </section>
  );
}
