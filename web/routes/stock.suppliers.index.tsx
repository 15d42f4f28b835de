// The supplier list: who the shop buys from and, where something is owed, how much.
import { useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { useBusiness, useSuppliers } from "../data/live";
import { useSupplierBalances } from "../lib/figures";
import { useT } from "../lib/i18n/useT";
import { formatMoney } from "../lib/money";
import { filterSuppliers, type Supplier } from "../lib/purchasing";
import { EmptyState, ListSkeleton, RowLink, RowList, SearchBox, ShowMore, StatusPill, useWindowedRows } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { FloatingAction, PageHeader } from "../ui/page-header";
import { useSuppliersGate } from "../ui/suppliers/gate";
import { SupplierForm } from "../ui/suppliers/SupplierForm";
import "../ui/suppliers/suppliers.css";

export default function SuppliersPage() {
  const t = useT();
  const gate = useSuppliersGate();
  if (gate !== "open") return gate === "loading" ? <ListSkeleton /> : <PageGateView gate={gate} title={t("suppliers")} back="/stock" />;
  return <SupplierList />;
}

function SupplierList() {
  const t = useT();
  const suppliers = useSuppliers() as Supplier[] | undefined;
  const balances = useSupplierBalances();
  const currency = useBusiness()?.currency;
  const [query, setQuery] = useState("");
  const [adding, setAdding] = useState(false);
  const shown = useMemo(() => (suppliers ? filterSuppliers(suppliers, query) : undefined), [suppliers, query]);
  const windowed = useWindowedRows(shown, query.trim().toLowerCase());

  return (
    <section className="page buying-page suppliers-page">
      <PageHeader title={t("suppliers")} back="/stock" />
      {shown === undefined ? (
        <ListSkeleton />
      ) : suppliers!.length === 0 ? (
        <EmptyState title={t("noSuppliers")} hint={t("noSuppliersHint")} />
      ) : (
        <>
          <SearchBox placeholder={t("searchSuppliers")} value={query} onChange={setQuery} />
          {shown.length === 0 ? (
            <EmptyState title={t("noSuppliersMatch")} />
          ) : (
            <RowList label={t("suppliers")}>
              {windowed.visible.map((s) => {
                const owed = balances?.get(s.id)?.balance ?? 0;
                return (
                  <RowLink
                    key={s.id}
                    to={`/stock/suppliers/${s.id}`}
                    title={s.name}
                    subtitle={s.phone || undefined}
                    trailing={owed > 0 ? <StatusPill tone="warn">{formatMoney(owed, currency)}</StatusPill> : undefined}
                  />
                );
              })}
            </RowList>
          )}
          <ShowMore windowed={windowed} />
        </>
      )}
      <FloatingAction icon={Plus} label={t("addSupplier")} onClick={() => setAdding(true)} />
      <SupplierForm open={adding} onOpenChange={setAdding} />
    </section>
  );
}
