// The product form: new products on /stock/new, existing ones in the product page's sheet.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { Plus, Trash2 } from "lucide-react";
import { Button, ConfirmSheet, Field, SwitchRow, toast } from "../kit";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import {
  baseUnitName,
  checkProductForm,
  deleteProduct,
  emptyUnitRow,
  initialFormValues,
  saveProduct,
  type FormErrors,
  type Product,
  type ProductFormValues,
  type UnitRow,
} from "../../lib/products";
import { listenForWedgeScans } from "../../lib/scanning";
import { BarcodeScanner, ScanButton } from "../scanning";
import { useProductRules } from "./shop-rules";
import { createVariants } from "../../lib/variants";
import { draftEntries, noVariants, VariantFields, type VariantDraft } from "../variants/VariantFields";
import "./products.css";

export interface ProductFormProps {
  product?: Product | null;
  onSaved: (id: string) => void;
  onDeleted?: () => void;
}

const TAX_CODES = ["A", "B", "C", "D", "E"] as const;

// A scan typed into a scan box ends with Enter, which must not send the form.
function keepScanEnter(e: KeyboardEvent<HTMLInputElement>) {
  if (e.key === "Enter") e.preventDefault();
}

export function ProductForm({ product, onSaved, onDeleted }: ProductFormProps) {
  const t = useT();
  const language = useLanguage();
  const rules = useProductRules();
  const existing = Boolean(product);
  const [values, setValues] = useState<ProductFormValues>(() =>
    initialFormValues(product, {
      unit: rules.kind.unit[rules.language] ?? rules.kind.unit.en,
      trackStock: rules.stockModule && rules.kind.count_new_items,
      trackExpiry: rules.expiryOnNewItems,
    }),
  );
  const [errors, setErrors] = useState<FormErrors>({});
  const [busy, setBusy] = useState(false);
  const [confirming, setConfirming] = useState(false);
  // The barcode field the camera fills: the base one or a unit's (by its place).
  const [scanInto, setScanInto] = useState<"base" | number | null>(null);
  const [variants, setVariants] = useState<VariantDraft>(noVariants);
  const [variantError, setVariantError] = useState(false);
  const variantMode = !existing && rules.variantsTool && variants.on;

  const set = <K extends keyof ProductFormValues>(key: K, value: ProductFormValues[K]) => setValues((v) => ({ ...v, [key]: value }));
  const setUnit = (i: number, patch: Partial<UnitRow>) => setValues((v) => ({ ...v, units: v.units.map((u, j) => (j === i ? { ...u, ...patch } : u)) }));
  const setLevelPrice = (level: string, unit: string, text: string) =>
    setValues((v) => ({ ...v, levelPrices: { ...v.levelPrices, [level]: { ...(v.levelPrices[level] ?? {}), [unit]: text } } }));

  const unit = baseUnitName(values.baseUnit);
  const showBarcode = !variantMode && (rules.barcodeModule || values.barcode.trim() !== "");
  const showUnits = rules.kind.wording === "goods" || values.trackStock || values.units.length > 0;
  const formRef = useRef<HTMLFormElement>(null);
  const barcodeShown = useRef(showBarcode);
  barcodeShown.current = showBarcode;
  useEffect(
    () =>
      listenForWedgeScans((scan) => {
        // A scan typed into one of this form's scan boxes stays there; the listener keeps its
        // Enter from sending the form.
        if (scan.typedInto) return formRef.current?.contains(scan.typedInto) ?? false;
        if (!barcodeShown.current) return false;
        setValues((v) => ({ ...v, barcode: scan.code }));
        return true;
      }),
    [],
  );
  const levelUnits = useMemo(() => [unit, ...values.units.map((u) => u.name.trim()).filter(Boolean)], [unit, values.units]);

  const save = async () => {
    const result = checkProductForm(values, {
      existing,
      stockModule: rules.stockModule,
      levelsShown: rules.levelsShown,
      levels: rules.levels,
      taxShown: rules.taxShown,
      serialsTool: rules.serialsTool,
      language,
    });
    setErrors(result.errors);
    const entries = variantMode ? draftEntries(variants, Boolean(result.fields?.track_stock ?? values.trackStock), language) : [];
    setVariantError(variantMode && entries.length === 0);
    if (!result.fields || (variantMode && entries.length === 0)) return;
    setBusy(true);
    try {
      if (variantMode) {
        const ids = await createVariants(result.fields, entries);
        toast(t("varAdded", { count: ids.length }));
        onSaved(ids[0]);
        return;
      }
      const id = await saveProduct(result.fields, product?.id ?? null, result.opening, result.openingExpiry);
      toast(t("saved"));
      onSaved(id);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    if (!product) return;
    await deleteProduct(product.id);
    toast(t("deleted"));
    onDeleted?.();
  };

  return (
    <form
      ref={formRef}
      className="form product-form" style={{ display: "grid", gap: "0.75rem" }}
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <Field label={t("productName")} value={values.name} onChange={(v) => set("name", v)} error={errors.name ? t(errors.name) : undefined} name="name" />
      <div className="field-pair">
        <Field
          label={t("sellPrice")}
          value={values.price}
          onChange={(v) => set("price", v)}
          inputMode="decimal"
          error={errors.price ? t(errors.price) : undefined}
          name="price"
        />
        <Field label={t("soldBy")} value={values.baseUnit} onChange={(v) => set("baseUnit", v)} hint={t("soldByHint")} name="base_unit" />
      </div>
      <Field label={t("costPrice")} optional value={values.cost} onChange={(v) => set("cost", v)} inputMode="decimal" name="cost" />
      {showBarcode && (
        <div className="scan-field">
          <Field label={t("barcode")} value={values.barcode} onChange={(v) => set("barcode", v)} inputMode="numeric" data-scan-box="" onKeyDown={keepScanEnter} name="barcode" />
          <ScanButton onPress={() => setScanInto("base")} />
        </div>
      )}

      {rules.stockModule && (
        <>
          <SwitchRow label={t("trackStock")} checked={values.trackStock} onChange={(on) => set("trackStock", on)} />
          {values.trackStock && (
            <div className="field-pair">
              {!existing && !variantMode && (
                <Field label={t("openingStock", { unit })} value={values.opening} onChange={(v) => set("opening", v)} inputMode="decimal" name="opening" />
              )}
              <Field label={t("lowStockLevel")} value={values.low} onChange={(v) => set("low", v)} inputMode="decimal" name="low" />
            </div>
          )}
        </>
      )}

      {!existing && rules.variantsTool && (
        <VariantFields
          draft={variants}
          onChange={(d) => {
            setVariants(d);
            setVariantError(false);
          }}
          unit={unit}
          countsStock={rules.stockModule && values.trackStock}
          error={variantError ? t("varNeedOne") : undefined}
        />
      )}

      {rules.serialsTool && (
        <>
          <SwitchRow label={t("serTrack")} checked={values.trackSerial} onChange={(on) => set("trackSerial", on)} />
          {values.trackSerial && (
            <Field label={t("serWarranty")} value={values.warranty} onChange={(v) => set("warranty", v)} inputMode="numeric" hint={t("serWarrantyHint")} />
          )}
        </>
      )}

      {showUnits && (
        <fieldset className="form-section units-section">
          <legend>{t("otherUnits")}</legend>
          {values.units.map((row, i) => (
            <div className="unit-block" key={i} data-unit-row={i}>
              <Field label={t("unitName")} value={row.name} onChange={(v) => setUnit(i, { name: v })} placeholder={t("unitNamePlaceholder")} name={`unit-${i}-name`} />
              <div className="field-pair">
                <Field label={t("unitHolds", { unit })} value={row.factor} onChange={(v) => setUnit(i, { factor: v })} inputMode="decimal" name={`unit-${i}-factor`} />
                <Field label={t("unitPrice")} value={row.price} onChange={(v) => setUnit(i, { price: v })} inputMode="decimal" name={`unit-${i}-price`} />
              </div>
              {(rules.barcodeModule || row.barcode.trim() !== "") && (
                <div className="scan-field">
                  <Field
                    label={t("unitBarcode")}
                    value={row.barcode}
                    onChange={(v) => setUnit(i, { barcode: v })}
                    inputMode="numeric"
                    data-scan-box=""
                    onKeyDown={keepScanEnter}
                    name={`unit-${i}-barcode`}
                  />
                  <ScanButton onPress={() => setScanInto(i)} />
                </div>
              )}
              <Button kind="danger" onClick={() => set("units", values.units.filter((_, j) => j !== i))}>
                <Trash2 aria-hidden="true" /> {t("removeUnit")}
              </Button>
            </div>
          ))}
          {errors.units && (
            <p className="field-error" role="alert">
              {t(errors.units)}
            </p>
          )}
          <Button kind="secondary" onClick={() => set("units", [...values.units, emptyUnitRow()])}>
            <Plus aria-hidden="true" /> {t("addUnit")}
          </Button>
        </fieldset>
      )}

      {rules.levelsShown && (
        <fieldset className="form-section levels-section">
          <legend>{t("levelPricesTitle")}</legend>
          <p className="hint">{t("levelPricesHint")}</p>
          {rules.levels.map((level) => (
            <div className="level-block" key={level.id} data-level={level.id}>
              <strong>{level.name}</strong>
              {levelUnits.map((u) => (
                <Field
                  key={u}
                  label={t("levelPricePer", { unit: u })}
                  value={values.levelPrices[level.id]?.[u] ?? ""}
                  onChange={(v) => setLevelPrice(level.id, u, v)}
                  inputMode="decimal"
                  name={`level-${level.id}-${u}`}
                />
              ))}
            </div>
          ))}
        </fieldset>
      )}

      {rules.expiryShown && values.trackStock && (
        <>
          <SwitchRow label={t("trackExpiry")} checked={values.trackExpiry} onChange={(on) => set("trackExpiry", on)} />
          {!existing && values.trackExpiry && (
            <Field label={t("openingExpiry")} type="date" value={values.openingExpiry} onChange={(v) => set("openingExpiry", v)} />
          )}
        </>
      )}

      {rules.taxShown && (
        <div className="field">
          <label htmlFor="product-tax">{t("etimsProductTax")}</label>
          <div className="input-wrap">
            <select id="product-tax" value={values.taxCode} onChange={(e) => set("taxCode", e.target.value)}>
              <option value="">{t("etimsUseDefault")}</option>
              {TAX_CODES.map((code) => (
                <option key={code} value={code}>
                  {t(`tax${code}`)}
                </option>
              ))}
            </select>
          </div>
        </div>
      )}

      <Button type="submit" disabled={busy}>
        {t("save")}
      </Button>
      {product && onDeleted && (
        <>
          <Button kind="danger" onClick={() => setConfirming(true)}>
            {t("delete")}
          </Button>
          <ConfirmSheet
            open={confirming}
            onOpenChange={setConfirming}
            title={t("deleteConfirmTitle", { name: product.name })}
            body={t("deleteConfirmBody")}
            confirmLabel={t("delete")}
            onConfirm={remove}
          />
        </>
      )}
      <BarcodeScanner
        open={scanInto !== null}
        onOpenChange={(open) => {
          if (!open) setScanInto(null);
        }}
        onDetected={(code) => {
          if (scanInto === "base") set("barcode", code);
          else if (scanInto !== null) setUnit(scanInto, { barcode: code });
        }}
      />
    </form>
  );
}
