import { currentDb, documentNumber } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { roundMoney } from "../money";
import type { Product } from "../products/types";
import { paymentRecord } from "../selling/payments";
import { addStockMovement } from "../selling/stock";
import type { Payment, StockMovement } from "../selling/types";
import { PurchaseError } from "./errors";
import type { Purchase, PurchaseInput, PurchaseLine, VoidOutcome } from "./types";

const isNumber = (x: unknown): x is number => typeof x === "number" && Number.isFinite(x);

/** Refuses lines that would take stock off or bring money in where goods were bought. */
function checkLines(items: PurchaseLine[]): void {
  for (const line of items) {
    if (!isNumber(line.qty) || line.qty <= 0 || !isNumber(line.factor) || line.factor <= 0) {
      throw new PurchaseError("bad_quantity", "purBadQuantity", { name: line.name });
    }
    if (!isNumber(line.cost) || line.cost < 0 || !isNumber(line.line_total) || line.line_total < 0) {
      throw new PurchaseError("bad_cost", "purBadCost", { name: line.name });
    }
  }
}

/**
 * Writes a purchase with the stock it brings in, the buying prices it sets and what was paid
 * now, all in one transaction. Every stored quantity is in base units.
 */
export async function savePurchase(input: PurchaseInput): Promise<Purchase> {
  await requireOwner();
  checkLines(input.items);
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const total = roundMoney(input.items.reduce((sum, line) => sum + line.line_total, 0));
    const typed = String(input.reference ?? "").trim();
    const purchase: Purchase = {
      ...baseFields(ctx),
      supplier_id: input.supplier_id ?? null,
      supplier_name: String(input.supplier_name ?? "").trim(),
      reference: typed || (await documentNumber("purchase")),
      items: input.items,
      total,
      notes: String(input.notes ?? "").trim(),
      status: "open",
      purchased_at: ctx.now,
      created_by: ctx.created_by,
    };
    await putRecord("purchases", purchase);

    const ids = [...new Set(input.items.map((l) => l.product_id).filter((id): id is string => !!id))];
    const found = new Map((await db.products.bulkGet(ids)).filter((p): p is Product => !!p).map((p) => [p.id, p]));
    const costs = new Map<string, number>();
    for (const line of input.items) {
      const product = line.product_id ? found.get(line.product_id) : undefined;
      if (!product) continue;
      if (product.track_stock) {
        await addStockMovement(ctx, {
          product_id: product.id,
          qty: line.qty * line.factor,
          reason: "purchase",
          ref_id: purchase.id,
          note: purchase.reference,
          expires_at: product.track_expiry && isNumber(line.expires_at) ? line.expires_at : null,
          batch: String(line.batch ?? "").trim(),
        });
      }
      // The later line of the same product wins, but a line given free ("1 at 0") says nothing
      // of what the product costs: the paid line's price stays.
      const cost = roundMoney(line.cost / line.factor);
      if (cost > 0) costs.set(product.id, cost);
    }
    for (const [id, cost] of costs) {
      const product = found.get(id)!;
      if (cost !== product.cost_price) await putRecord("products", { ...product, cost_price: cost, updated_at: ctx.now });
    }

    const paid = roundMoney(Math.min(isNumber(input.paid) ? input.paid : 0, total));
    if (paid > 0) {
      await putRecord(
        "payments",
        paymentRecord(ctx, { direction: "out", supplier_id: purchase.supplier_id, purchase_id: purchase.id }, { amount: paid, method: input.method }),
      );
    }
    return purchase;
  });
}

/**
 * Cancels a purchase: its stock goes back off the shelf with opposite movements. Money that
 * was paid really left the drawer, so its payments are never removed (a past day's cash-up
 * would change under the counted cash): with a supplier they stay as money paid ahead to that
 * supplier; without one nobody could hold it, so a payment back in of the same amount records
 * the money returned today. Buying prices the purchase set stay.
 */
export async function voidPurchase(id: string): Promise<VoidOutcome> {
  await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const purchase = (await db.purchases.get(id)) as Purchase | undefined;
    if (!purchase || purchase.deleted_at != null) return "missing";
    if (purchase.status === "void") return "already_cancelled";
    await putRecord("purchases", { ...purchase, status: "void", updated_at: ctx.now });

    const movements = (await db.stock_movements.where("ref_id").equals(purchase.id).toArray()) as StockMovement[];
    for (const movement of movements) {
      if (movement.deleted_at != null || movement.reason !== "purchase") continue;
      // Cancelled once, however many devices cancel it before they sync: each reversal takes
      // its id from what it reverses.
      await addStockMovement(ctx, { id: derivedId("reversal", movement.id), product_id: movement.product_id, qty: -movement.qty, reason: "void", ref_id: purchase.id, note: purchase.reference });
    }

    const payments = (await db.payments.where("purchase_id").equals(purchase.id).toArray()) as Payment[];
    for (const payment of payments) {
      if (payment.deleted_at != null || payment.direction !== "out" || payment.supplier_id) continue;
      await putRecord("payments", {
        ...paymentRecord(ctx, { direction: "in", purchase_id: purchase.id }, { amount: payment.amount, method: payment.method, note: purchase.reference }),
        id: derivedId("reversal", payment.id),
      });
    }
    return "cancelled";
  });
}
