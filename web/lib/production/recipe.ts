// How a product is made: its recipe, and what a number of batches uses, makes and costs.
import { currentDb } from "../../data/db";
import { requireRight } from "../../data/right-check";
import { putRecord, writeContext, writeTransaction } from "../../data/writer";
import { roundMoney } from "../money";
import type { Product } from "../products/types";

export interface RecipeMaterial {
  product_id: string;
  name: string;
  /** Base units of the material one batch uses. */
  qty: number;
}

export interface Recipe {
  /** Base units of the product one batch makes. */
  yield: number;
  other_cost: number;
  materials: RecipeMaterial[];
}

export const NO_RECIPE = "This product has no recipe";

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : Number(v) || 0);

export function readRecipe(product: { recipe?: unknown } | null | undefined): Recipe | null {
  const r = product?.recipe as Partial<Recipe> | null | undefined;
  if (!r || typeof r !== "object") return null;
  return { yield: num(r.yield), other_cost: num(r.other_cost), materials: Array.isArray(r.materials) ? (r.materials as RecipeMaterial[]) : [] };
}

/** Writes the recipe of a live product, cleaned; null removes it. */
export async function saveRecipe(productId: string, recipe: Recipe | null): Promise<void> {
  await requireRight("products");
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const product = (await currentDb().products.get(productId)) as Product | undefined;
    if (!product || product.deleted_at != null) return;
    let kept: Recipe | null = null;
    if (recipe) {
      const yieldQty = roundMoney(num(recipe.yield));
      const other = roundMoney(num(recipe.other_cost));
      kept = {
        yield: yieldQty > 0 ? yieldQty : 1,
        other_cost: other > 0 ? other : 0,
        materials: (recipe.materials ?? [])
          .filter((m) => m.product_id !== productId && num(m.qty) > 0)
          .map((m) => ({ product_id: m.product_id, name: String(m.name ?? ""), qty: roundMoney(num(m.qty)) })),
      };
    }
    await putRecord("products", { ...product, recipe: kept, updated_at: ctx.now });
  });
}

export interface PlannedMaterial {
  product_id: string;
  name: string;
  qty: number;
  /** Buying price per base unit; 0 when the product has none or is gone. */
  cost: number;
  /** Null when the material does not count stock, or no levels were given. */
  onHand: number | null;
  short: number;
}

export interface ProductionPlan {
  materials: PlannedMaterial[];
  qtyMade: number;
  materialsCost: number;
  otherCost: number;
  total: number;
  unitCost: number;
  short: boolean;
}

/** What `batches` batches use and make, and what one unit made costs. */
export function productionPlan(
  recipe: Recipe,
  batches: number,
  products: Map<string, Product> | Product[],
  levels?: ReadonlyMap<string, number>,
): ProductionPlan {
  const byId = products instanceof Map ? products : new Map(products.map((p) => [p.id, p]));
  let materialsCost = 0;
  const materials = recipe.materials.map((m) => {
    const product = byId.get(m.product_id);
    const qty = roundMoney(num(m.qty) * batches);
    const cost = product ? num(product.cost_price) : 0;
    const onHand = product?.track_stock && levels ? (levels.get(product.id) ?? 0) : null;
    materialsCost += qty * cost;
    return { product_id: m.product_id, name: product?.name || m.name, qty, cost, onHand, short: onHand === null ? 0 : roundMoney(Math.max(0, qty - onHand)) };
  });
  const qtyMade = roundMoney(num(recipe.yield) * batches);
  const otherCost = roundMoney(num(recipe.other_cost) * batches);
  const total = roundMoney(roundMoney(materialsCost) + otherCost);
  return {
    materials,
    qtyMade,
    materialsCost: roundMoney(materialsCost),
    otherCost,
    total,
    unitCost: qtyMade > 0 ? roundMoney(total / qtyMade) : 0,
    short: materials.some((m) => m.short > 0),
  };
}
