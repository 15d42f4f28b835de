// The product form's values, its checks and the fields it saves, apart from the screen.
import { parseAmount, parseQuantity } from "../money";
import type { Product, ProductFields } from "./types";

export interface UnitRow {
  name: string;
  factor: string;
  price: string;
  barcode: string;
}

export interface ProductFormValues {
  name: string;
  price: string;
  cost: string;
  barcode: string;
  baseUnit: string;
  opening: string;
  low: string;
  trackStock: boolean;
  units: UnitRow[];
  /** Level id → unit name → typed price. */
  levelPrices: Record<string, Record<string, string>>;
  trackExpiry: boolean;
  /** A day as the date input gives it ("2027-03-31"), or empty. */
  openingExpiry: string;
  taxCode: string;
  trackSerial: boolean;
  warranty: string;
}

/** What the form shows for this shop, which decides what it saves. */
export interface FormScope {
  existing: boolean;
  stockModule: boolean;
  /** The price-level section shows (feature on and the business has levels). */
  levelsShown: boolean;
  levels: { id: string }[];
  taxShown: boolean;
  serialsTool: boolean;
  /** The interface language, whose decimal mark the quantities are typed with. */
  language: string | null | undefined;
}

export type FormField = "name" | "price" | "units";
export type FormErrors = Partial<Record<FormField, string>>;

export interface FormResult {
  errors: FormErrors;
  /** Set only when there is no error. */
  fields?: ProductFields;
  opening: number;
  openingExpiry: number | null;
}

export interface NewProductDefaults {
  unit: string;
  trackStock: boolean;
  trackExpiry: boolean;
}

const amountText = (n: unknown) => (typeof n === "number" && Number.isFinite(n) ? String(n) : "");

export function initialFormValues(product: Product | null | undefined, defaults: NewProductDefaults): ProductFormValues {
  if (product) {
    const levelPrices: Record<string, Record<string, string>> = {};
    for (const [level, byUnit] of Object.entries(product.level_prices ?? {})) {
      levelPrices[level] = Object.fromEntries(Object.entries(byUnit ?? {}).map(([unit, v]) => [unit, amountText(v)]));
    }
    return {
      name: product.name ?? "",
      price: amountText(product.sell_price),
      cost: product.cost_price > 0 ? String(product.cost_price) : "",
      barcode: product.barcode ?? "",
      baseUnit: product.base_unit ?? "",
      opening: "",
      low: amountText(product.low_stock_level ?? 0),
      trackStock: Boolean(product.track_stock),
      units: (product.units ?? []).map((u) => ({ name: u.name, factor: amountText(u.factor), price: amountText(u.price), barcode: u.barcode ?? "" })),
      levelPrices,
      trackExpiry: Boolean(product.track_expiry),
      openingExpiry: "",
      taxCode: product.tax_code ?? "",
      trackSerial: Boolean(product.track_serial),
      warranty: Number(product.warranty_months) > 0 ? String(product.warranty_months) : "",
    };
  }
  return {
    name: "",
    price: "",
    cost: "",
    barcode: "",
    baseUnit: defaults.unit,
    opening: "",
    low: "5",
    trackStock: defaults.trackStock,
    units: [],
    levelPrices: {},
    trackExpiry: defaults.trackExpiry,
    openingExpiry: "",
    taxCode: "",
    trackSerial: false,
    warranty: "",
  };
}

export const emptyUnitRow = (): UnitRow => ({ name: "", factor: "", price: "", barcode: "" });

/** The base unit as the form names it: what was typed, or "pc". */
export const baseUnitName = (typed: string) => typed.trim() || "pc";

const typed = (s: string) => String(s ?? "").trim() !== "";

/** A row counts once any of its name, factor or price is typed; a barcode alone does not. */
export const unitRowCounts = (row: UnitRow) => typed(row.name) || typed(row.factor) || typed(row.price);

function unitRowValid(row: UnitRow, language: string | null | undefined): boolean {
  const factor = parseQuantity(row.factor, language);
  return typed(row.name) && factor > 1 && typed(row.price) && !Number.isNaN(parseAmount(row.price));
}

/** 23:59:59 local time of the day typed, or null. */
export function endOfDay(day: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(day ?? "").trim());
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 23, 59, 59).getTime();
}

function orZero(n: number): number {
  return Number.isFinite(n) ? n : 0;
}

export function checkProductForm(values: ProductFormValues, scope: FormScope): FormResult {
  const errors: FormErrors = {};
  if (!typed(values.name)) errors.name = "productNameRequired";
  if (!typed(values.price) || Number.isNaN(parseAmount(values.price))) errors.price = "priceRequired";
  const rows = values.units.filter(unitRowCounts);
  if (rows.some((row) => !unitRowValid(row, scope.language))) errors.units = "unitInvalid";
  const opening = orZero(parseQuantity(values.opening, scope.language));
  const openingExpiry = endOfDay(values.openingExpiry);
  if (Object.keys(errors).length) return { errors, opening, openingExpiry };

  const units = rows.map((row) => ({
    name: row.name.trim(),
    factor: parseQuantity(row.factor, scope.language),
    price: parseAmount(row.price),
    barcode: row.barcode.trim(),
  }));
  const fields: ProductFields = {
    name: values.name.trim(),
    barcode: values.barcode.trim(),
    base_unit: baseUnitName(values.baseUnit),
    sell_price: parseAmount(values.price),
    cost_price: orZero(parseAmount(values.cost)),
    low_stock_level: orZero(parseQuantity(values.low, scope.language)),
    track_stock: scope.existing || scope.stockModule ? values.trackStock : false,
    units,
    track_expiry: values.trackExpiry,
  };
  if (scope.levelsShown) {
    const unitNames = new Set([baseUnitName(values.baseUnit), ...units.map((u) => u.name)]);
    const kept: Record<string, Record<string, number>> = {};
    for (const level of scope.levels) {
      const entries: Record<string, number> = {};
      for (const [unit, text] of Object.entries(values.levelPrices[level.id] ?? {})) {
        if (!unitNames.has(unit) || !typed(text)) continue;
        const value = parseAmount(text);
        if (!Number.isNaN(value) && value >= 0) entries[unit] = value;
      }
      if (Object.keys(entries).length) kept[level.id] = entries;
    }
    fields.level_prices = kept;
  }
  if (scope.taxShown) fields.tax_code = values.taxCode;
  if (scope.serialsTool) {
    fields.track_serial = values.trackSerial;
    fields.warranty_months = values.trackSerial ? Math.max(0, Math.round(orZero(parseAmount(values.warranty)))) : 0;
  }
  return { errors, fields, opening, openingExpiry };
}
