// The owner's start sheet: a name and what to count, with the number of products it covers.
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useBusiness, useProducts, usePurchases, useSuppliers } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { moduleOn } from "../../lib/industries";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import type { Product } from "../../lib/products";
import type { Purchase, Supplier } from "../../lib/purchasing";
import { formatDay } from "../../lib/region/dates";
import { createStocktake, stocktakeCategories, stocktakeProducts, type StocktakeScope } from "../../lib/stocktake";
import { Button, ChoiceGroup, Field, Sheet, toast } from "../kit";

type Kind = StocktakeScope["kind"];

export function StartSheet({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const t = useT();
  const language = useLanguage();
  const navigate = useNavigate();
  const products = (useProducts() ?? []) as Product[];
  const purchases = (usePurchases() ?? []) as Purchase[];
  const suppliers = (useSuppliers() ?? []) as Supplier[];
  const business = useBusiness();
  const suppliersFeature = useFeature("suppliers");
  const suppliersOn = suppliersFeature && !!business && moduleOn(business, "suppliers") && suppliers.length > 0;
  const categories = useMemo(() => stocktakeCategories(products), [products]);
  const [name, setName] = useState("");
  const [kind, setKind] = useState<Kind>("all");
  const [category, setCategory] = useState("");
  const [supplier, setSupplier] = useState("");
  const [busy, setBusy] = useState(false);
  const defaultName = t("stkDefaultName", { date: formatDay(Date.now(), language) });

  const scope: StocktakeScope =
    kind === "category" ? { kind, value: category || categories[0] || "" } : kind === "supplier" ? { kind, value: supplier || suppliers[0]?.id || "" } : { kind: "all" };
  const count = useMemo(() => stocktakeProducts(products, purchases, scope).length, [products, purchases, scope.kind, "value" in scope ? scope.value : ""]); // eslint-disable-line react-hooks/exhaustive-deps

  const options: { value: Kind; label: string }[] = [{ value: "all", label: t("stkScopeAll") }];
  if (categories.length) options.push({ value: "category", label: t("stkWhatCategory") });
  if (suppliersOn) options.push({ value: "supplier", label: t("stkWhatSupplier") });

  const start = async () => {
    setBusy(true);
    try {
      const id = await createStocktake(name.trim() || defaultName, scope);
      onOpenChange(false);
      navigate(`/stock/stocktake/${id}`);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={t("stkStart")}>
      <form className="form" noValidate onSubmit={(e) => { e.preventDefault(); void start(); }}>
        <Field label={t("stkName")} optional value={name} onChange={setName} placeholder={defaultName} name="name" />
        <ChoiceGroup label={t("stkWhat")} value={kind} onChange={setKind} options={options} />
        {kind === "category" && (
          <label className="field">
            <span className="label">{t("stkCategory")}</span>
            <select value={scope.kind === "category" ? scope.value : ""} onChange={(e) => setCategory(e.target.value)}>
              {categories.map((c) => <option key={c} value={c}>{c}</option>)}
            </select>
          </label>
        )}
        {kind === "supplier" && (
          <label className="field">
            <span className="label">{t("stkSupplier")}</span>
            <select value={scope.kind === "supplier" ? scope.value : ""} onChange={(e) => setSupplier(e.target.value)}>
              {suppliers.map((s) => <option key={s.id} value={s.id}>{s.name}</option>)}
            </select>
            <span className="hint">{t("stkSupplierHint")}</span>
          </label>
        )}
        <p className="hint" role="status">{count > 0 ? t("stkWillCount", { count }) : t("stkNothingToCount")}</p>
        <Button type="submit" disabled={busy || count === 0}>{t("stkStartCounting")}</Button>
      </form>
    </Sheet>
  );
}
