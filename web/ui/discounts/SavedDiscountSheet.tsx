// Making or changing one saved discount: what it takes off, on what, and on which days.
import { useMemo, useState } from "react";
import { useProducts } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { parseAmount } from "../../lib/money";
import type { Product } from "../../lib/products";
import {
  checkSavedDiscount,
  deleteSavedDiscount,
  saveSavedDiscount,
  type SavedDiscount,
  type SavedDiscountError,
} from "../../lib/sale-screen";
import { Button, ChipRow, ChoiceGroup, Field, SearchBox, Sheet, SwitchRow, ToggleChip, toast } from "../kit";

interface Entry {
  id: string;
  name: string;
}

/** Products on their own, and each variant group once under its group id. */
export function discountEntries(products: readonly Product[]): Entry[] {
  const out: Entry[] = [];
  const groups = new Set<string>();
  for (const p of products) {
    if (p.variant?.group) {
      if (groups.has(p.variant.group)) continue;
      groups.add(p.variant.group);
      out.push({ id: p.variant.group, name: p.variant.base || p.name });
    } else {
      out.push({ id: p.id, name: p.name });
    }
  }
  return out;
}

/** The chosen ones first, then the rest; at most 30, or 60 matching a search. */
export function shownEntries(entries: readonly Entry[], chosen: readonly string[], query: string): Entry[] {
  const q = query.trim().toLowerCase();
  const picked = new Set(chosen);
  const matches = q ? entries.filter((e) => e.name.toLowerCase().includes(q)) : entries;
  const ordered = [...matches.filter((e) => picked.has(e.id)), ...matches.filter((e) => !picked.has(e.id))];
  return ordered.slice(0, q ? 60 : 30);
}

const ERROR_KEYS: Record<SavedDiscountError, string> = {
  name: "discNameRequired",
  value: "discValueRequired",
  products: "discProductsRequired",
  dates: "discDatesWrong",
};

export function SavedDiscountSheet(props: { discount: SavedDiscount; isNew: boolean; currency: string; onClose: () => void }) {
  const t = useT();
  const products = (useProducts() as Product[] | undefined) ?? [];
  const [d, setD] = useState<SavedDiscount>(props.discount);
  const [valueText, setValueText] = useState(props.discount.value ? String(props.discount.value) : "");
  const [query, setQuery] = useState("");
  const [errors, setErrors] = useState<Set<SavedDiscountError> | null>(null);
  const [busy, setBusy] = useState(false);

  const categories = useMemo(
    () => [...new Set(products.map((p) => String(p.category ?? "").trim()).filter(Boolean))].sort((a, b) => a.localeCompare(b)),
    [products],
  );
  const entries = useMemo(() => discountEntries(products), [products]);
  const shown = shownEntries(entries, d.product_ids ?? [], query);

  const current = (): SavedDiscount => {
    const v = parseAmount(valueText);
    return { ...d, value: Number.isFinite(v) ? v : 0 };
  };
  const change = (patch: Partial<SavedDiscount>) => {
    const next = { ...d, ...patch };
    setD(next);
    if (errors) setErrors(checkSavedDiscount({ ...current(), ...patch }));
  };
  const toggle = (list: readonly string[] | undefined, item: string, on: boolean) => (on ? [...(list ?? []), item] : (list ?? []).filter((x) => x !== item));
  const error = (key: SavedDiscountError) => (errors?.has(key) ? t(ERROR_KEYS[key]) : undefined);

  const save = async () => {
    const candidate = current();
    const found = checkSavedDiscount(candidate);
    setErrors(found);
    if (found.size) return;
    setBusy(true);
    try {
      await saveSavedDiscount(candidate);
      toast.success(t("discSaved"));
      props.onClose();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };
  const remove = async () => {
    setBusy(true);
    try {
      await deleteSavedDiscount(d.id);
      toast.success(t("discDeleted"));
      props.onClose();
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet open onOpenChange={(open) => !open && props.onClose()} title={t(props.isNew ? "discAddSaved" : "discEditSaved")}>
      <div className="discount-editor">
        <Field label={t("discName")} value={d.name} onChange={(name) => change({ name })} placeholder={t("discNameHint")} error={error("name")} maxLength={60} />
        <ChoiceGroup<"percent" | "amount">
          label={t("discLabel")}
          options={[
            { value: "percent", label: t("discPercent") },
            { value: "amount", label: t("discAmount") },
          ]}
          value={d.kind}
          onChange={(kind) => change({ kind })}
        />
        <Field
          label={d.kind === "percent" ? t("discPercentLabel") : `${t("discAmountLabel")} (${props.currency})`}
          value={valueText}
          onChange={(v) => {
            setValueText(v);
            if (errors) {
              const n = parseAmount(v);
              setErrors(checkSavedDiscount({ ...d, value: Number.isFinite(n) ? n : 0 }));
            }
          }}
          inputMode="decimal"
          error={error("value")}
        />
        <ChoiceGroup<"sale" | "items">
          label={t("discAppliesTo")}
          options={[
            { value: "sale", label: t("discWholeSale") },
            { value: "items", label: t("discChosenItems") },
          ]}
          value={d.applies_to}
          onChange={(applies_to) => change({ applies_to })}
        />
        {d.applies_to === "items" ? (
          <div className="discount-items">
            {d.kind === "amount" ? <p className="hint">{t("discAmountPerLine")}</p> : null}
            {categories.length ? (
              <>
                <span className="label">{t("discCategories")}</span>
                <ChipRow label={t("discCategories")}>
                  {categories.map((c) => (
                    <ToggleChip key={c} pressed={(d.categories ?? []).includes(c)} onChange={(on) => change({ categories: toggle(d.categories, c, on) })}>
                      {c}
                    </ToggleChip>
                  ))}
                </ChipRow>
              </>
            ) : null}
            <span className="label">{t("discProducts")}</span>
            <SearchBox placeholder={t("searchProducts")} value={query} onChange={setQuery} />
            <ul className="discount-products" aria-label={t("discProducts")}>
              {shown.map((e) => {
                const on = (d.product_ids ?? []).includes(e.id);
                return (
                  <li key={e.id}>
                    <label className="discount-product">
                      <input type="checkbox" checked={on} onChange={(ev) => change({ product_ids: toggle(d.product_ids, e.id, ev.target.checked) })} />
                      <span>{e.name}</span>
                    </label>
                  </li>
                );
              })}
            </ul>
            {error("products") ? (
              <p className="field-error" role="alert">
                {error("products")}
              </p>
            ) : null}
          </div>
        ) : null}
        <div className="discount-days">
          <Field label={t("discFirstDay")} type="date" value={d.starts ?? ""} onChange={(starts) => change({ starts })} optional />
          <Field label={t("discLastDay")} type="date" value={d.ends ?? ""} onChange={(ends) => change({ ends })} optional error={error("dates")} />
        </div>
        <SwitchRow label={t("discOnLabel")} hint={t("discOnHint")} checked={d.on} onChange={(on) => change({ on })} />
        <div className="sheet-actions">
          <Button onClick={() => void save()} disabled={busy}>
            {t("save")}
          </Button>
          {!props.isNew ? (
            <Button kind="danger" onClick={() => void remove()} disabled={busy}>
              {t("discDelete")}
            </Button>
          ) : null}
        </div>
      </div>
    </Sheet>
  );
}
