// The desk's customer list: every customer with what they bought, their last sale and what they
// owe, in a sortable table; "Add customer" opens the customer form as a sheet.
import { useMemo, useState } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useBusiness, useCustomers, useSales } from "../../../data/live";
import { useBalances } from "../../../lib/figures";
import { useLanguage } from "../../../lib/i18n/store";
import { formatDate } from "../../../lib/i18n/format";
import { useT } from "../../../lib/i18n/useT";
import { formatMoney } from "../../../lib/money";
import type { Sale } from "../../../lib/selling/types";
import { Button, EmptyState, StatusPill } from "../../kit";
import { CustomerForm } from "../../customers/CustomerForm";
import { DataTable, type Column } from "./DataTable";
import { searchWithout } from "./open-row";
import { customerRows, customersFooter, filterCustomers, type CustomerRecord, type CustomerRow } from "./rows";
import { Segmented, TablePageTop, TableSearch, TableToolbar } from "./toolbar";

const DASH = "–";

export function DeskCustomersTable({ openId }: { openId: string | null }) {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const { search } = useLocation();
  const [params] = useSearchParams();
  const business = useBusiness();
  const customers = useCustomers() as CustomerRecord[] | undefined;
  const sales = useSales() as Sale[] | undefined;
  const balances = useBalances();
  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);

  const [query, setQuery] = useState("");
  const [owing, setOwing] = useState(false);
  const [adding, setAdding] = useState(false);
  // Asked for by the address (the search's quick action): only on the list itself.
  const addAsked = openId === null && params.get("add") === "true";

  const all = useMemo(() => (customers && balances && sales ? customerRows(customers, balances, sales) : undefined), [customers, balances, sales]);
  const rows = useMemo(() => (all ? filterCustomers(all, { query, owing }) : undefined), [all, query, owing]);

  const columns = useMemo<Column<CustomerRow>[]>(
    () => [
      { id: "name", header: t("name"), name: true, sort: (r) => r.customer.name, cell: (r) => <strong>{r.customer.name}</strong> },
      { id: "phone", header: t("phoneNumber"), width: "11rem", cell: (r) => r.customer.phone },
      {
        id: "last",
        header: t("dkColLastSale"),
        width: "9rem",
        roomy: true,
        sort: (r) => r.lastSale,
        cell: (r) => (r.lastSale > 0 ? formatDate(r.lastSale, language) : DASH),
      },
      { id: "bought", header: t("dkColBought"), width: "10rem", align: "right", roomy: true, sort: (r) => r.billed, cell: (r) => money(r.billed) },
      {
        id: "limit",
        header: t("dkColLimit"),
        width: "9rem",
        align: "right",
        roomy: true,
        // No limit reads as a dash and sorts below every limit, 0 included.
        sort: (r) => (typeof r.customer.credit_limit === "number" ? r.customer.credit_limit : -1),
        cell: (r) => (typeof r.customer.credit_limit === "number" ? money(r.customer.credit_limit) : DASH),
      },
      {
        id: "owes",
        header: t("dkColOwes"),
        width: "10rem",
        align: "right",
        sort: (r) => r.balance,
        cell: (r) => (r.balance > 0 ? <StatusPill tone="warn">{money(r.balance)}</StatusPill> : DASH),
      },
    ],
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [t, language, currency],
  );

  const none = all !== undefined && all.length === 0;
  const footer = rows ? customersFooter(rows) : null;

  const closeForm = (open: boolean) => {
    if (open) return;
    setAdding(false);
    if (addAsked) navigate("/customers", { replace: true });
  };

  return (
    <section className="dt-page" data-table="customers">
      <TablePageTop title={t("navCustomers")}>
        <Button onClick={() => setAdding(true)}>{t("addCustomer")}</Button>
      </TablePageTop>
      <TableToolbar>
        <TableSearch placeholder={t("searchCustomers")} value={query} onChange={setQuery} />
        <Segmented
          label={t("dkColOwes")}
          options={[
            { value: "all", label: t("filterAll") },
            { value: "owing", label: t("filterOwing") },
          ]}
          value={owing ? "owing" : "all"}
          onChange={(v) => setOwing(v === "owing")}
        />
      </TableToolbar>
      <DataTable
        label={t("navCustomers")}
        columns={columns}
        rows={rows}
        rowKey={(r) => r.customer.id}
        openId={openId}
        onOpen={(r) => navigate(`/customers/${r.customer.id}${searchWithout(search)}`)}
        resetKey={`${query.trim().toLowerCase()}|${owing}`}
        empty={none ? <EmptyState title={t("noCustomers")} hint={t("noCustomersHint")} /> : <p className="dt-no-match">{t("noResults")}</p>}
        footer={
          footer ? (
            <>
              <span>{t("dkRowsShown", { count: footer.count })}</span>
              {footer.owed > 0 ? (
                <span>
                  {t("customersOweYou")}: {money(footer.owed)}
                </span>
              ) : null}
            </>
          ) : null
        }
      />
      <CustomerForm open={adding || addAsked} onOpenChange={closeForm} />
    </section>
  );
}
