import type { ProductLike, UnitChoice } from "./types";

/** The base unit (factor 1) first, then the product's further units in their stored order. */
export function productUnits(product: ProductLike, level = ""): UnitChoice[] {
  const base: UnitChoice = {
    name: product.base_unit,
    factor: 1,
    price: product.sell_price,
    barcode: product.barcode ?? "",
  };
  const units = [base, ...(product.units ?? [])];
  if (!level) return units;
  return units.map((unit) => ({ ...unit, price: levelPrice(product, unit, level) }));
}

/** A level price of 0 is a real price; a missing or unreadable one falls back to the unit's. */
export function levelPrice(product: ProductLike, unit: UnitChoice, level: string): number {
  if (!level) return unit.price;
  const value = product.level_prices?.[level]?.[unit.name];
  return typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : unit.price;
}

/**
 * The forms a code may be saved or read in, the code as given first. A UPC-A code (12 digits)
 * is also an EAN-13 code with a leading 0: some scanners and camera readers give the one where
 * the product was saved with the other.
 */
export function barcodeForms(code: string): string[] {
  const wanted = String(code ?? "").trim();
  if (!wanted) return [];
  if (/^\d{12}$/.test(wanted)) return [wanted, `0${wanted}`];
  if (/^0\d{12}$/.test(wanted)) return [wanted, wanted.slice(1)];
  return [wanted];
}

export function findByBarcode<P extends ProductLike>(
  products: P[],
  code: string,
): { product: P; unit: UnitChoice } | undefined {
  // The code as read wins over its other form, should two products carry one each.
  for (const wanted of barcodeForms(code)) {
    for (const product of products) {
      if (product.deleted_at != null) continue;
      for (const unit of productUnits(product)) {
        if (unit.barcode === wanted) return { product, unit };
      }
    }
  }
  return undefined;
}

export function hasBarcode(product: ProductLike, code: string): boolean {
  return barcodeForms(code).some((wanted) => product.barcode === wanted || (product.units ?? []).some((unit) => unit.barcode === wanted));
}
