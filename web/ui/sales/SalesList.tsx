// The phone's sales list: sales or quotes by day, with a search and the payment filter once
// there are more than five, the day's takings in each heading, rows drawn 40 at a time.
import { useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { useSearchParams } from "react-router";
import { useBusiness, useReturns, useSales } from "../../data/live";
import { useBalances } from "../../lib/figures";
import { useFeature } from "../../data/remote-config";
import { moduleOn } from "../../lib/industries";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, salePaymentState, type ReturnLike } from "../../lib/money";
import { countKind, salesPage, type ListKind, type PayFilter } from "../../lib/sales";
import type { Sale } from "../../lib/selling/types";
import { ChipRow, ChoiceGroup, EmptyState, ListSkeleton, RowList, SearchBox, ShowMore, ToggleChip, WINDOW_ROWS, type Windowed } from "../kit";
import { FloatingAction, PageHeader } from "../page-header";
import { dayHeading } from "./dates";
import { SaleRow } from "./SaleRow";
import "./sales.css";

const SHOW_TOOLS_ABOVE = 5;

export function SalesList() {
  const t = useT();
  const language = useLanguage();
  const [params, setParams] = useSearchParams();
  const business = useBusiness();
  const sales = useSales() as Sale[] | undefined;
  const balances = useBalances();
  const returns = useReturns() as ReturnLike[] | undefined;
  const quotesOn = useFeature("quotes") && !!business && moduleOn(business, "quotes");
  const kind: ListKind = quotesOn && params.get("tab") === "quotes" ? "quote" : "sale";
  const [query, setQuery] = useState("");
  const [filter, setFilter] = useState<PayFilter>("all");
  const currency = business?.currency;

  const state = useMemo(() => (balances && returns ? salePaymentState(balances, returns) : undefined), [balances, returns]);
  const many = sales ? countKind(sales, kind, SHOW_TOOLS_ABOVE + 1) > SHOW_TOOLS_ABOVE : false;
  const shownQuery = many ? query : "";
  const shownFilter: PayFilter = many && kind === "sale" ? filter : "all";
  // Rows come 40 at a time; the window starts again when tab, search or filter change.
  const windowKey = `${kind}|${shownQuery.trim().toLowerCase()}|${shownFilter}`;
  const [win, setWin] = useState({ key: windowKey, count: WINDOW_ROWS });
  const count = win.key === windowKey ? win.count : WINDOW_ROWS;
  const page = useMemo(
    () => (sales && state ? salesPage(sales, { kind, query: shownQuery, filter: shownFilter, outstanding: (s) => state(s).outstanding }, count) : undefined),
    [sales, state, kind, shownQuery, shownFilter, count],
  );
  const windowed: Windowed<unknown> = {
    visible: new Array(page?.shown ?? 0),
    hasMore: page?.more ?? false,
    showMore: () => setWin({ key: windowKey, count: count + WINDOW_ROWS }),
  };

  const setTab = (next: ListKind) =>
    setParams(
      (p) => {
        const out = new URLSearchParams(p);
        out.set("tab", next === "quote" ? "quotes" : "sales");
        return out;
      },
      { replace: true },
    );
  const noneOfKind = sales !== undefined && countKind(sales, kind, 1) === 0;

  return (
    <section className="page sales-page" data-page="sales">
      <PageHeader title={t("navSales")} />
      {quotesOn ? (
        <ChoiceGroup
          label={`${t("navSales")} / ${t("quotes")}`}
          options={[
            { value: "sale" as const, label: t("navSales") },
            { value: "quote" as const, label: t("quotes") },
          ]}
          value={kind}
          onChange={setTab}
        />
      ) : null}
      {many ? <SearchBox placeholder={t("searchSales")} value={query} onChange={setQuery} /> : null}
      {many && kind === "sale" ? (
        <ChipRow label={t("dkColStatus")}>
          {(["all", "owing", "paid"] as const).map((f) => (
            <ToggleChip key={f} pressed={filter === f} onChange={() => setFilter(f)}>
              {t(f === "all" ? "filterAll" : f === "owing" ? "filterOwing" : "filterPaid")}
            </ToggleChip>
          ))}
        </ChipRow>
      ) : null}

      {page === undefined || !state ? (
        <ListSkeleton />
      ) : noneOfKind ? (
        kind === "quote" ? (
          <EmptyState title={t("noQuotes")} hint={t("noQuotesHint")} />
        ) : (
          <EmptyState title={t("noSales")} hint={t("noSalesHint")} />
        )
      ) : page.shown === 0 ? (
        <EmptyState title={t("noResults")} />
      ) : (
        <div className="sales-days">
          {page.groups.map((g) => (
            <section key={g.day} className="sales-day" data-day={g.day}>
              <h2 className="sales-day-head">
                <span>{dayHeading(g.day, Date.now(), t, language)}</span>
                {kind === "sale" ? <span className="sales-day-total">{formatMoney(g.total, currency)}</span> : null}
              </h2>
              <RowList>
                {g.rows.map((sale) => (
                  <SaleRow key={sale.id} sale={sale} state={state(sale)} currency={currency} />
                ))}
              </RowList>
            </section>
          ))}
          <ShowMore windowed={windowed} />
        </div>
      )}
      <FloatingAction to={kind === "quote" ? "/sales/new?kind=quote" : "/sales/new"} label={t(kind === "quote" ? "newQuote" : "newSale")} icon={Plus} />
    </section>
  );
}
