import { currentDb } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { putRecord, softDelete, writeContext, writeTransaction } from "../../data/writer";
import { unqueueEtims } from "../etims/queue";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { isGiftCardSale } from "../money";
import { GIFT_CARD_SPENT } from "./errors";
import { cardPayments, netCardPayments } from "./gift-card";
import { undoReturnInside } from "./returns";
import { addStockMovement } from "./stock";
import type { Payment, Sale, SaleReturn, StockMovement } from "./types";

/**
 * Cancels a sale or quote. Everything the sale set going is taken back in the same write, so
 * that stock on hand and the customer's balance end where they were before the sale.
 */
export async function voidSale(id: string): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const db = currentDb();
    const sale = (await db.sales.get(id)) as Sale | undefined;
    if (!sale || sale.status === "void") return;

    const soldCards = isGiftCardSale(sale) ? await db.gift_cards.filter((card) => card.sale_id === sale.id).toArray() : [];
    for (const card of soldCards) {
      if (netCardPayments(card.id, await cardPayments(card.id)) > 0) throw new Error(GIFT_CARD_SPENT);
    }

    await putRecord("sales", { ...sale, status: "void", updated_at: ctx.now });
    if (sale.kind === "sale") await unqueueEtims(sale.id);
    const customer = sale.customer_id ? await db.customers.get(sale.customer_id) : undefined;
    // A sale is voided once, however many devices void it before they sync: what the void
    // writes follows from the sale and from what it takes back.
    await logActivity(ctx, {
      id: derivedId("sale-void", sale.id),
      action: "sale_void",
      target_type: "sale",
      target_id: sale.id,
      summary: translateForLog(sale.kind === "quote" ? "otLogQuoteVoid" : "otLogSaleVoid", {
        number: sale.number,
        amount: (await summaryMoney())(sale.total),
      }),
      details: {
        number: sale.number,
        kind: sale.kind,
        customer: customer?.name ?? sale.customer_name,
        total: sale.total,
        sold_by: sale.created_by,
        before: { status: sale.status },
        after: { status: "void" },
      },
    });
    if (sale.kind === "quote" || sale.kind === "opening") return;

    // Returns go first: their stock comes back off the shelf and their refunds are cancelled,
    // or cancelling the sale would give the customer the returned goods' money twice.
    const returns = (await db.returns.where("sale_id").equals(sale.id).toArray()) as SaleReturn[];
    for (const ret of returns) if (ret.deleted_at == null) await undoReturnInside(ctx, ret, "");

    const movements = (await db.stock_movements.where("ref_id").equals(sale.id).toArray()) as StockMovement[];
    for (const movement of movements) {
      if (movement.deleted_at != null || movement.reason !== "sale") continue;
      await addStockMovement(ctx, {
        id: derivedId("reversal", movement.id),
        product_id: movement.product_id,
        qty: -movement.qty,
        reason: "void",
        ref_id: sale.id,
        note: sale.number,
      });
    }

    const payments = (await db.payments.where("sale_id").equals(sale.id).toArray()) as Payment[];
    for (const payment of payments) {
      if (sale.layaway_id && payment.layaway_id === sale.layaway_id) {
        // Deposits stay with the layaway, which opens again below.
        if (payment.deleted_at == null) await putRecord("payments", { ...payment, sale_id: null, updated_at: ctx.now });
      } else {
        await softDelete("payments", payment.id, ctx.now);
      }
    }

    if (sale.layaway_id) {
      const layaway = await db.layaways.get(sale.layaway_id);
      if (layaway && layaway.status === "completed" && layaway.sale_id === sale.id) {
        await putRecord("layaways", { ...layaway, status: "open", sale_id: null, closed_at: null, updated_at: ctx.now });
      }
    }

    for (const card of await db.gift_cards.filter((c) => c.sale_id === sale.id).toArray()) {
      if (card.deleted_at == null && card.status !== "void") {
        await putRecord("gift_cards", { ...card, status: "void", updated_at: ctx.now });
      }
    }

    for (const booking of await db.appointments.filter((a) => a.sale_id === sale.id).toArray()) {
      if (booking.deleted_at == null && booking.status === "done") {
        await putRecord("appointments", { ...booking, status: "booked", sale_id: null, updated_at: ctx.now });
      }
    }

    for (const delivery of await db.deliveries.where("sale_id").equals(sale.id).toArray()) {
      if (delivery.status === "pending" || delivery.status === "out") await softDelete("deliveries", delivery.id, ctx.now);
    }
  });
}
