// The product page's sizes and colours: the other members of the group, and for the owner a
// sheet that adds one more.
import { useState } from "react";
import { Link } from "react-router";
import { Button, Field, Sheet, toast } from "../kit";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { parseQuantity, quantityText } from "../../lib/money";
import type { Product } from "../../lib/products";
import { addVariant } from "../../lib/variants";
import "./variants.css";

export function VariantPanel({ product, products, levels, owner }: { product: Product; products: Product[]; levels: ReadonlyMap<string, number> | undefined; owner: boolean }) {
  const t = useT();
  const [adding, setAdding] = useState(false);
  const group = product.variant!.group;
  const members = products.filter((p) => p.variant?.group === group && p.deleted_at == null);
  return (
    <section className="variant-panel" aria-labelledby="variant-panel-title">
      <h2 id="variant-panel-title">{t("moduleVariants")}</h2>
      <p className="hint">{t("varOf", { count: members.length, name: product.variant!.base })}</p>
      <ul className="variant-members">
        {members.map((m) => (
          <li key={m.id}>
            <Link to={`/stock/${m.id}`} className="variant-member" aria-current={m.id === product.id ? "page" : undefined}>
              <span>{m.variant?.label || m.name}</span>
              {m.track_stock && <span className="hint">{levels ? quantityText(m, levels.get(m.id) ?? 0) : "…"}</span>}
            </Link>
          </li>
        ))}
      </ul>
      {owner && (
        <>
          <Button kind="secondary" onClick={() => setAdding(true)}>
            {t("varAddAnother")}
          </Button>
          <AddVariantSheet product={product} open={adding} onOpenChange={setAdding} />
        </>
      )}
    </section>
  );
}

function AddVariantSheet({ product, open, onOpenChange }: { product: Product; open: boolean; onOpenChange: (open: boolean) => void }) {
  const t = useT();
  const language = useLanguage();
  const [label, setLabel] = useState("");
  const [stock, setStock] = useState("");
  const [error, setError] = useState(false);
  const [busy, setBusy] = useState(false);
  const save = async () => {
    if (!label.trim()) {
      setError(true);
      return;
    }
    setBusy(true);
    try {
      const n = parseQuantity(stock, language);
      await addVariant(product, label, product.track_stock && Number.isFinite(n) ? n : 0);
      toast(t("varAdded", { count: 1 }));
      setLabel("");
      setStock("");
      onOpenChange(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Sheet open={open} onOpenChange={onOpenChange} title={t("varAddAnother")} description={product.variant?.base}>
      <form
        className="form variant-add-form"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <Field
          label={t("varLabel")}
          hint={t("varLabelHint")}
          value={label}
          onChange={(v) => {
            setLabel(v);
            setError(false);
          }}
          error={error ? t("varLabelRequired") : undefined}
        />
        {product.track_stock && <Field label={t("openingStock", { unit: product.base_unit })} value={stock} onChange={setStock} inputMode="decimal" />}
        <Button type="submit" disabled={busy}>
          {t("save")}
        </Button>
      </form>
    </Sheet>
  );
}
