// Production runs: materials out, finished goods in, the buying price set to what it cost to
// make; and cancelling a run, which puts all of that back.
import { currentDb } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { roundMoney } from "../money";
import type { Product } from "../products/types";
import type { Purchase } from "../purchasing/types";
import { addMovement, type StockMovement } from "../stock/movements";
import { NO_RECIPE, productionPlan, readRecipe } from "./recipe";

export interface ProductionRun {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  product_id: string;
  product_name: string;
  qty: number;
  materials: { product_id: string; name: string; qty: number; cost: number }[];
  other_cost: number;
  unit_cost: number;
  note: string;
  status: "open" | "void";
  made_at: number;
  created_by: string;
}

/** Records `batches` batches of a live product's recipe; a deleted product is not made any more. */
export async function saveProductionRun(productId: string, batches: number, note: string): Promise<ProductionRun> {
  await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const product = (await db.products.get(productId)) as Product | undefined;
    const recipe = readRecipe(product);
    if (!product || product.deleted_at != null || !recipe || !(batches > 0)) throw new Error(NO_RECIPE);
    const ids = recipe.materials.map((m) => m.product_id);
    const found = (await db.products.bulkGet(ids)) as (Product | undefined)[];
    const live = new Map(found.filter((p): p is Product => !!p && p.deleted_at == null).map((p) => [p.id, p]));
    const plan = productionPlan(recipe, batches, live);
    const run: ProductionRun = {
      ...baseFields(ctx),
      product_id: product.id,
      product_name: product.name,
      qty: plan.qtyMade,
      materials: plan.materials.map((m) => ({ product_id: m.product_id, name: m.name, qty: m.qty, cost: m.cost })),
      other_cost: plan.otherCost,
      unit_cost: plan.unitCost,
      note: String(note ?? "").trim(),
      status: "open",
      made_at: ctx.now,
      created_by: ctx.created_by,
    };
    await putRecord("production_runs", run);
    for (const m of plan.materials) {
      if (!live.get(m.product_id)?.track_stock) continue;
      await addMovement(ctx, { product_id: m.product_id, qty: -m.qty, reason: "production", ref_id: run.id, note: product.name });
    }
    if (product.track_stock) await addMovement(ctx, { product_id: product.id, qty: plan.qtyMade, reason: "production", ref_id: run.id, note: "" });
    if (plan.unitCost > 0 && plan.unitCost !== product.cost_price) {
      await putRecord("products", { ...product, cost_price: plan.unitCost, updated_at: ctx.now });
    }
    return run;
  });
}

/**
 * The buying price a product had before a run: the latest of its other open runs and the
 * purchases of it that came strictly before the run (runs first; on equal times the first stays).
 */
export function restoredCostPrice(productId: string, cancelled: Pick<ProductionRun, "id" | "made_at">, runs: ProductionRun[], purchases: Purchase[]): number | null {
  let best: { at: number; value: number } | null = null;
  const offer = (at: number, value: number) => {
    if (value > 0 && at < cancelled.made_at && (!best || at > best.at)) best = { at, value };
  };
  for (const r of runs) {
    if (r.id === cancelled.id || r.product_id !== productId || r.deleted_at != null || r.status !== "open") continue;
    offer(r.made_at, Number(r.unit_cost) || 0);
  }
  for (const p of purchases) {
    if (p.deleted_at != null || p.status !== "open") continue;
    for (const line of p.items ?? []) {
      if (line.product_id !== productId || !(line.factor > 0)) continue;
      offer(p.purchased_at, roundMoney((Number(line.cost) || 0) / line.factor));
    }
  }
  return (best as { value: number } | null)?.value ?? null;
}

/** Cancels an open run: its stock movements reversed, and the buying price put back when the run set it. */
export async function voidProductionRun(runId: string): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const db = currentDb();
    const run = (await db.production_runs.get(runId)) as ProductionRun | undefined;
    if (!run || run.status === "void") return;
    await putRecord("production_runs", { ...run, status: "void", updated_at: ctx.now });
    const moves = (await db.stock_movements.where("ref_id").equals(run.id).toArray()) as unknown as StockMovement[];
    for (const m of moves) {
      if (m.deleted_at != null || m.reason !== "production") continue;
      // Voided once, however many devices void it before they sync.
      await addMovement(ctx, { id: derivedId("reversal", m.id), product_id: m.product_id, qty: -m.qty, reason: "void", ref_id: run.id, note: run.product_name });
    }
    const product = (await db.products.get(run.product_id)) as Product | undefined;
    if (!product || !(run.unit_cost > 0) || product.cost_price !== run.unit_cost) return;
    const runs = (await db.production_runs.where("product_id").equals(run.product_id).toArray()) as ProductionRun[];
    const purchases = (await db.purchases.where("purchased_at").below(run.made_at).toArray()) as Purchase[];
    const restored = restoredCostPrice(run.product_id, run, runs, purchases);
    if (restored !== null && restored !== product.cost_price) {
      await putRecord("products", { ...product, cost_price: restored, updated_at: ctx.now });
    }
  });
}
