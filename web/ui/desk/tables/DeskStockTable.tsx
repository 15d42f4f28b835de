// The desk's product list: prices, stock on hand and its state in a sortable table. A barcode
// scanned anywhere on this page opens the product it belongs to.
import { useEffect, useMemo, useRef, useState } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useBusiness, useMayDo, useProducts, useRole, useStockLevels } from "../../../data/live";
import { useFeature } from "../../../data/remote-config";
import { moduleOn } from "../../../lib/industries";
import { useT } from "../../../lib/i18n/useT";
import { findByBarcode, formatAmount, formatMoney, quantityText } from "../../../lib/money";
import { hasStarterList } from "../../../lib/products/starter";
import type { Product } from "../../../lib/products/types";
import { clearField, listenForWedgeScans } from "../../../lib/scanning";
import { ButtonLink, EmptyState, StatusPill, toast } from "../../kit";
import { DataTable, type Column } from "./DataTable";
import { searchWithout } from "./open-row";
import { categoriesOf, filterStock, stockRows, stockWorth, type StockRow, type StockStatus } from "./rows";
import { Segmented, TablePageTop, TableSearch, TableSelect, TableToolbar } from "./toolbar";

const DASH = "–";

export function DeskStockTable({ openId }: { openId: string | null }) {
  const t = useT();
  const navigate = useNavigate();
  const { search } = useLocation();
  const [params] = useSearchParams();
  const business = useBusiness();
  const role = useRole();
  const owner = role === "owner";
  const mayAdd = useMayDo("products");
  const starterFeature = useFeature("starter_products");
  const products = useProducts() as Product[] | undefined;
  const levels = useStockLevels();
  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);
  const stockOn = business ? moduleOn(business, "stock") : true;
  const starterOn = owner && starterFeature && !!business && hasStarterList(business.preset);

  const low = params.get("low") === "true";
  const [query, setQuery] = useState("");
  const [category, setCategory] = useState("");
  const [status, setStatus] = useState<StockStatus>(low ? "low" : "all");
  // The low-stock link switches the table to Low each time it is followed.
  const [lowSeen, setLowSeen] = useState(low);
  if (low !== lowSeen) {
    setLowSeen(low);
    if (low) setStatus("low");
  }

  const all = useMemo(() => (products && levels ? stockRows(products, levels) : undefined), [products, levels]);
  const categories = useMemo(() => (products ? categoriesOf(products) : []), [products]);
  const withBarcodes = useMemo(() => !!products?.some((p) => String(p.barcode ?? "").trim() || p.units?.some((u) => String(u.barcode ?? "").trim())), [products]);
  const rows = useMemo(
    () => (all ? filterStock(all, { query, category: categories.includes(category) ? category : "", status: stockOn ? status : "all" }) : undefined),
    [all, query, category, categories, status, stockOn],
  );

  // A scan opens its product, even when the scanner typed it into the search box.
  const latest = useRef({ products, search });
  latest.current = { products, search };
  useEffect(
    () =>
      listenForWedgeScans((scan) => {
        if (scan.typedInto) {
          clearField(scan.typedInto);
          setQuery("");
        }
        const found = findByBarcode(latest.current.products ?? [], scan.code);
        if (found) navigate(`/stock/${found.product.id}${searchWithout(latest.current.search)}`);
        else toast.error(t("barcodeNotFound", { code: scan.code }));
        return true;
      }),
    [navigate, t],
  );

  const columns = useMemo<Column<StockRow>[]>(() => {
    const list: Column<StockRow>[] = [
      { id: "product", header: t("dkColProduct"), name: true, sort: (r) => r.product.name, cell: (r) => <strong>{r.product.name}</strong> },
    ];
    // A column no product fills takes no room from the names.
    if (categories.length > 0)
      list.push({
        id: "category",
        header: t("dkColCategory"),
        width: "10rem",
        roomy: true,
        wrap: true,
        sort: (r) => String(r.product.category ?? "").trim() || null,
        cell: (r) => r.product.category,
      });
    if (withBarcodes) list.push({ id: "barcode", header: t("dkColBarcode"), width: "10rem", roomy: true, cell: (r) => r.product.barcode });
    list.push({
      id: "sell",
      header: t("sellPrice"),
      width: "9rem",
      align: "right",
      sort: (r) => Number(r.product.sell_price) || 0,
      cell: (r) => `${money(r.product.sell_price)} / ${r.product.base_unit}`,
    });
    if (owner) {
      list.push({
        id: "cost",
        header: t("costPrice"),
        width: "8rem",
        align: "right",
        roomy: true,
        sort: (r) => Number(r.product.cost_price) || 0,
        cell: (r) => (Number(r.product.cost_price) > 0 ? money(r.product.cost_price) : DASH),
      });
    }
    if (stockOn) {
      list.push(
        {
          id: "onHand",
          header: t("invOnHand"),
          width: "9rem",
          align: "right",
          // Products whose stock is not counted have no figure and go last.
          sort: (r) => (r.product.track_stock ? r.onHand : null),
          cell: (r) =>
            r.product.track_stock ? (
              <span
                className={r.onHand <= 0 ? "dt-bad" : undefined}
                title={(r.product.units?.length ?? 0) > 0 && r.onHand > 0 ? quantityText(r.product, r.onHand) : undefined}
              >
                {formatAmount(r.onHand)} {r.product.base_unit}
              </span>
            ) : (
              DASH
            ),
        },
        {
          id: "status",
          header: t("dkColStatus"),
          width: "7.5rem",
          cell: (r) =>
            !r.product.track_stock ? null : r.onHand <= 0 ? (
              <StatusPill tone="bad">{t("dkOut")}</StatusPill>
            ) : r.low ? (
              <StatusPill tone="warn">{t("low")}</StatusPill>
            ) : (
              <StatusPill tone="good">{t("dkInStock")}</StatusPill>
            ),
        },
      );
    }
    return list;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [t, currency, owner, stockOn, categories.length, withBarcodes]);

  const none = all !== undefined && all.length === 0;
  const worth = owner && stockOn && rows ? stockWorth(rows) : 0;

  return (
    <section className="dt-page" data-table="stock">
      <TablePageTop title={t("navStock")}>
        {owner ? (
          <ButtonLink to="/stock/import" kind="secondary">
            {t("importButton")}
          </ButtonLink>
        ) : null}
        {stockOn ? (
          <ButtonLink to="/stock/inventory" kind="secondary">
            {t("invButton")}
          </ButtonLink>
        ) : null}
        {mayAdd ? <ButtonLink to="/stock/new">{t("addProduct")}</ButtonLink> : null}
      </TablePageTop>
      <TableToolbar>
        <TableSearch placeholder={t("dkSearchProducts")} value={query} onChange={setQuery} scanBox />
        {categories.length > 0 ? (
          <TableSelect
            label={t("dkColCategory")}
            options={[{ value: "", label: t("dkAllCategories") }, ...categories.map((c) => ({ value: c, label: c }))]}
            value={categories.includes(category) ? category : ""}
            onChange={setCategory}
          />
        ) : null}
        {stockOn ? (
          <Segmented
            label={t("dkColStatus")}
            options={[
              { value: "all", label: t("filterAll") },
              { value: "low", label: t("low") },
              { value: "out", label: t("dkOut") },
            ]}
            value={status}
            onChange={setStatus}
          />
        ) : null}
      </TableToolbar>
      <DataTable
        label={t("navStock")}
        columns={columns}
        rows={rows}
        rowKey={(r) => r.product.id}
        openId={openId}
        onOpen={(r) => navigate(`/stock/${r.product.id}${searchWithout(search)}`)}
        initialSort={{ id: "product", dir: "asc" }}
        resetKey={`${query.trim().toLowerCase()}|${category}|${status}`}
        empty={
          none ? (
            <EmptyState title={t("noProducts")} hint={t("noProductsHint")}>
              {owner ? (
                <div className="dt-empty-actions">
                  {starterOn ? (
                    <ButtonLink to="/stock/starter" kind="secondary">
                      {t("starterButton")}
                    </ButtonLink>
                  ) : null}
                  <ButtonLink to="/stock/import" kind="secondary">
                    {t("importButton")}
                  </ButtonLink>
                </div>
              ) : null}
            </EmptyState>
          ) : (
            <p className="dt-no-match">{t("noResultsProducts")}</p>
          )
        }
        footer={
          rows ? (
            <>
              <span>{t("dkRowsShown", { count: rows.length })}</span>
              {worth > 0 ? (
                <span>
                  {t("invValueCost")}: {money(worth)}
                </span>
              ) : null}
            </>
          ) : null
        }
      />
    </section>
  );
}
