// The stocktake list: counts under way first, then past ones with their net value for the owner.
import { useState } from "react";
import { Plus } from "lucide-react";
import { useBusiness, useRole, useSuppliers } from "../data/live";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatMoney } from "../lib/money";
import type { Supplier } from "../lib/purchasing";
import { formatDay } from "../lib/region/dates";
import { resultTotals, type Stocktake } from "../lib/stocktake";
import { Button, EmptyState, ListSkeleton, RowLink, RowList, StatusPill } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { useStocktakeGate } from "../ui/stocktake/gate";
import { useStocktakes } from "../ui/stocktake/hooks";
import { scopeLabel } from "../ui/stocktake/labels";
import { StartSheet } from "../ui/stocktake/StartSheet";
import "../ui/stocktake/stocktake.css";

export default function StocktakesPage() {
  const t = useT();
  const gate = useStocktakeGate();
  if (gate !== "open") return gate === "loading" ? <ListSkeleton /> : <PageGateView gate={gate} title={t("stkTitle")} back="/stock" />;
  return <StocktakeList />;
}

function StocktakeList() {
  const t = useT();
  const language = useLanguage();
  const role = useRole();
  const owner = role === "owner";
  const rows = useStocktakes();
  const suppliers = useSuppliers() as Supplier[] | undefined;
  const currency = useBusiness()?.currency;
  const [starting, setStarting] = useState(false);
  const open = rows?.filter((r) => r.status === "counting") ?? [];
  const past = rows?.filter((r) => r.status !== "counting") ?? [];

  const row = (r: Stocktake) => {
    let sub = `${scopeLabel(t, r.scope, suppliers)} · ${formatDay(r.started_at, language)}`;
    if (owner && r.status === "approved" && r.result) sub += ` · ${t("stkNetShort", { value: formatMoney(resultTotals(r.result).net, currency) })}`;
    const badge =
      r.status === "counting" ? <StatusPill tone="warn">{t("stkBadgeCounting")}</StatusPill>
      : r.status === "approved" ? <StatusPill tone="good">{t("stkBadgeApproved")}</StatusPill>
      : <StatusPill>{t("stkBadgeCancelled")}</StatusPill>;
    return <RowLink key={r.id} to={`/stock/stocktake/${r.id}`} title={r.name} subtitle={sub} trailing={badge} />;
  };

  return (
    <section className="page stocktake-page">
      <PageHeader title={t("stkTitle")} back="/stock" />
      <p className="hint">{t("stkIntro")}</p>
      {owner ? (
        <Button onClick={() => setStarting(true)}>
          <Plus aria-hidden="true" /> {t("stkStart")}
        </Button>
      ) : (
        <p className="hint">{t("stkHelperStart")}</p>
      )}
      {rows === undefined ? (
        <ListSkeleton />
      ) : rows.length === 0 ? (
        <EmptyState title={t("stkEmptyTitle")} hint={t("stkEmptyBody")} />
      ) : (
        <>
          {open.length > 0 && (
            <div className="form-section">
              <h2 className="label">{t("stkOpen")}</h2>
              <RowList label={t("stkOpen")}>{open.map(row)}</RowList>
            </div>
          )}
          {past.length > 0 && (
            <div className="form-section">
              <h2 className="label">{t("stkPast")}</h2>
              <RowList label={t("stkPast")}>{past.map(row)}</RowList>
            </div>
          )}
        </>
      )}
      {owner && <StartSheet open={starting} onOpenChange={setStarting} />}
    </section>
  );
}
