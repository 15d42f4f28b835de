// Writing variants: each size and colour is a product of its own, grouped by one group id.
import { currentDb, newId } from "../../data/db";
import { requireRight } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { roundMoney } from "../money";
import { cleanLevelPrices } from "../products/records";
import type { Product, ProductFields } from "../products/types";
import { addMovement } from "../stock/movements";

export interface VariantEntry {
  label: string;
  stock: number;
}

const text = (v: unknown) => (typeof v === "string" ? v.trim() : "");
const price = (v: unknown) => (Number.isFinite(Number(v)) ? roundMoney(Number(v)) : 0);

/**
 * New products, one per entry with a label, in one write; answers their ids. No barcode is
 * carried over, the units' own barcodes neither: a code shared by two sizes would make a scan
 * sell whichever size the lookup meets first.
 */
export async function createVariants(fields: ProductFields, entries: VariantEntry[], group?: string): Promise<string[]> {
  await requireRight("products");
  const ctx = await writeContext();
  const base = text(fields.name);
  const groupId = group || newId();
  return writeTransaction(async () => {
    const ids: string[] = [];
    for (const entry of entries) {
      const label = text(entry.label);
      if (!label) continue;
      const record = {
        ...baseFields(ctx),
        ...fields,
        name: `${base} ${label}`,
        barcode: "",
        base_unit: text(fields.base_unit) || "pc",
        sell_price: price(fields.sell_price),
        cost_price: price(fields.cost_price),
        units: (fields.units ?? []).map((u) => ({ ...u, price: price(u.price), barcode: "" })),
        level_prices: cleanLevelPrices(fields.level_prices ?? {}),
        track_expiry: Boolean(fields.track_expiry ?? false),
        category: text(fields.category),
        variant: { group: groupId, base, label },
      } as Product;
      await putRecord("products", record);
      ids.push(record.id);
      if (record.track_stock && entry.stock > 0) {
        await addMovement(ctx, { product_id: record.id, qty: entry.stock, reason: "opening", ref_id: null, note: "" });
      }
    }
    return ids;
  });
}

/** One more size or colour of a group, with everything of the product it is made from but its barcodes. */
export async function addVariant(product: Product, label: string, stock: number): Promise<string> {
  const current = ((await currentDb().products.get(product.id)) as Product | undefined) ?? product;
  const { id: _id, business_id: _b, created_at: _c, updated_at: _u, deleted_at: _d, variant, ...fields } = current;
  const ids = await createVariants({ ...fields, name: variant?.base ?? current.name }, [{ label, stock }], variant?.group);
  return ids[0];
}
