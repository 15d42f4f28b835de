// The recipe editor: how much one batch makes, what it uses, what else it costs. Materials are
// chosen from the shop's products in the same sheet.
import { useMemo, useState } from "react";
import { Plus, Trash2 } from "lucide-react";
import { Button, Field, SearchBox, Sheet, toast } from "../kit";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount, formatMoney, parseAmount, parseQuantity } from "../../lib/money";
import type { Product } from "../../lib/products";
import { searchProducts } from "../../lib/products/search";
import { readRecipe, saveRecipe } from "../../lib/production";

interface Row {
  product_id: string;
  name: string;
  unit: string;
  qty: string;
}

const text = (n: number) => (n > 0 ? formatAmount(n).replace(/,/g, "") : "");

export function RecipeEditor({ product, products, currency, open, onOpenChange }: { product: Product; products: Product[]; currency?: string; open: boolean; onOpenChange: (open: boolean) => void }) {
  const t = useT();
  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={t("prodRecipe")} description={product.name}>
      {open && <RecipeForm product={product} products={products} currency={currency} onDone={() => onOpenChange(false)} />}
    </Sheet>
  );
}

function RecipeForm({ product, products, currency, onDone }: { product: Product; products: Product[]; currency?: string; onDone: () => void }) {
  const t = useT();
  const language = useLanguage();
  const existing = readRecipe(product);
  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const [yieldText, setYieldText] = useState(existing ? text(existing.yield) : "");
  const [other, setOther] = useState(existing ? text(existing.other_cost) : "");
  const [rows, setRows] = useState<Row[]>(() =>
    (existing?.materials ?? []).map((m) => ({ product_id: m.product_id, name: byId.get(m.product_id)?.name ?? m.name, unit: byId.get(m.product_id)?.base_unit ?? "", qty: text(m.qty) })),
  );
  const [picking, setPicking] = useState(false);
  const [query, setQuery] = useState("");
  const [errors, setErrors] = useState<{ yield?: boolean; materials?: boolean }>({});
  const [busy, setBusy] = useState(false);

  const candidates = useMemo(
    () => searchProducts(products, query).filter((p) => p.id !== product.id && !rows.some((r) => r.product_id === p.id)).slice(0, 40),
    [products, query, product.id, rows],
  );

  const write = async (recipe: Parameters<typeof saveRecipe>[1]) => {
    setBusy(true);
    try {
      await saveRecipe(product.id, recipe);
      toast(t("saved"));
      onDone();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };

  const save = () => {
    const yieldQty = parseQuantity(yieldText, language);
    const materials = rows
      .map((r) => ({ product_id: r.product_id, name: r.name, qty: parseQuantity(r.qty, language) }))
      .filter((m) => m.qty > 0);
    const next = { yield: !(yieldQty > 0), materials: materials.length === 0 };
    setErrors(next);
    if (next.yield || next.materials) return;
    const otherCost = parseAmount(other);
    void write({ yield: yieldQty, other_cost: otherCost > 0 ? otherCost : 0, materials });
  };

  if (picking)
    return (
      <div className="recipe-picker">
        <SearchBox placeholder={t("searchProducts")} value={query} onChange={setQuery} autoFocus />
        <ul className="sale-pick-list">
          {candidates.map((p) => (
            <li key={p.id}>
              <button
                type="button"
                className="sale-pick-row"
                onClick={() => {
                  setRows((r) => [...r, { product_id: p.id, name: p.name, unit: p.base_unit, qty: "" }]);
                  setErrors((e) => ({ ...e, materials: false }));
                  setPicking(false);
                  setQuery("");
                }}
              >
                <span className="sale-pick-name">{p.name}</span>
                <span className="sale-pick-price">{p.cost_price > 0 ? `${formatMoney(p.cost_price, currency)} / ${p.base_unit}` : "–"}</span>
              </button>
            </li>
          ))}
        </ul>
        <Button kind="secondary" onClick={() => setPicking(false)}>
          {t("back")}
        </Button>
      </div>
    );

  return (
    <form
      className="form recipe-form"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        save();
      }}
    >
      <Field
        label={t("prodYield", { unit: product.base_unit })}
        value={yieldText}
        onChange={(v) => {
          setYieldText(v);
          setErrors((e) => ({ ...e, yield: false }));
        }}
        inputMode="decimal"
        error={errors.yield ? t("prodYieldRequired") : undefined}
        name="yield"
      />
      <fieldset className="form-section recipe-materials">
        <legend>{t("prodMaterials")}</legend>
        {rows.map((row, i) => (
          <div className="recipe-material" key={row.product_id}>
            <Field
              label={`${row.name} (${row.unit})`}
              value={row.qty}
              onChange={(qty) => setRows((r) => r.map((x, j) => (j === i ? { ...x, qty } : x)))}
              inputMode="decimal"
            />
            <Button kind="danger" aria-label={t("prodRemoveMaterial", { name: row.name })} onClick={() => setRows((r) => r.filter((_, j) => j !== i))}>
              <Trash2 aria-hidden="true" />
            </Button>
          </div>
        ))}
        {errors.materials && (
          <p className="field-error" role="alert">
            {t("prodNeedMaterial")}
          </p>
        )}
        <Button kind="secondary" onClick={() => setPicking(true)}>
          <Plus aria-hidden="true" /> {t("prodAddMaterial")}
        </Button>
      </fieldset>
      <Field label={t("prodOtherCost")} optional hint={t("prodOtherCostHint")} value={other} onChange={setOther} inputMode="decimal" name="other_cost" />
      <Button type="submit" disabled={busy}>
        {t("save")}
      </Button>
      {existing && (
        <Button kind="danger" disabled={busy} onClick={() => void write(null)}>
          {t("prodRemoveRecipe")}
        </Button>
      )}
    </form>
  );
}
