// Stock on hand with an expiry date, soonest first, so the shop sells those first.
import { useMemo } from "react";
import { useBusiness, useMovements, useProducts, useRole, useStockLevels } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { moduleOn } from "../lib/industries";
import { expiryBatches, type ExpiryMovement } from "../lib/insights/expiry";
import { useLanguage } from "../lib/i18n/store";
import { useT } from "../lib/i18n/useT";
import { formatAmount } from "../lib/money";
import type { Product } from "../lib/products";
import { formatDay } from "../lib/region/dates";
import { expiryBadge } from "../lib/tracking/expiry-days";
import { EmptyState, ListSkeleton, RowLink, RowList, StatusPill } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";

export default function ExpiryPage() {
  const t = useT();
  const role = useRole();
  const feature = useFeature("expiry_tracking");
  const business = useBusiness();
  const gate = pageGate({ role, partOn: business === undefined ? null : feature && !!business && moduleOn(business, "expiry") });
  if (gate !== "open" || business === undefined) return gate === "loading" || business === undefined ? <ListSkeleton /> : <PageGateView gate={gate} title={t("expiryTitle")} back="/stock" />;
  return <ExpiryList />;
}

function ExpiryList() {
  const t = useT();
  const language = useLanguage();
  const products = useProducts() as Product[] | undefined;
  const movements = useMovements() as ExpiryMovement[] | undefined;
  const levels = useStockLevels();
  const batches = useMemo(() => (products && movements && levels ? expiryBatches(products, movements, levels) : undefined), [products, movements, levels]);
  const now = Date.now();
  return (
    <section className="page">
      <PageHeader title={t("expiryTitle")} back="/stock" />
      <p className="hint">{t("expiryHint")}</p>
      {batches === undefined ? (
        <ListSkeleton />
      ) : batches.length === 0 ? (
        <EmptyState title={t("expiryNone")} hint={t("expiryNoneHint")} />
      ) : (
        <RowList label={t("expiryTitle")}>
          {batches.map((b, i) => {
            let sub = `${formatAmount(b.qty)} ${b.product.base_unit} · ${t("expiresOn", { date: formatDay(b.expiresAt, language) })}`;
            if (b.batch) sub += ` · ${t("batchNumber")} ${b.batch}`;
            const badge = expiryBadge(b.expiresAt, now);
            return (
              <RowLink
                key={`${b.product.id}-${i}`}
                to={`/stock/${b.product.id}`}
                title={b.product.name}
                subtitle={sub}
                trailing={badge ? badge.kind === "expired" ? <StatusPill tone="bad">{t("expired")}</StatusPill> : <StatusPill tone="warn">{t("expiresInDays", { days: badge.days })}</StatusPill> : undefined}
              />
            );
          })}
        </RowList>
      )}
    </section>
  );
}
