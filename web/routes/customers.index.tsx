// The customer list: every live customer by name, with what each owes.
import { useContext, useMemo, useState } from "react";
import { UserPlus } from "lucide-react";
import { useSearchParams } from "react-router";
import { useBusiness, useCustomers } from "../data/live";
import { useBalances } from "../lib/figures";
import { searchCustomers, type Customer } from "../lib/customers";
import { useT } from "../lib/i18n/useT";
import { formatMoney } from "../lib/money";
import { EmptyState, ListSkeleton, RowLink, RowList, SearchBox, ShowMore, StatusPill, useWindowedRows } from "../ui/kit";
import { FloatingAction, HeaderFrameContext, PageHeader } from "../ui/page-header";
import { CustomerForm } from "../ui/customers/CustomerForm";
import "../ui/customers/customers.css";

export default function CustomersPage() {
  const frame = useContext(HeaderFrameContext);
  // On the desk the frame's own customer table takes this screen's place.
  if (frame?.desk) return null;
  return <CustomerList />;
}

function CustomerList() {
  const t = useT();
  const [params, setParams] = useSearchParams();
  const [query, setQuery] = useState("");
  const customers = useCustomers() as Customer[] | undefined;
  const balances = useBalances();
  const currency = useBusiness()?.currency;
  const shown = useMemo(() => (customers ? searchCustomers(customers, query) : undefined), [customers, query]);
  const windowed = useWindowedRows(shown as Customer[] | undefined, query.trim().toLowerCase());
  const adding = params.get("add") === "true";

  const setAdding = (on: boolean) =>
    setParams(
      (p) => {
        const next = new URLSearchParams(p);
        if (on) next.set("add", "true");
        else next.delete("add");
        return next;
      },
      { replace: !on },
    );

  return (
    <section className="page customers-page">
      <PageHeader title={t("headCustomers")} />
      {(customers?.length ?? 0) > 0 && <SearchBox placeholder={t("searchCustomers")} value={query} onChange={setQuery} />}
      {shown === undefined ? (
        <ListSkeleton />
      ) : customers!.length === 0 ? (
        <EmptyState title={t("noCustomers")} hint={t("noCustomersHint")} />
      ) : shown.length === 0 ? (
        <EmptyState title={t("noResults")} />
      ) : (
        <>
          <RowList label={t("headCustomers")}>
            {windowed.visible.map((c) => {
              const balance = balances?.customers.get(c.id)?.balance ?? 0;
              return (
                <RowLink
                  key={c.id}
                  to={`/customers/${c.id}`}
                  title={c.name}
                  subtitle={c.phone || undefined}
                  trailing={balance > 0 ? <StatusPill tone="warn">{formatMoney(balance, currency)}</StatusPill> : undefined}
                />
              );
            })}
          </RowList>
          <ShowMore windowed={windowed} />
        </>
      )}
      <FloatingAction icon={UserPlus} label={t("addCustomer")} onClick={() => setAdding(true)} />
      <CustomerForm open={adding} onOpenChange={setAdding} />
    </section>
  );
}
