// Stock on hand: every counted product with its amount and, for the owner, what it is worth.
import { useMemo, useState } from "react";
import { Link } from "react-router";
import { useBusiness, useProducts, useRole, useStockLevels } from "../data/live";
import { useT } from "../lib/i18n/useT";
import { formatDate } from "../lib/i18n/format";
import { useLanguage } from "../lib/i18n/store";
import { formatAmount, formatMoney, quantityText } from "../lib/money";
import { searchProducts, type Product } from "../lib/products";
import { inventoryRows, inventorySummary, sortInventory, type InventorySort } from "../lib/stock";
import { Button, ChoiceGroup, EmptyState, PageSkeleton, SearchBox, StatTile, useWideScreen } from "../ui/kit";
import { PageHeader } from "../ui/page-header";
import { alertText, warnText } from "../ui/stock/tones";
import "../ui/stock/stock.css";

export default function InventoryPage() {
  const t = useT();
  const language = useLanguage();
  const products = useProducts() as Product[] | undefined;
  const levels = useStockLevels();
  const business = useBusiness();
  const owner = useRole() === "owner";
  const wide = useWideScreen();
  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<InventorySort>("name");

  const all = useMemo(() => (products && levels ? inventoryRows(products, levels) : undefined), [products, levels]);
  const shown = useMemo(() => {
    if (!all) return [];
    const found = new Set(searchProducts(all.map((r) => r.product), search, { category: true }));
    return sortInventory(
      all.filter((r) => found.has(r.product)),
      sort === "value" && !owner ? "name" : sort,
    );
  }, [all, search, sort, owner]);

  if (!all) return <PageSkeleton />;
  const summary = inventorySummary(all);
  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);

  return (
    <section className="page inventory-page">
      <PageHeader title={t("invTitle")} back="/stock" />
      <style>{"@media screen { .inv-print-head { display: none; } }"}</style>
      <p className="inv-print-head">
        {business?.name} · {t("invTitle")} · {formatDate(Date.now(), language)}
      </p>
      {all.length === 0 ? (
        <EmptyState title={t("invNone")} hint={t("invNoneHint")} />
      ) : (
        <>
          <div className="tiles">
            <StatTile label={t("invProducts")} value={summary.count} />
            <StatTile label={t("invLowOut")} value={`${summary.low} / ${summary.out}`} tone={summary.tone} />
            {owner && <StatTile label={t("invCostValue")} value={money(summary.costTotal)} />}
            {owner && <StatTile label={t("invSellValue")} value={money(summary.sellTotal)} />}
          </div>
          {owner && summary.missingCost > 0 && <p className="warning-note">{t("invMissingCost", { count: summary.missingCost })}</p>}
          <div className="no-print">
            <SearchBox placeholder={t("searchProducts")} value={search} onChange={setSearch} />
            <ChoiceGroup
              label={t("invSort")}
              value={sort}
              onChange={setSort}
              options={[
                { value: "name", label: t("invSortName") },
                { value: "lowest", label: t("invSortLowest") },
                ...(owner ? [{ value: "value" as const, label: t("invSortValue") }] : []),
              ]}
            />
          </div>
          <table className="inventory-table">
            <thead>
              <tr>
                <th>{t("invProduct")}</th>
                {wide && <th>{t("sellPrice")}</th>}
                {wide && owner && <th>{t("costPrice")}</th>}
                <th>{t("invOnHand")}</th>
                {owner && <th>{t("invCostValue")}</th>}
                {wide && owner && <th>{t("invSellValue")}</th>}
              </tr>
            </thead>
            <tbody>
              {shown.map((r) => (
                <tr key={r.product.id}>
                  <td>
                    <Link to={`/stock/${r.product.id}`}>{r.product.name}</Link>
                    {(r.product.units?.length ?? 0) > 0 && r.stock > 0 && <span className="hint"> {quantityText(r.product, r.stock)}</span>}
                  </td>
                  {wide && <td>{money(r.product.sell_price)}</td>}
                  {wide && owner && <td>{r.product.cost_price > 0 ? money(r.product.cost_price) : "–"}</td>}
                  <td style={r.stock <= 0 ? alertText : r.low ? warnText : undefined} data-on-hand={r.stock}>
                    {formatAmount(r.stock)} {r.product.base_unit}
                  </td>
                  {owner && <td>{money(r.costValue)}</td>}
                  {wide && owner && <td>{money(r.sellValue)}</td>}
                </tr>
              ))}
            </tbody>
          </table>
          <Button kind="secondary" className="no-print" onClick={() => window.print()}>
            {t("invPrint")}
          </Button>
        </>
      )}
    </section>
  );
}
