// The count sheet of one product: a field per larger unit and one for loose base units.
import { useEffect, useState } from "react";
import { useRole } from "../../data/live";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { formatAmount } from "../../lib/money";
import type { Product } from "../../lib/products";
import { countTotal, recordCount, removeMyCounts, type LatestCount } from "../../lib/stocktake";
import { Button, Field, Sheet, toast } from "../kit";

export function CountEntry({ stocktakeId, product, count, me, onClose }: { stocktakeId: string; product: Product | null; count?: LatestCount; me: string; onClose: () => void }) {
  const t = useT();
  const language = useLanguage();
  const owner = useRole() === "owner";
  const [texts, setTexts] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const units = (product?.units ?? []).filter((u) => u.factor > 1);
  const base = product?.base_unit ?? "";
  useEffect(() => {
    setTexts([]);
    setError(null);
  }, [product?.id]);

  const fields = [...units.map((u) => ({ label: t("stkUnitOf", { unit: u.name, factor: formatAmount(u.factor), base }), factor: u.factor })), { label: units.length ? t("stkLoose", { unit: base }) : base, factor: 1 }];
  const read = countTotal(fields.map((f, i) => ({ text: texts[i] ?? "", factor: f.factor })), language);
  const typed = texts.some((s) => (s ?? "").trim() !== "");
  const set = (i: number, v: string) => {
    setError(null);
    setTexts((old) => Object.assign([...old], { [i]: v }));
  };

  const save = async () => {
    if (!product) return;
    if ("error" in read) {
      setError(t("stkBadCount"));
      return;
    }
    setBusy(true);
    try {
      await recordCount(stocktakeId, product.id, read.total);
      toast(t("stkCountSaved", { qty: formatAmount(read.total), unit: base }));
      onClose();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };
  const removeMine = async () => {
    if (!product) return;
    try {
      await removeMyCounts(stocktakeId, product.id);
      onClose();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    }
  };
  const mine = count?.people.some((p) => p.person === me);

  return (
    <Sheet open={product !== null} onOpenChange={(o) => !o && onClose()} title={product?.name ?? ""} description={t("stkCountHint")}>
      <form className="form stocktake-count-form" noValidate onSubmit={(e) => { e.preventDefault(); void save(); }}>
        {count && (
          <ul className="stocktake-people">
            {count.people.map((p) => (
              <li key={p.person}>
                {p.person || "?"}: {formatAmount(p.qty)} {base}
              </li>
            ))}
          </ul>
        )}
        {fields.map((f, i) => (
          <Field
            key={i}
            label={f.label}
            value={texts[i] ?? ""}
            onChange={(v) => set(i, v)}
            placeholder="0"
            inputMode="decimal"
            autoFocus={i === fields.length - 1}
            name={i === fields.length - 1 ? "base" : `unit-${i}`}
          />
        ))}
        {error && <p className="form-error" role="alert">{error}</p>}
        {units.length > 0 && typed && "total" in read && <p className="hint">{t("stkTotal", { qty: formatAmount(read.total), unit: base })}</p>}
        <Button type="submit" disabled={busy || !typed}>{t("stkSaveCount")}</Button>
        {owner && mine && (
          <Button kind="secondary" onClick={() => void removeMine()}>{t("stkClearMine")}</Button>
        )}
      </form>
    </Sheet>
  );
}
