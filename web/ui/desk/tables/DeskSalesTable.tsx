// The desk's sales list: sales or quotes in a sortable table, filtered by text, payment and date.
import { useMemo, useState } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useBusiness, useReturns, useSales } from "../../../data/live";
import { useBalances } from "../../../lib/figures";
import { useFeature } from "../../../data/remote-config";
import { moduleOn } from "../../../lib/industries";
import { useLanguage } from "../../../lib/i18n/store";
import { NO_VALUE } from "../../../data/basics/bounds";
import { cachedDateFormatter, formatDate, formatTimeWith } from "../../../lib/i18n/format";
import { useT } from "../../../lib/i18n/useT";
import { formatMoney, saleBadge, salePaymentState } from "../../../lib/money";
import { formatTime } from "../../../lib/region/dates";
import type { Sale } from "../../../lib/selling/types";
import { ButtonLink, EmptyState, StatusPill } from "../../kit";
import { DataTable, type Column } from "./DataTable";
import { filterSales, saleRows, salesFooter, type DateFilter, type PaidFilter, type SaleRow, type SalesKind } from "./rows";
import { Segmented, TablePageTop, TableSearch, TableToolbar } from "./toolbar";
import { searchWithout } from "./open-row";

const toneOf = { good: "good", warning: "warn", neutral: "neutral" } as const;

function saleDate(time: number, language: string): string {
  const sameYear = new Date(time).getFullYear() === new Date().getFullYear();
  const day = sameYear ? formatTimeWith(cachedDateFormatter("dayMonth", language, { day: "numeric", month: "short" }), time) : formatDate(time, language);
  return day === NO_VALUE ? day : `${day}, ${formatTime(time, language)}`;
}

export function DeskSalesTable({ openId }: { openId: string | null }) {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const { search } = useLocation();
  const [params, setParams] = useSearchParams();
  const business = useBusiness();
  const sales = useSales() as Sale[] | undefined;
  const balances = useBalances();
  const returns = useReturns();
  const quotesOn = useFeature("quotes") && !!business && moduleOn(business, "quotes");
  const kind: SalesKind = quotesOn && params.get("tab") === "quotes" ? "quote" : "sale";
  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);

  const [query, setQuery] = useState("");
  const [paid, setPaid] = useState<PaidFilter>("all");
  const [date, setDate] = useState<DateFilter>("all");

  const all = useMemo(() => {
    if (!sales || !balances || !returns) return undefined;
    const state = salePaymentState(balances, returns as never);
    return saleRows(sales, kind, (sale) => state(sale).outstanding);
  }, [sales, balances, returns, kind]);
  const rows = useMemo(
    () => (all ? filterSales(all, { query, paid: kind === "sale" ? paid : "all", date, now: Date.now() }) : undefined),
    [all, query, paid, date, kind],
  );

  const columns = useMemo<Column<SaleRow>[]>(
    () => [
      { id: "date", header: t("dkColDate"), width: "11rem", sort: (r) => r.sale.sold_at, cell: (r) => saleDate(r.sale.sold_at, language) },
      { id: "number", header: t("dkColNumber"), width: "7.5rem", roomy: true, sort: (r) => r.sale.number, cell: (r) => r.sale.number },
      {
        id: "customer",
        header: t("dkColCustomer"),
        name: true,
        // A walk-in sale has no name to sort by and goes last.
        sort: (r) => r.sale.customer_name || null,
        cell: (r) => r.sale.customer_name || t("walkIn"),
      },
      { id: "items", header: t("dkColItems"), roomy: true, cell: (r) => <span className="dt-clip">{(r.sale.items ?? []).map((l) => l.name).join(", ")}</span> },
      {
        id: "served",
        header: t("dkColServedBy"),
        width: "9rem",
        roomy: true,
        sort: (r) => r.sale.served_by || r.sale.created_by || null,
        cell: (r) => r.sale.served_by || r.sale.created_by,
      },
      {
        id: "total",
        header: t("total"),
        width: "9rem",
        align: "right",
        sort: (r) => r.sale.total,
        cell: (r) => (r.sale.status === "void" ? <s className="dt-muted">{money(r.sale.total)}</s> : money(r.sale.total)),
      },
      {
        id: "status",
        header: t("dkColStatus"),
        width: "11rem",
        wrap: true,
        sort: (r) => (r.sale.status === "void" ? -1 : r.outstanding),
        cell: (r) => {
          const badge = saleBadge(r.sale, { paid: 0, outstanding: r.outstanding });
          // The amount never breaks from its currency when the pill wraps.
          const amount = badge?.amount !== undefined ? { amount: money(badge.amount).replace(/ /g, "\u00a0") } : undefined;
          return badge ? <StatusPill tone={toneOf[badge.tone]}>{t(badge.key, amount)}</StatusPill> : null;
        },
      },
    ],
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [t, language, currency],
  );

  const none = all !== undefined && all.length === 0;
  const footer = rows ? salesFooter(rows) : null;
  const tabTo = (tab: SalesKind) =>
    setParams(
      (p) => {
        const next = new URLSearchParams(p);
        next.set("tab", tab === "quote" ? "quotes" : "sales");
        return next;
      },
      { replace: true },
    );

  return (
    <section className="dt-page" data-table="sales">
      <TablePageTop title={kind === "quote" ? t("quotes") : t("navSales")}>
        {quotesOn ? (
          <ButtonLink to="/sales/new?kind=quote" kind="secondary">
            {t("newQuote")}
          </ButtonLink>
        ) : null}
        <ButtonLink to="/sales/new">
          {t("newSale")}
          <kbd>F2</kbd>
        </ButtonLink>
      </TablePageTop>
      <TableToolbar>
        {quotesOn ? (
          <Segmented
            label={`${t("navSales")} / ${t("quotes")}`}
            options={[
              { value: "sale", label: t("navSales") },
              { value: "quote", label: t("quotes") },
            ]}
            value={kind}
            onChange={tabTo}
          />
        ) : null}
        <TableSearch placeholder={t("dkSearchSales")} value={query} onChange={setQuery} />
        {kind === "sale" ? (
          <Segmented
            label={t("dkColStatus")}
            options={[
              { value: "all", label: t("filterAll") },
              { value: "owing", label: t("filterOwing") },
              { value: "paid", label: t("filterPaid") },
            ]}
            value={paid}
            onChange={setPaid}
          />
        ) : null}
        <Segmented
          label={t("dkColDate")}
          options={[
            { value: "all", label: t("dkAllTime") },
            { value: "today", label: t("dayToday") },
            { value: "last7", label: t("dkLast7") },
            { value: "last30", label: t("dkLast30") },
          ]}
          value={date}
          onChange={setDate}
        />
      </TableToolbar>
      <DataTable
        label={kind === "quote" ? t("quotes") : t("navSales")}
        columns={columns}
        rows={rows}
        rowKey={(r) => r.sale.id}
        openId={openId}
        onOpen={(r) => navigate(`/sales/${r.sale.id}${searchWithout(search)}`)}
        resetKey={`${kind}|${query.trim().toLowerCase()}|${paid}|${date}`}
        rowClassName={(r) => (r.sale.status === "void" ? "dt-void" : undefined)}
        empty={
          none ? (
            kind === "quote" ? (
              <EmptyState title={t("noQuotes")} hint={t("noQuotesHint")} />
            ) : (
              <EmptyState title={t("noSales")} hint={t("noSalesHint")} />
            )
          ) : (
            <p className="dt-no-match">{t("noResults")}</p>
          )
        }
        footer={
          footer ? (
            <>
              <span>{t("dkRowsShown", { count: footer.count })}</span>
              <span>
                {t("total")}: {money(footer.total)}
              </span>
              {kind === "sale" && footer.owing > 0 ? (
                <span>
                  {t("filterOwing")}: {money(footer.owing)}
                </span>
              ) : null}
            </>
          ) : null
        }
      />
    </section>
  );
}
