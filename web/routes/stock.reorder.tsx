// The reorder list: low stock grouped by supplier, with an order message for each on WhatsApp.
import { useMemo, useState } from "react";
import { AppLink as Link } from "../ui/app-link";
import { useBusiness, usePurchases, useProducts, useRole, useStockLevels, useSuppliers } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { moduleOn } from "../lib/industries";
import { reorderSuggestions, type ReorderPurchase } from "../lib/insights/reorder";
import { useT } from "../lib/i18n/useT";
import { formatAmount, quantityText } from "../lib/money";
import type { Product } from "../lib/products";
import type { Supplier } from "../lib/purchasing";
import { whatsappLink } from "../lib/region/messaging";
import { orderLines, reorderGroups } from "../lib/tracking/reorder-message";
import { Button, EmptyState, Field, ListSkeleton } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";

export default function ReorderPage() {
  const t = useT();
  const role = useRole();
  const feature = useFeature("reorder");
  const business = useBusiness();
  const gate = pageGate({ role, ownerOnly: true, partOn: business === undefined ? null : feature && !!business && moduleOn(business, "stock") });
  if (gate !== "open" || business === undefined) return gate === "loading" || business === undefined ? <ListSkeleton /> : <PageGateView gate={gate} title={t("reorderTitle")} back="/stock" />;
  return <ReorderList />;
}

function ReorderList() {
  const t = useT();
  const products = useProducts() as Product[] | undefined;
  const purchases = usePurchases() as unknown as ReorderPurchase[] | undefined;
  const levels = useStockLevels();
  const suppliers = (useSuppliers() ?? []) as Supplier[];
  const business = useBusiness();
  const [edits, setEdits] = useState<Record<string, string>>({});
  const groups = useMemo(() => {
    if (!products || !purchases || !levels) return undefined;
    return reorderGroups(reorderSuggestions(products, levels, purchases), new Map(suppliers.map((s) => [s.id, s.name])));
  }, [products, purchases, levels, suppliers]);

  return (
    <section className="page">
      <PageHeader title={t("reorderTitle")} back="/stock" />
      <p className="hint">{t("reorderHint")}</p>
      {groups === undefined ? (
        <ListSkeleton />
      ) : groups.length === 0 ? (
        <EmptyState title={t("reorderNone")} />
      ) : (
        groups.map((g) => {
          const text = (id: string, suggested: number, factor: number) => edits[id] ?? formatAmount(suggested / factor);
          const lines = orderLines(g.lines.map((s) => ({ text: text(s.product.id, s.suggested, s.factor), unit: s.unit, name: s.product.name })));
          const phone = g.supplierId ? suppliers.find((s) => s.id === g.supplierId)?.phone ?? "" : "";
          const message = [t("reorderMessageHead", { supplier: g.supplierName, business: business?.name ?? "" }), ...lines, t("reorderMessageEnd")].join("\n");
          return (
            <div key={g.supplierId ?? "none"} className="card form-section">
              <h2 className="label">{g.supplierName || t("reorderNoSupplier")}</h2>
              {g.lines.map((s) => (
                <div key={s.product.id} className="form">
                  <Link to={`/stock/${s.product.id}`} className="row-title">
                    {s.product.name}
                  </Link>
                  <span className="hint">{t("reorderOnHand", { stock: quantityText(s.product, s.onHand) })}</span>
                  <Field
                    label={`${t("reorderQty", { name: s.product.name })} (${s.unit})`}
                    value={text(s.product.id, s.suggested, s.factor)}
                    onChange={(v) => setEdits((e) => ({ ...e, [s.product.id]: v }))}
                    inputMode="decimal"
                  />
                </div>
              ))}
              {lines.length > 0 && (
                <Button onClick={() => window.open(whatsappLink(phone, message), "_blank", "noopener")}>{t("reorderSend")}</Button>
              )}
            </div>
          );
        })
      )}
    </section>
  );
}
