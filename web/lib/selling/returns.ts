import { currentDb } from "../../data/db";
import { baseFields, putRecord, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, translateForLog } from "../activity";
import {
  customerBalances,
  formatMoney,
  isGiftCardSale,
  lineKey,
  refundCap,
  returnedQuantities,
  roundMoney,
} from "../money";
import { GIFT_CARD_NOT_RETURNABLE, RETURN_NEEDS_OPEN_SALE, SellingError } from "./errors";
import { extendNote } from "./lines";
import { paymentRecord } from "./payments";
import { addStockMovement, trackedProductIds } from "./stock";
import type { Payment, Sale, SaleLine, SaleReturn, StockMovement } from "./types";

export interface ReturnRequest {
  sale_id: string;
  items: SaleLine[];
  refund?: number;
  refund_method?: string | null;
  note?: string;
}

/** What is still owed on one sale, worked out the way balances are everywhere. */
async function stillOwed(sale: Sale): Promise<number> {
  const db = currentDb();
  const [sales, payments, returns] = sale.customer_id
    ? await Promise.all([
        db.sales.where("customer_id").equals(sale.customer_id).toArray(),
        db.payments.where("customer_id").equals(sale.customer_id).toArray(),
        db.returns.where("customer_id").equals(sale.customer_id).toArray(),
      ])
    : await Promise.all([
        Promise.resolve([sale]),
        db.payments.where("sale_id").equals(sale.id).toArray(),
        db.returns.where("sale_id").equals(sale.id).toArray(),
      ]);
  return customerBalances(sales as Sale[], payments as Payment[], returns as SaleReturn[]).outstanding.get(sale.id) ?? 0;
}

export async function recordReturn(request: ReturnRequest): Promise<SaleReturn> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const sale = (await db.sales.get(request.sale_id)) as Sale | undefined;
    if (!sale || sale.kind !== "sale" || sale.status !== "open" || sale.deleted_at != null) {
      throw new Error(RETURN_NEEDS_OPEN_SALE);
    }
    if (isGiftCardSale(sale)) throw new Error(GIFT_CARD_NOT_RETURNABLE);

    const lines = (request.items ?? [])
      .filter((line) => line.qty > 0)
      .map(({ discount: _discount, ...line }) => line as SaleLine);

    // Checked here, against what the database holds now, so that two stale screens cannot
    // return the same goods twice.
    const earlier = (await db.returns.where("sale_id").equals(sale.id).toArray()) as SaleReturn[];
    const returned = returnedQuantities(earlier, sale.id);
    const sold = new Map<string, number>();
    for (const line of sale.items) sold.set(lineKey(line), roundMoney((sold.get(lineKey(line)) ?? 0) + line.qty));
    const asked = new Map<string, number>();
    for (const line of lines) {
      const key = lineKey(line);
      asked.set(key, roundMoney((asked.get(key) ?? 0) + line.qty));
      const left = roundMoney((sold.get(key) ?? 0) - (returned.get(key) ?? 0));
      if (asked.get(key)! > left) throw new SellingError("more_than_sold", "sellReturnTooMany", { name: line.name });
    }

    let sum = 0;
    for (const line of lines) sum += line.line_total;
    const total = roundMoney(sum);
    const owed = await stillOwed(sale);
    const refund = roundMoney(Math.min(Math.max(Number(request.refund) || 0, 0), refundCap(total, owed)));

    const ret: SaleReturn = {
      ...baseFields(ctx),
      sale_id: sale.id,
      customer_id: sale.customer_id ?? null,
      sale_number: sale.number,
      items: lines,
      total,
      refund,
      refund_method: refund > 0 ? request.refund_method || "cash" : null,
      note: String(request.note ?? "").trim(),
      returned_at: ctx.now,
      created_by: ctx.created_by,
    };
    await putRecord("returns", ret);

    const tracked = await trackedProductIds(lines.map((line) => line.product_id));
    for (const line of lines) {
      if (!line.product_id || !tracked.has(line.product_id)) continue;
      await addStockMovement(ctx, {
        product_id: line.product_id,
        qty: line.qty * line.factor,
        reason: "return",
        ref_id: ret.id,
        note: sale.number,
      });
    }

    if (refund > 0) {
      await putRecord(
        "payments",
        paymentRecord(
          ctx,
          { direction: "out", customer_id: sale.customer_id, sale_id: sale.customer_id ? null : sale.id },
          { amount: refund, method: ret.refund_method!, reference: "", note: `Refund ${sale.number}` },
        ),
      );
    }

    const customer = sale.customer_id ? await db.customers.get(sale.customer_id) : undefined;
    const amounts = { number: sale.number, amount: formatMoney(total), refund: formatMoney(refund) };
    await logActivity(ctx, {
      action: refund > 0 ? "refund" : "return",
      target_type: "return",
      target_id: ret.id,
      summary: translateForLog(refund > 0 ? "otLogRefund" : "otLogReturn", amounts),
      details: {
        sale_id: sale.id,
        number: sale.number,
        customer: customer?.name ?? sale.customer_name,
        items: lines.map((line) => ({ name: line.name, qty: line.qty, unit: line.unit })),
        total,
        refund,
        refund_method: ret.refund_method,
        note: ret.note,
      },
    });
    return ret;
  });
}

/** Undoes a live return inside the caller's write transaction. */
export async function undoReturnInside(ctx: WriteContext, ret: SaleReturn, reason: string): Promise<void> {
  const db = currentDb();
  await putRecord("returns", { ...ret, note: extendNote(ret.note, reason), deleted_at: ctx.now, updated_at: ctx.now });
  await logActivity(ctx, {
    action: "return",
    target_type: "return",
    target_id: ret.id,
    summary: translateForLog("otLogReturnUndone", { number: ret.sale_number, amount: formatMoney(ret.total) }),
    details: {
      sale_id: ret.sale_id,
      number: ret.sale_number,
      total: ret.total,
      refund: ret.refund,
      reason: String(reason ?? "").trim(),
      before: { undone: false },
      after: { undone: true },
    },
  });

  const perProduct = new Map<string, number>();
  const movements = (await db.stock_movements.where("ref_id").equals(ret.id).toArray()) as StockMovement[];
  for (const movement of movements) {
    if (movement.deleted_at != null) continue;
    perProduct.set(movement.product_id, roundMoney((perProduct.get(movement.product_id) ?? 0) + movement.qty));
  }
  for (const [productId, qty] of perProduct) {
    await addStockMovement(ctx, { product_id: productId, qty: -qty, reason: "void", ref_id: ret.id, note: ret.sale_number });
  }

  if (ret.refund > 0) {
    const payments = (
      ret.customer_id
        ? await db.payments.where("customer_id").equals(ret.customer_id).toArray()
        : await db.payments.where("sale_id").equals(ret.sale_id).toArray()
    ) as Payment[];
    const refund = payments.find(
      (p) =>
        p.deleted_at == null &&
        p.direction === "out" &&
        !p.supplier_id &&
        p.created_at === ret.created_at &&
        p.amount === ret.refund &&
        (p.customer_id ?? null) === (ret.customer_id ?? null),
    );
    if (refund) {
      await putRecord("payments", { ...refund, note: extendNote(refund.note, reason), deleted_at: ctx.now, updated_at: ctx.now });
    }
  }
}

export async function undoReturn(id: string, reason = ""): Promise<void> {
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const ret = (await currentDb().returns.get(id)) as SaleReturn | undefined;
    if (!ret || ret.deleted_at != null) return;
    await undoReturnInside(ctx, ret, reason);
  });
}
