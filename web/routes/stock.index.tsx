// The stock list: every live product with its price and, for counted ones, its stock on hand.
import { memo, useContext, useEffect, useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { useNavigate, useSearchParams } from "react-router";
import { listShopDbs } from "../data/db";
import { useBusiness, useMayDo, useProducts, useRole, useStockLevels } from "../data/live";
import { useFeature, useToolOn } from "../data/remote-config";
import { moduleOn } from "../lib/industries";
import { useT } from "../lib/i18n/useT";
import { findByBarcode, formatAmount, formatMoney, isLowStock, quantityText } from "../lib/money";
import { hasStarterList, prepareCatalogue, type Product } from "../lib/products";
import { groupStock, groupVariantRows, stockListRows, type ListRow } from "../lib/stock";
import { ButtonLink, ChipRow, EmptyState, LinkChip, ListSkeleton, RowLink, RowList, SearchBox, ShowMore, StatusPill, ToggleChip, toast, useWindowedRows } from "../ui/kit";
import { FloatingAction, HeaderFrameContext, PageHeader } from "../ui/page-header";
import { BarcodeScanner, ScanButton } from "../ui/scanning";
import { alertText } from "../ui/stock/tones";
import "../ui/stock/stock.css";

const STARTER_BELOW = 30;

// A typed letter mostly keeps the rows on screen: those are not drawn again.
const ProductRow = memo(function ProductRow({ product, onHand, currency, title }: { product: Product; onHand: number; currency?: string; title?: string }) {
  const t = useT();
  const counted = Boolean(product.track_stock);
  let sub = `${formatMoney(product.sell_price, currency)} / ${product.base_unit}`;
  if (counted && (product.units?.length ?? 0) > 0 && onHand > 0) sub += ` · ${quantityText(product, onHand)}`;
  return (
    <RowLink
      to={`/stock/${product.id}`}
      title={title ?? product.name}
      subtitle={sub}
      trailing={
        counted ? (
          <span className="stock-figure" data-on-hand={onHand}>
            <span style={onHand <= 0 ? alertText : undefined}>
              {formatAmount(onHand)} {product.base_unit}
            </span>
            {isLowStock(product, onHand) && <StatusPill tone="warn">{t("low")}</StatusPill>}
          </span>
        ) : undefined
      }
    />
  );
});

// One list row per product object for as long as the live data keeps the object, so a typed
// letter makes no new row for every product it matches.
const productRows = new WeakMap<Product, ListRow>();
function productRow(product: Product): ListRow {
  let row = productRows.get(product);
  if (!row) {
    row = { kind: "product", product };
    productRows.set(product, row);
  }
  return row;
}

function GroupRow({ row, levels, currency }: { row: Extract<ListRow, { kind: "group" }>; levels: ReadonlyMap<string, number>; currency?: string }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const stock = groupStock(row.members, levels);
  return (
    <div className="variant-group">
      <button type="button" className="row-link variant-group-row" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        <span className="row-text">
          <span className="row-title">{row.base}</span>
          <span className="row-subtitle">{t("varCount", { count: row.members.length })}</span>
        </span>
        {stock !== null && (
          <span className="row-trailing" style={stock <= 0 ? alertText : undefined}>
            {formatAmount(stock)}
          </span>
        )}
      </button>
      {open && (
        <RowList>
          {row.members.map((m) => (
            <ProductRow key={m.id} product={m} title={m.variant?.label || m.name} onHand={levels.get(m.id) ?? 0} currency={currency} />
          ))}
        </RowList>
      )}
    </div>
  );
}

export default function StockListPage() {
  const frame = useContext(HeaderFrameContext);
  // On the desk the frame's own product table takes this screen's place.
  if (frame?.desk) return null;
  return <StockList />;
}

function StockList() {
  const t = useT();
  const [params, setParams] = useSearchParams();
  const low = params.get("low") === "true";
  const [search, setSearch] = useState("");
  const [scanOpen, setScanOpen] = useState(false);
  const navigate = useNavigate();
  const products = useProducts() as Product[] | undefined;
  const levels = useStockLevels();
  const business = useBusiness();
  const role = useRole();
  const owner = role === "owner";
  const mayAdd = useMayDo("products");
  const features = {
    reorder: useFeature("reorder"),
    multiShop: useFeature("multi_shop"),
    suppliers: useFeature("suppliers"),
    expiry: useFeature("expiry_tracking"),
    starter: useFeature("starter_products"),
    stocktake: useFeature("stocktake"),
  };
  const serials = useToolOn("serials");
  const production = useToolOn("production");
  const variants = useToolOn("variants");

  // The search's index is made as the list arrives, not on the first letter typed.
  useEffect(() => {
    if (products) prepareCatalogue(products);
  }, [products]);
  const rows = useMemo(() => (products && levels ? stockListRows(products, levels, { search, low }) : undefined), [products, levels, search, low]);
  const grouped = variants && !search.trim() && !low;
  const listRows = useMemo<ListRow[] | undefined>(
    () => (rows ? (grouped ? groupVariantRows(rows) : rows.map(productRow)) : undefined),
    [rows, grouped],
  );
  const windowed = useWindowedRows(listRows, `${search.trim().toLowerCase()}|${low}|${grouped}`);

  const stockOn = business ? moduleOn(business, "stock") : true;
  const lowCount = useMemo(() => (products && levels ? products.filter((p) => isLowStock(p, levels.get(p.id) ?? 0)).length : 0), [products, levels]);
  const starterOn = owner && features.starter && !!business && hasStarterList(business.preset);
  const hasProducts = (products?.length ?? 0) > 0;
  const anyExpiry = useMemo(() => products?.some((p) => p.track_expiry) ?? false, [products]);

  const setLow = (on: boolean) =>
    setParams(
      (p) => {
        const next = new URLSearchParams(p);
        if (on) next.set("low", "true");
        else next.delete("low");
        return next;
      },
      { replace: true },
    );

  return (
    <section className="page stock-page">
      <PageHeader title={t("headStock")} />
      {hasProducts && (
        <>
          <div className="scan-field">
            <SearchBox placeholder={t("searchProducts")} value={search} onChange={setSearch} scanBox />
            <ScanButton onPress={() => setScanOpen(true)} />
          </div>
          <ChipRow label={t("stockActions")}>
            {stockOn && (
              <ToggleChip pressed={low} onChange={setLow}>
                {t("lowStockOnly")}
              </ToggleChip>
            )}
            {owner && features.reorder && stockOn && lowCount > 0 && (
              <LinkChip to="/stock/reorder" tone="warn">
                {t("reorderButton", { count: lowCount })}
              </LinkChip>
            )}
            {stockOn && <LinkChip to="/stock/inventory">{t("invButton")}</LinkChip>}
            {stockOn && features.stocktake && <LinkChip to="/stock/stocktake">{t("menuStocktake")}</LinkChip>}
            {owner && features.multiShop && stockOn && listShopDbs().length > 1 && <LinkChip to="/stock/transfer">{t("trfChip")}</LinkChip>}
            {owner && features.suppliers && business && moduleOn(business, "suppliers") && (
              <>
                <LinkChip to="/stock/purchases/new">{t("recordPurchase")}</LinkChip>
                <LinkChip to="/stock/suppliers">{t("suppliers")}</LinkChip>
              </>
            )}
            {owner && features.expiry && business && moduleOn(business, "expiry") && anyExpiry && (
              <LinkChip to="/stock/expiry">{t("expiryTitle")}</LinkChip>
            )}
            {serials && <LinkChip to="/stock/serials">{t("serLookup")}</LinkChip>}
            {owner && production && <LinkChip to="/stock/production">{t("prodTitle")}</LinkChip>}
            {starterOn && (products?.length ?? 0) < STARTER_BELOW && <LinkChip to="/stock/starter">{t("starterButton")}</LinkChip>}
            {owner && <LinkChip to="/stock/import">{t("importButton")}</LinkChip>}
          </ChipRow>
        </>
      )}

      {rows === undefined ? (
        <ListSkeleton />
      ) : !hasProducts ? (
        <>
          {owner && (
            <div className="dashed-actions">
              {starterOn && (
                <ButtonLink to="/stock/starter" kind="secondary" className="dashed">
                  {t("starterButton")}
                </ButtonLink>
              )}
              <ButtonLink to="/stock/import" kind="secondary" className="dashed">
                {t("importButton")}
              </ButtonLink>
            </div>
          )}
          <EmptyState title={t("noProducts")} hint={t("noProductsHint")} />
        </>
      ) : rows.length === 0 ? (
        <EmptyState title={t("noResultsProducts")} />
      ) : (
        <>
          <RowList label={t("headStock")}>
            {windowed.visible.map((row) =>
              row.kind === "group" ? (
                <GroupRow key={`g:${row.group}`} row={row} levels={levels ?? new Map()} currency={business?.currency} />
              ) : (
                <ProductRow key={row.product.id} product={row.product} onHand={levels?.get(row.product.id) ?? 0} currency={business?.currency} />
              ),
            )}
          </RowList>
          <ShowMore windowed={windowed} />
        </>
      )}
      {mayAdd && <FloatingAction to="/stock/new" icon={Plus} label={t("addProduct")} />}
      <BarcodeScanner
        open={scanOpen}
        onOpenChange={setScanOpen}
        onDetected={(code) => {
          const hit = findByBarcode(products ?? [], code);
          if (hit) navigate(`/stock/${hit.product.id}`);
          else toast.error(t("barcodeNotFound", { code }));
        }}
      />
    </section>
  );
}
