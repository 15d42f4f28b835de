import { currentDb, getMeta } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, putRecords, softDelete, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { roundMoney, roundQuantity } from "../money";
import type { Product } from "../products/types";
import type { Purchase } from "../purchasing/types";
import type { StockMovement } from "../stock/movements";
import { expectedAtCount, latestCounts, stocktakeLines, stocktakeProducts, type Differences } from "./compute";
import type { ApproveOptions, Stocktake, StocktakeCount, StocktakeScope } from "./types";

// Starting, cancelling and approving change the books for everyone; a helper may only count.
const ownerOnly = requireOwner;

/** The check every writer makes inside its transaction, so a closed count refuses late writes. */
async function openStocktake(id: string): Promise<Stocktake> {
  const row = (await currentDb().stocktakes.get(id)) as unknown as Stocktake | undefined;
  if (!row || row.deleted_at != null) throw new Error("stocktake_missing");
  if (row.status !== "counting") throw new Error("stocktake_closed");
  return row;
}

export async function createStocktake(name: string, scope: StocktakeScope): Promise<string> {
  await ownerOnly();
  const ctx = await writeContext();
  const record: Stocktake = {
    ...baseFields(ctx),
    name: String(name ?? "").trim(),
    scope: scope.kind === "all" ? { kind: "all" } : { kind: scope.kind, value: String(scope.value ?? "") },
    status: "counting",
    started_at: ctx.now,
    result: null,
    approved_at: null,
    approved_by: "",
    note: "",
    created_by: ctx.created_by,
  };
  await writeTransaction(() => putRecord("stocktakes", record));
  return record.id;
}

export async function recordCount(stocktakeId: string, productId: string, quantity: number): Promise<void> {
  if (typeof quantity !== "number" || !Number.isFinite(quantity) || quantity < 0) throw new Error("bad_count");
  const ctx = await writeContext();
  await writeTransaction(async () => {
    await openStocktake(stocktakeId);
    const row: StocktakeCount = {
      ...baseFields(ctx),
      stocktake_id: stocktakeId,
      product_id: productId,
      qty: roundMoney(quantity),
      counted_at: ctx.now,
      created_by: ctx.created_by,
    };
    await putRecord("stocktake_counts", row);
  });
}

export async function removeMyCounts(stocktakeId: string, productId: string): Promise<void> {
  await ownerOnly();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    await openStocktake(stocktakeId);
    const rows = (await currentDb().stocktake_counts.where("stocktake_id").equals(stocktakeId).toArray()) as unknown as StocktakeCount[];
    for (const row of rows)
      if (row.product_id === productId && row.deleted_at == null && row.created_by === ctx.created_by)
        await softDelete("stocktake_counts", row.id, ctx.now);
  });
}

export async function cancelStocktake(id: string): Promise<void> {
  await ownerOnly();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const row = await openStocktake(id);
    await putRecord("stocktakes", { ...row, status: "cancelled", updated_at: ctx.now });
  });
}

/** Everything the approval reads, worked out as the review screen shows it. */
export async function stocktakeDifferences(row: Stocktake, uncounted: ApproveOptions["uncounted"]): Promise<Differences> {
  const db = currentDb();
  // All four reads asked at once, so that each answer is unpacked while the next is read. One
  // pass over the movements: a lookup per product id costs far more on a shop of thousands.
  const [products, purchases, counts, allMovements] = await Promise.all([
    db.products.toArray() as unknown as Promise<Product[]>,
    row.scope.kind === "supplier" ? (db.purchases.toArray() as unknown as Promise<Purchase[]>) : Promise.resolve([] as Purchase[]),
    db.stocktake_counts.where("stocktake_id").equals(row.id).toArray() as unknown as Promise<StocktakeCount[]>,
    db.stock_movements.toArray() as unknown as Promise<StockMovement[]>,
  ]);
  const inScope = stocktakeProducts(products, purchases, row.scope);
  const latest = latestCounts(counts);
  const ids = new Set(inScope.map((p) => p.id));
  const movements = allMovements.filter((m) => ids.has(m.product_id));
  return stocktakeLines(inScope, latest, expectedAtCount(movements, latest), uncounted);
}

/**
 * The id of a stocktake's correction of one product: an approval made on two devices before
 * either synced writes each correction once, and the backend keeps the first approval's.
 */
export function stocktakeCorrectionId(stocktakeId: string, productId: string): string {
  return derivedId("stocktake-correction", stocktakeId, productId);
}

export async function approveStocktake(id: string, options: ApproveOptions): Promise<Differences> {
  await ownerOnly();
  const ctx: WriteContext = await writeContext();
  const money = await summaryMoney();
  const summary = options.summary ?? ((name: string, net: number) => translateForLog("stkLogSummary", { name, value: money(net) }));
  return writeTransaction(async () => {
    const row = await openStocktake(id);
    const diff = await stocktakeDifferences(row, options.uncounted);
    const movements: StockMovement[] = [];
    for (const line of diff.lines) {
      // As a single stock change is kept: to the precision of quantities, nothing for 0.
      const qty = roundQuantity(line.difference);
      if (qty === 0 || !Number.isFinite(qty)) continue;
      movements.push({
        ...baseFields(ctx),
        // One correction per product of the stocktake, however many devices approve it.
        id: stocktakeCorrectionId(row.id, line.product_id),
        expires_at: null,
        batch: "",
        product_id: line.product_id,
        qty,
        reason: options.shortagesAsLoss && qty < 0 ? "loss" : "stocktake",
        ref_id: row.id,
        note: `Stocktake: ${row.name}`,
        moved_at: ctx.now,
        created_by: ctx.created_by,
      });
    }
    const changed = movements.length;
    await putRecords("stock_movements", movements);
    await putRecord("stocktakes", {
      ...row,
      status: "approved",
      result: diff.lines.map(({ product_id, name, expected, counted, cost }) => ({ product_id, name, expected, counted, cost })),
      approved_at: ctx.now,
      approved_by: ctx.created_by,
      updated_at: ctx.now,
    });
    await logActivity(ctx, {
      id: derivedId("stocktake-approved", row.id),
      action: "stocktake_approved",
      target_type: "stocktake",
      target_id: row.id,
      summary: summary(row.name, diff.net),
      details: {
        name: row.name,
        net_value: diff.net,
        short_value: diff.short,
        over_value: diff.over,
        changed,
        uncounted: options.uncounted,
        shortages_as_loss: options.shortagesAsLoss,
      },
    });
    return diff;
  });
}
