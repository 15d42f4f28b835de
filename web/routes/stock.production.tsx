// The production page: the products the shop makes, each with its "Record production" button,
// and the recent runs, which the owner can cancel.
import { useMemo, useState } from "react";
import { AppLink as Link } from "../ui/app-link";
import { useBusiness, useProductionRuns, useProducts, useRole, useStockLevels } from "../data/live";
import { useToolOn } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { formatDateTime } from "../lib/i18n/format";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatAmount, formatMoney, quantityText } from "../lib/money";
import type { Product } from "../lib/products";
import { readRecipe, voidProductionRun, type ProductionRun } from "../lib/production";
import { Button, ConfirmSheet, EmptyState, ListSkeleton, StatusPill, toast } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import { ProduceSheet } from "../ui/production/ProduceSheet";
import "../ui/production/production.css";

const RECENT_RUNS = 40;

export default function ProductionPage() {
  const t = useT();
  const role = useRole();
  const business = useBusiness();
  const tool = useToolOn("production");
  const gate = pageGate({ role, ownerOnly: true, partOn: business === undefined ? null : tool });
  if (gate === "loading" || business === undefined) return <ListSkeleton />;
  if (gate !== "open") return <PageGateView gate={gate} title={t("prodTitle")} back="/stock" />;
  return <Production />;
}

function Production() {
  const t = useT();
  const language = useLanguage();
  const products = useProducts() as Product[] | undefined;
  const runs = useProductionRuns() as ProductionRun[] | undefined;
  const levels = useStockLevels();
  const business = useBusiness();
  const currency = business?.currency;
  const [making, setMaking] = useState<Product | null>(null);
  const [cancelling, setCancelling] = useState<ProductionRun | null>(null);
  const made = useMemo(() => (products ?? []).filter((p) => readRecipe(p) !== null), [products]);
  const byId = useMemo(() => new Map((products ?? []).map((p) => [p.id, p])), [products]);

  if (!products || !runs || !business) return <ListSkeleton />;
  const recent = runs.slice(0, RECENT_RUNS);
  return (
    <section className="page production-page">
      <PageHeader title={t("prodTitle")} back="/stock" />
      <h2>{t("prodProducts")}</h2>
      {made.length === 0 ? (
        <EmptyState title={t("prodNoProducts")} hint={t("prodNoProductsHint")} />
      ) : (
        <ul className="production-list">
          {made.map((p) => (
            <li key={p.id} className="production-made">
              <Link to={`/stock/${p.id}`} className="production-made-head">
                <span>{p.name}</span>
                {p.track_stock && <span className="hint">{levels ? quantityText(p, levels.get(p.id) ?? 0) : "…"}</span>}
              </Link>
              <Button kind="secondary" onClick={() => setMaking(p)}>
                {t("prodMake")}
              </Button>
            </li>
          ))}
        </ul>
      )}

      <h2>{t("prodRuns")}</h2>
      {recent.length === 0 ? (
        <EmptyState title={t("prodNoRuns")} />
      ) : (
        <ul className="production-list">
          {recent.map((run) => {
            const unit = byId.get(run.product_id)?.base_unit ?? "";
            const when = [formatDateTime(run.made_at, language), run.created_by, run.note].filter(Boolean).join(" · ");
            return (
              <li key={run.id} className={`production-run${run.status === "void" ? " production-run-void" : ""}`}>
                <p className="production-run-title">
                  <span>{run.product_name}</span>
                  {run.status === "void" && <StatusPill tone="bad">{t("prodCancelled")}</StatusPill>}
                </p>
                <p>{t("prodRunLine", { qty: formatAmount(run.qty), unit, amount: formatMoney(run.unit_cost, currency) })}</p>
                <p className="hint">{when}</p>
                {run.status === "open" && (
                  <Button kind="secondary" onClick={() => setCancelling(run)}>
                    {t("prodCancel")}
                  </Button>
                )}
              </li>
            );
          })}
        </ul>
      )}

      <ProduceSheet product={making} products={products} levels={levels} currency={currency} onClose={() => setMaking(null)} />
      <ConfirmSheet
        open={cancelling !== null}
        onOpenChange={(o) => !o && setCancelling(null)}
        title={t("prodCancel")}
        body={t("prodCancelBody")}
        confirmLabel={t("prodCancel")}
        onConfirm={async () => {
          if (!cancelling) return;
          try {
            await voidProductionRun(cancelling.id);
            toast(t("saved"));
          } catch (e) {
            toast.error(e instanceof Error ? e.message : t("somethingWrong"));
          }
        }}
      />
    </section>
  );
}
