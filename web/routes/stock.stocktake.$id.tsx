// One stocktake: counting with progress and the owner's review while open; the result after.
import { useMemo, useState } from "react";
import { useParams, useSearchParams } from "react-router";
import { useBusiness, useMovements, useProducts, usePurchases, useRole, useSuppliers, useUserName } from "../data/live";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import type { Product } from "../lib/products";
import type { Purchase, Supplier } from "../lib/purchasing";
import { formatDay } from "../lib/region/dates";
import type { StockMovement } from "../lib/stock";
import { expectedAtCount, latestCounts, stocktakeLines, stocktakeProducts, type Stocktake, type Uncounted } from "../lib/stocktake";
import { Button, ChoiceGroup, ConfirmSheet, EmptyState, ListSkeleton, PageSkeleton, toast } from "../ui/kit";
import { cancelStocktake } from "../lib/stocktake";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { Closed } from "../ui/stocktake/Closed";
import { CountEntry } from "../ui/stocktake/CountEntry";
import { CountTab } from "../ui/stocktake/CountTab";
import { DiffTab } from "../ui/stocktake/DiffTab";
import { useStocktakeGate } from "../ui/stocktake/gate";
import { useStocktake, useStocktakeCounts } from "../ui/stocktake/hooks";
import { scopeLabel } from "../ui/stocktake/labels";
import "../ui/stocktake/stocktake.css";

export default function StocktakePage() {
  const t = useT();
  const gate = useStocktakeGate();
  const { id = "" } = useParams();
  const row = useStocktake(id);
  if (gate !== "open") return gate === "loading" ? <ListSkeleton /> : <PageGateView gate={gate} title={t("stkTitle")} back="/stock/stocktake" />;
  if (row === undefined) return <PageSkeleton />;
  if (row === null)
    return (
      <section className="page stocktake-page">
        <PageHeader title={t("stkTitle")} back="/stock/stocktake" />
        <EmptyState title={t("stkMissing")} />
      </section>
    );
  return <StocktakeView row={row} />;
}

function StocktakeView({ row }: { row: Stocktake }) {
  const t = useT();
  const language = useLanguage();
  const owner = useRole() === "owner";
  const me = useUserName() ?? "";
  const products = useProducts() as Product[] | undefined;
  const purchases = (usePurchases() ?? []) as Purchase[];
  const suppliers = useSuppliers() as Supplier[] | undefined;
  const movements = useMovements() as StockMovement[] | undefined;
  const rows = useStocktakeCounts(row.id);
  const currency = useBusiness()?.currency;
  // The tab and the uncounted choice live in the address, so a page drawn again (or the back
  // button from another page) keeps what the owner chose.
  const [params, setParams] = useSearchParams();
  const tab = params.get("tab") === "diff" ? "diff" : "count";
  const uncounted: Uncounted = params.get("uncounted") === "zero" ? "zero" : "leave";
  const setParam = (key: string, value: string, fallback: string) =>
    setParams((p) => {
      const next = new URLSearchParams(p);
      if (value === fallback) next.delete(key);
      else next.set(key, value);
      return next;
    }, { replace: true });
  const setTab = (v: "count" | "diff") => setParam("tab", v, "count");
  const setUncounted = (v: Uncounted) => setParam("uncounted", v, "leave");
  const [openId, setOpenId] = useState<string | null>(null);
  const [cancelling, setCancelling] = useState(false);

  const inScope = useMemo(() => (products ? stocktakeProducts(products, purchases, row.scope) : []), [products, purchases, row.scope]);
  const counts = useMemo(() => latestCounts(rows ?? []), [rows]);
  const units = useMemo(() => new Map((products ?? []).map((p) => [p.id, p.base_unit])), [products]);
  const diff = useMemo(() => {
    if (!movements || tab !== "diff") return null;
    return stocktakeLines(inScope, counts, expectedAtCount(movements, counts), uncounted);
  }, [movements, inScope, counts, uncounted, tab]);

  const sub = `${scopeLabel(t, row.scope, suppliers)} · ${formatDay(row.started_at, language)}`;
  const header = (
    <>
      <PageHeader title={row.name} back="/stock/stocktake" />
      <p className="hint">{sub}</p>
    </>
  );
  if (row.status !== "counting")
    return (
      <section className="page stocktake-page">
        {header}
        <Closed row={row} owner={owner} units={units} currency={currency} />
      </section>
    );
  if (!products || !rows) return <PageSkeleton />;

  const counted = inScope.filter((p) => counts.has(p.id)).length;
  const total = inScope.length;
  const percent = total ? Math.round((counted / total) * 100) : 0;
  const open = openId ? inScope.find((p) => p.id === openId) ?? null : null;

  const cancel = async () => {
    try {
      await cancelStocktake(row.id);
      toast(t("stkCancelledToast"));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    }
  };

  return (
    <section className="page stocktake-page">
      {header}
      <div className="card stocktake-progress">
        <strong>{t("stkProgress", { counted, total })}</strong>
        <div className="stocktake-bar" role="progressbar" aria-label={t("stkProgress", { counted, total })} aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
          <span style={{ width: `${percent}%` }} />
        </div>
        <p className="hint">{t("stkSalesNote")}</p>
      </div>
      <ChoiceGroup
        label={t("stkTitle")}
        value={tab}
        onChange={setTab}
        options={[
          { value: "count", label: t("stkTabCount") },
          { value: "diff", label: t("stkTabDiff") },
        ]}
      />
      {tab === "count" ? (
        <CountTab products={inScope} counts={counts} onOpen={(p) => setOpenId(p.id)} />
      ) : !owner ? (
        <EmptyState title={t("stkHelperDiffTitle")} hint={t("stkHelperDiffBody")} />
      ) : diff ? (
        <DiffTab id={row.id} diff={diff} counts={counts} uncounted={uncounted} onUncounted={setUncounted} units={units} currency={currency} />
      ) : (
        <ListSkeleton />
      )}
      {owner && (
        <Button kind="danger" onClick={() => setCancelling(true)}>
          {t("stkCancel")}
        </Button>
      )}
      <ConfirmSheet open={cancelling} onOpenChange={setCancelling} title={t("stkCancelAsk")} body={t("stkCancelBody")} confirmLabel={t("stkCancel")} onConfirm={cancel} />
      <CountEntry stocktakeId={row.id} product={open} count={open ? counts.get(open.id) : undefined} me={me} onClose={() => setOpenId(null)} />
    </section>
  );
}
