// Commission rules for products that pay differently from each person's percent.
import { useState } from "react";
import { Trash2 } from "lucide-react";
import { useBusiness, useProducts, useStockLevels } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { ownValue } from "../../lib/own";
import type { CartProduct } from "../../lib/sale-screen";
import type { CommissionRule, CommissionRules } from "../../lib/staff/pay";
import { setProductCommission } from "../../lib/staff/records";
import { Button, ChoiceGroup, Field, Sheet, toast } from "../kit";
import { ProductPicker } from "../sale/sheets";

export function ProductRules({ rules }: { rules: CommissionRules }) {
  const t = useT();
  const business = useBusiness();
  const products = useProducts() as CartProduct[] | undefined;
  const stock = useStockLevels();
  const [picking, setPicking] = useState(false);
  const [editing, setEditing] = useState<{ product: CartProduct; kind: CommissionRule["kind"]; value: string } | null>(null);
  const currency = business?.currency ?? "";
  const money = (x: number) => formatMoney(x, currency || undefined);
  const byId = new Map((products ?? []).map((p) => [p.id, p]));
  // While products load every rule shows; then only those of live products.
  const shown = Object.entries(rules).filter(([id]) => !products || byId.has(id));

  const run = async (fn: () => Promise<void>) => {
    try {
      await fn();
      toast.success(t("saved"));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    }
  };
  const open = (product: CartProduct) => {
    const rule = ownValue(rules, product.id);
    setEditing({ product, kind: rule?.kind ?? "fixed", value: rule ? String(rule.value) : "" });
  };

  return (
    <section className="staff-section" aria-label={t("staffProductRules")}>
      <h2 className="label staff-heading">{t("staffProductRules")}</h2>
      <p className="hint">{t("staffProductRulesHint")}</p>
      {shown.length ? (
        <div className="row-list" role="list">
          {shown.map(([id, rule]) => {
            const product = byId.get(id);
            return (
              <div role="listitem" key={id} className="row-link staff-rule">
                <button type="button" className="row-text staff-rule-open" onClick={() => product && open(product)}>
                  <span className="row-title">{product?.name ?? id}</span>
                  <span className="row-subtitle">{rule.kind === "fixed" ? t("staffFixedEach", { amount: money(rule.value) }) : t("staffRate", { percent: rule.value })}</span>
                </button>
                <button type="button" className="btn btn-secondary btn-small staff-remove" aria-label={t("remove")} title={t("remove")} onClick={() => void run(() => setProductCommission(id, null))}>
                  <Trash2 aria-hidden="true" />
                </button>
              </div>
            );
          })}
        </div>
      ) : null}
      <Button kind="secondary" onClick={() => setPicking(true)}>
        {t("staffAddRule")}
      </Button>
      <ProductPicker
        open={picking}
        onOpenChange={setPicking}
        products={products ?? []}
        stock={stock}
        level=""
        currency={currency}
        onPick={(p) => {
          setPicking(false);
          open(p);
        }}
      />
      {editing ? (
        <Sheet open onOpenChange={(o) => !o && setEditing(null)} title={editing.product.name}>
          <ChoiceGroup<CommissionRule["kind"]>
            label={t("staffRuleKind")}
            options={[
              { value: "percent", label: t("staffRulePercent") },
              { value: "fixed", label: t("staffRuleFixed") },
            ]}
            value={editing.kind}
            onChange={(kind) => setEditing({ ...editing, kind })}
          />
          <Field
            label={editing.kind === "percent" ? t("staffCommission") : t("staffRuleAmount", { currency })}
            inputMode="decimal"
            value={editing.value}
            onChange={(value) => setEditing({ ...editing, value })}
          />
          <div className="sheet-actions">
            <Button
              onClick={() =>
                void run(async () => {
                  await setProductCommission(editing.product.id, { kind: editing.kind, value: Number(editing.value.replace(",", ".")) || 0 });
                  setEditing(null);
                })
              }
            >
              {t("save")}
            </Button>
            <Button kind="secondary" onClick={() => setEditing(null)}>
              {t("cancel")}
            </Button>
          </div>
        </Sheet>
      ) : null}
    </section>
  );
}
