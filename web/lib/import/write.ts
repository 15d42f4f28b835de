// Writing imported products: the whole import in one transaction, so that a failure part-way
// leaves none of it written. Within it the rows go in steps, so the screen can show how far it got.
import { currentBusiness } from "../../data/business";
import { currentDb } from "../../data/db";
import { requireOwner, requireRight } from "../../data/right-check";
import { baseFields, putRecord, queuedWritesDone, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import { formatMoney, roundMoney } from "../money";
import { addProducts, type Product, type ProductFields } from "../products";
import { stockOnHand } from "../stock/adjust";
import { addMovement } from "../stock/movements";

/**
 * Rows per step: about a tenth of the list, so that progress moves in steps a person sees, and
 * no fewer than 250 nor more than 2,000, since each step waits for its writes.
 */
export function importBatch(total: number): number {
  return Math.min(2_000, Math.max(250, Math.ceil(total / 10)));
}

/** How far an import is: `done` of `total` rows written. */
export type ImportProgress = (done: number, total: number) => void;

export interface ImportRow {
  name: string;
  unit: string;
  price: number;
  /** Stock now, in base units; 0 when none. */
  qty: number;
  /** An existing product to update, or null for a new one. */
  update_id: string | null;
}

export interface ImportResult {
  added: number;
  updated: number;
  skipped: number;
}

/** New products from a checked list, all in one write; returns how many were written. */
export async function addListProducts(list: ProductFields[], onProgress?: ImportProgress): Promise<number> {
  onProgress?.(0, list.length);
  return addProducts(list, onProgress && ((done) => onProgress(done, list.length)), importBatch(list.length));
}

async function updateProduct(ctx: WriteContext, product: Product, price: number, qty: number, currency: string | undefined): Promise<void> {
  const record: Product = {
    ...product,
    sell_price: price > 0 ? price : product.sell_price,
    track_stock: product.track_stock || qty > 0,
    updated_at: ctx.now,
  };
  await putRecord("products", record);
  // The same entry as a price changed by hand: the log is where an owner looks for who changed it.
  if (record.sell_price !== product.sell_price) {
    await logActivity(ctx, {
      action: "price_change",
      target_type: "product",
      target_id: product.id,
      summary: translateForLog("otLogPriceChange", {
        name: product.name,
        before: formatMoney(product.sell_price, currency),
        after: formatMoney(record.sell_price, currency),
      }),
      details: {
        name: product.name,
        before: { sell_price: product.sell_price, cost_price: product.cost_price },
        after: { sell_price: record.sell_price, cost_price: record.cost_price },
      },
    });
  }
  if (qty > 0) {
    const counted = product.track_stock;
    const change = counted ? roundMoney(qty - (await stockOnHand(product.id))) : qty;
    if (change !== 0) {
      // Counting or adding the stock of a product already on the list is the owner's: a helper's
      // opening stock comes only with a product the helper adds.
      await requireOwner();
      await addMovement(ctx, { product_id: product.id, qty: change, reason: counted ? "adjust" : "opening", ref_id: null, note: "" });
    }
  }
}

/** Products read from a photo or a file: new ones added, named ones updated, priceless new ones skipped. */
export async function importProducts(rows: ImportRow[], onProgress?: ImportProgress): Promise<ImportResult> {
  await requireRight("products");
  const ctx = await writeContext();
  const currency = (await currentBusiness())?.currency;
  const result: ImportResult = { added: 0, updated: 0, skipped: 0 };
  const step = importBatch(rows.length);
  onProgress?.(0, rows.length);
  await writeTransaction(async () => {
    for (let at = 0; at < rows.length; at += step) {
      const batch = rows.slice(at, at + step);
      for (const row of batch) {
        const name = String(row.name ?? "").trim();
        if (!name) continue;
        const price = roundMoney(Math.max(Number(row.price) || 0, 0));
        const qty = Math.max(Number(row.qty) || 0, 0);
        const existing = row.update_id ? ((await currentDb().products.get(row.update_id)) as Product | undefined) : undefined;
        if (existing && existing.deleted_at == null) {
          await updateProduct(ctx, existing, price, qty, currency);
          result.updated++;
          continue;
        }
        if (!(price > 0)) {
          result.skipped++;
          continue;
        }
        const product: Product = {
          ...baseFields(ctx),
          name,
          barcode: "",
          base_unit: String(row.unit ?? "").trim() || "pc",
          sell_price: price,
          cost_price: 0,
          low_stock_level: qty > 0 ? 5 : 0,
          track_stock: qty > 0,
          units: [],
          level_prices: {},
          track_expiry: false,
          category: "",
          tax_code: "",
        };
        await putRecord("products", product);
        if (qty > 0) await addMovement(ctx, { product_id: product.id, qty, reason: "opening", ref_id: null, note: "" });
        result.added++;
      }
      if (onProgress) {
        await queuedWritesDone();
        onProgress(at + batch.length, rows.length);
      }
    }
  });
  return result;
}
