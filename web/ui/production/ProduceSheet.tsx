// Recording production: how many batches were made, with a preview of what it makes, what it
// uses and what each unit costs.
import { useMemo, useState } from "react";
import { Button, Field, Sheet, toast } from "../kit";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount, formatMoney, parseQuantity } from "../../lib/money";
import type { Product } from "../../lib/products";
import { NO_RECIPE, productionPlan, readRecipe, saveProductionRun } from "../../lib/production";
import { alertText } from "../stock/tones";

export interface ProduceSheetProps {
  product: Product | null;
  products: Product[];
  levels: ReadonlyMap<string, number> | undefined;
  currency?: string;
  onClose: () => void;
}

export function ProduceSheet(props: ProduceSheetProps) {
  const t = useT();
  return (
    <Sheet open={props.product !== null} onOpenChange={(o) => !o && props.onClose()} title={t("prodMake")} description={props.product?.name}>
      {props.product && <ProduceForm {...props} product={props.product} />}
    </Sheet>
  );
}

function ProduceForm({ product, products, levels, currency, onClose }: ProduceSheetProps & { product: Product }) {
  const t = useT();
  const language = useLanguage();
  const [batches, setBatches] = useState("1");
  const [note, setNote] = useState("");
  const [error, setError] = useState(false);
  const [busy, setBusy] = useState(false);
  const recipe = readRecipe(product);
  const n = parseQuantity(batches, language);
  const valid = n > 0;
  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const plan = recipe && valid ? productionPlan(recipe, n, byId, levels) : null;
  const unit = product.base_unit;

  const save = async () => {
    if (!valid) {
      setError(true);
      return;
    }
    setBusy(true);
    try {
      await saveProductionRun(product.id, n, note);
      toast(t("prodSaved"));
      onClose();
    } catch (e) {
      const message = e instanceof Error ? e.message : "";
      toast.error(message === NO_RECIPE ? t("prodNoRecipe") : message || t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="form produce-form"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <Field
        label={t("prodBatches")}
        value={batches}
        onChange={(v) => {
          setBatches(v);
          setError(false);
        }}
        inputMode="decimal"
        error={error ? t("prodBatchesRequired") : undefined}
        name="batches"
      />
      {plan && (
        <div className="produce-preview" aria-live="polite">
          <p className="produce-makes">{t("prodWillMake", { qty: formatAmount(plan.qtyMade), unit })}</p>
          <p className="produce-cost">{t("prodCostEach", { unit, amount: formatMoney(plan.unitCost, currency) })}</p>
          <h3 className="label">{t("prodUses")}</h3>
          <ul className="produce-uses">
            {plan.materials.map((m) => {
              const material = byId.get(m.product_id);
              const mUnit = material?.base_unit ?? "";
              return (
                <li key={m.product_id}>
                  <span>
                    {formatAmount(m.qty)} {mUnit} {m.name}
                  </span>
                  {m.short > 0 ? (
                    <span style={alertText}>{t("prodShort", { qty: formatAmount(m.short), unit: mUnit })}</span>
                  ) : m.onHand !== null ? (
                    <span className="hint">{t("prodHave", { qty: formatAmount(m.onHand), unit: mUnit })}</span>
                  ) : null}
                </li>
              );
            })}
          </ul>
          {plan.short && <p className="warning-note">{t("prodShortWarn")}</p>}
          {plan.materials.some((m) => m.cost <= 0) && <p className="warning-note">{t("prodNoCost")}</p>}
        </div>
      )}
      <Field label={t("notes")} optional value={note} onChange={setNote} name="note" />
      <Button type="submit" disabled={busy}>
        {t("save")}
      </Button>
    </form>
  );
}
