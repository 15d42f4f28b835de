// A scan that comes before the till's product list has loaded: on a big shop the list takes
// longer to read than a person takes to scan the first item, so the products store's barcode
// index answers, as the list would have.
import { currentDb } from "../../data/db";
import { barcodeForms, productUnits, type UnitChoice } from "../money";
import type { CartProduct } from "./cart";

// The live list's order (by name, case and accents ignored, then by id): of two live products
// with the same code, the one the list would find first wins here too.
const collator = new Intl.Collator(undefined, { sensitivity: "base" });
const byName = (a: CartProduct, b: CartProduct) => collator.compare(String(a.name ?? ""), String(b.name ?? "")) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

/**
 * The live product whose own barcode is the code, with its base unit; nothing when the index
 * knows none. The index holds products' own codes only: a code of a further unit (a carton's)
 * is found by the list once it has loaded.
 */
export async function lookUpStoredBarcode(code: string): Promise<{ product: CartProduct; unit: UnitChoice } | undefined> {
  const forms = barcodeForms(code);
  if (!forms.length) return undefined;
  const rows = (await currentDb().products.where("barcode").anyOf(forms).toArray()) as unknown as CartProduct[];
  // The code as read before its other form, as the list finds it.
  for (const form of forms) {
    const product = rows.filter((p) => p.deleted_at == null && p.barcode === form).sort(byName)[0];
    const unit = product ? productUnits(product)[0] : undefined;
    if (product && unit && unit.barcode === form) return { product, unit };
  }
  return undefined;
}
