// The product form's variant mode: sizes and colours typed as lists, one product per label,
// each with its own opening stock when stock is counted.
import { SwitchRow, Field } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { parseQuantity } from "../../lib/money";
import { ownValue } from "../../lib/own";
import { splitList, variantLabels, type VariantEntry } from "../../lib/variants";

export interface VariantDraft {
  on: boolean;
  sizes: string;
  colours: string;
  /** Label → typed opening stock. */
  stock: Record<string, string>;
}

export const noVariants = (): VariantDraft => ({ on: false, sizes: "", colours: "", stock: {} });

export function draftLabels(draft: VariantDraft): string[] {
  return variantLabels(splitList(draft.sizes), splitList(draft.colours));
}

/** One entry per label, its typed stock read in the interface's `language` (0 when empty or not a number). */
export function draftEntries(draft: VariantDraft, countsStock: boolean, language: string | null | undefined): VariantEntry[] {
  return draftLabels(draft).map((label) => {
    const n = countsStock ? parseQuantity(ownValue(draft.stock, label) ?? "", language) : 0;
    return { label, stock: Number.isFinite(n) ? n : 0 };
  });
}

export function VariantFields({ draft, onChange, unit, countsStock, error }: { draft: VariantDraft; onChange: (d: VariantDraft) => void; unit: string; countsStock: boolean; error?: string }) {
  const t = useT();
  const labels = draftLabels(draft);
  const set = (patch: Partial<VariantDraft>) => onChange({ ...draft, ...patch });
  return (
    <>
      <SwitchRow label={t("varToggle")} checked={draft.on} onChange={(on) => set({ on })} />
      {draft.on && (
        <fieldset className="form-section variant-section">
          <legend>{t("moduleVariants")}</legend>
          <Field label={t("varSizes")} hint={t("varSizesHint")} value={draft.sizes} onChange={(sizes) => set({ sizes })} name="variant-sizes" />
          <Field label={t("varColours")} hint={t("varColoursHint")} value={draft.colours} onChange={(colours) => set({ colours })} name="variant-colours" />
          <p className="hint variant-count" aria-live="polite">
            {t("varCount", { count: labels.length })}
          </p>
          {error && (
            <p className="field-error" role="alert">
              {error}
            </p>
          )}
          {countsStock &&
            labels.map((label) => (
              <Field
                key={label}
                label={t("varStockOf", { label, unit })}
                value={ownValue(draft.stock, label) ?? ""}
                onChange={(v) => set({ stock: { ...draft.stock, [label]: v } })}
                inputMode="decimal"
              />
            ))}
        </fieldset>
      )}
    </>
  );
}
