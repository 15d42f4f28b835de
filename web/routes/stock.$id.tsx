// The product page: prices, units, stock on hand, the count sheet, the edit sheet and the
// history of stock in and out.
import { useState } from "react";
import { useNavigate, useParams } from "react-router";
import { useBusiness, useMayDo, useMovements, useProducts, useRole, useStockLevels } from "../data/live";
import { useToolOn } from "../data/remote-config";
import { useT } from "../lib/i18n/useT";
import { formatAmount, formatMoney, isLowStock, quantityText } from "../lib/money";
import type { Product } from "../lib/products";
import type { StockMovement } from "../lib/stock";
import { Button, EmptyState, PageSkeleton, Sheet, StatTile } from "../ui/kit";
import { PageHeader } from "../ui/page-header";
import { ProductForm } from "../ui/products/ProductForm";
import { CountSheet } from "../ui/stock/CountSheet";
import { MovementHistory } from "../ui/stock/MovementHistory";
import { actionColumn, plainList, spreadRow } from "../ui/stock/layout";
import { RecipePanel } from "../ui/production/RecipePanel";
import { VariantPanel } from "../ui/variants/VariantPanel";
import "../ui/stock/stock.css";

export default function ProductPage() {
  const t = useT();
  const { id } = useParams();
  const navigate = useNavigate();
  const products = useProducts() as Product[] | undefined;
  const business = useBusiness();
  const levels = useStockLevels();
  const movements = useMovements() as StockMovement[] | undefined;
  const role = useRole();
  const mayEdit = useMayDo("products");
  const [counting, setCounting] = useState(false);
  const [editing, setEditing] = useState(false);
  const variantsTool = useToolOn("variants");
  const productionTool = useToolOn("production");

  if (products === undefined || business === undefined) return <PageSkeleton />;
  const product = products.find((p) => p.id === id);
  if (!product)
    return (
      <section className="page product-page">
        <PageHeader title={t("headStock")} back="/stock" />
        <EmptyState title={t("notFound")} />
      </section>
    );

  const owner = role === "owner";
  const counted = Boolean(product.track_stock);
  // Until the stock levels are worked out the figure is not known: "0" would read as sold out.
  const onHand = levels === undefined ? undefined : (levels.get(product.id) ?? 0);
  const low = onHand !== undefined && isLowStock(product, onHand);
  const currency = business?.currency;

  return (
    <section className="page product-page">
      <PageHeader title={product.name} back="/stock" />
      <div className="tiles">
        <StatTile label={t("sellPricePer", { unit: product.base_unit })} value={formatMoney(product.sell_price, currency)} />
        {counted && (
          <StatTile
            label={t("inStock")}
            value={onHand === undefined ? <span aria-busy="true">…</span> : <span data-on-hand={onHand}>{quantityText(product, onHand)}</span>}
            tone={low ? "warn" : "neutral"}
          />
        )}
        {owner && product.cost_price > 0 && <StatTile label={t("costPricePer", { unit: product.base_unit })} value={formatMoney(product.cost_price, currency)} />}
      </div>

      {(product.units?.length ?? 0) > 0 && (
        <ul className="unit-list" aria-label={t("productUnits")} style={plainList}>
          {(product.units ?? []).map((u) => (
            <li key={u.name} style={spreadRow}>
              <span>
                {u.name} ({formatAmount(u.factor)} {product.base_unit})
              </span>
              <span>{formatMoney(u.price, currency)}</span>
            </li>
          ))}
        </ul>
      )}
      {product.barcode && <p className="barcode-line">{t("barcodeLine", { code: product.barcode })}</p>}
      {product.track_serial && (
        <p className="serial-line">
          {t("serTrack")}
          {Number(product.warranty_months) > 0 ? ` · ${t("serWarranty")}: ${product.warranty_months}` : ""}
        </p>
      )}

      <div className="page-actions" style={actionColumn}>
        {owner && counted && (
          <Button disabled={onHand === undefined} onClick={() => setCounting(true)}>
            {t("countStock")}
          </Button>
        )}
        {mayEdit && (
          <Button kind="secondary" onClick={() => setEditing(true)}>
            {t("editProduct")}
          </Button>
        )}
      </div>

      {variantsTool && product.variant && <VariantPanel product={product} products={products} levels={levels} owner={owner} />}
      {productionTool && owner && <RecipePanel product={product} products={products} levels={levels} currency={currency} />}

      {counted && <MovementHistory product={product} movements={movements ?? []} />}

      {owner && counted && onHand !== undefined && <CountSheet product={product} onHand={onHand} open={counting} onOpenChange={setCounting} />}
      {mayEdit && (
        <Sheet open={editing} onOpenChange={setEditing} title={t("editProduct")}>
          <ProductForm
            key={product.updated_at}
            product={product}
            onSaved={() => setEditing(false)}
            onDeleted={owner ? () => navigate("/stock", { replace: true }) : undefined}
          />
        </Sheet>
      )}
    </section>
  );
}
