import { currentBusiness } from "../../data/business";
import { currentDb } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import {
  closeReturnedLines,
  customerBalances,
  effectiveUnitPrice,
  isGiftCardSale,
  lineKey,
  lineTotal,
  refundCap,
  returnedBySale,
  returnedQuantities,
  roundMoney,
  roundQuantity,
} from "../money";
import { GIFT_CARD_NOT_RETURNABLE, RETURN_NEEDS_OPEN_SALE, SellingError } from "./errors";
import { returnedSerials, serialCount, serialsComingBack } from "../tracking/serials";
import { extendNote } from "./lines";
import { cardPayments, cardRooms, refuseOverdraw, renewedExpiry, type GiftCard } from "./gift-card";
import { paymentRecord, refundPaymentsOf } from "./payments";
import { addStockMovement, trackedProductIds } from "./stock";
import type { Payment, Sale, SaleLine, SaleReturn, StockMovement } from "./types";

export interface ReturnRequest {
  sale_id: string;
  items: SaleLine[];
  refund?: number;
  /**
   * How the money goes back. "gift_card" puts back on the sale's gift cards what they paid of
   * it, and gives any rest in cash; that is also what a sale paid by card gets when nothing is
   * said. Any other method gives it all that way, which for card value is the owner's choice.
   */
  refund_method?: string | null;
  note?: string;
}

const CARD = "gift_card";

/** What is still owed on one sale, worked out the way balances are everywhere. */
async function stillOwed(sale: Sale): Promise<number> {
  const db = currentDb();
  let sales: Sale[];
  let payments: Payment[];
  let returns: SaleReturn[];
  if (sale.customer_id) {
    [sales, payments, returns] = (await Promise.all([
      db.sales.where("customer_id").equals(sale.customer_id).toArray(),
      db.payments.where("customer_id").equals(sale.customer_id).toArray(),
      db.returns.where("customer_id").equals(sale.customer_id).toArray(),
    ])) as [Sale[], Payment[], SaleReturn[]];
    // Payments that name only one of the customer's sales are the customer's money too.
    const onSales = (await db.payments.where("sale_id").anyOf(sales.map((s) => s.id)).toArray()) as Payment[];
    payments = payments.concat(onSales.filter((p) => !p.customer_id));
  } else {
    [payments, returns] = (await Promise.all([
      db.payments.where("sale_id").equals(sale.id).toArray(),
      db.returns.where("sale_id").equals(sale.id).toArray(),
    ])) as [Payment[], SaleReturn[]];
    sales = [sale];
  }
  return customerBalances(sales, payments, returns).outstanding.get(sale.id) ?? 0;
}

/** The gift cards that paid part of the sale, with what each can take back. */
async function saleCardRooms(saleId: string) {
  const db = currentDb();
  const payments = (await db.payments.where("sale_id").equals(saleId).toArray()) as Payment[];
  const ids = [...new Set(payments.map((p) => p.gift_card_id).filter((id): id is string => !!id))];
  if (ids.length === 0) return [];
  const cards = (await db.gift_cards.bulkGet(ids)).filter((c): c is GiftCard => !!c);
  return cardRooms(saleId, payments, cards);
}

/**
 * The lines coming back, valued from the sale itself: what one unit was really charged, with
 * its line discount and its share of the sale discount taken off. A value the caller sends is
 * never used, so a refund cannot grow with it. Lines of one key that the sale holds more than
 * once come back at their average charged price.
 */
function returnedLines(sale: Sale, asked: SaleLine[], earlier: SaleReturn[]): SaleLine[] {
  const back = new Set(returnedSerials(earlier).get(sale.id));
  const byKey = new Map<string, SaleLine[]>();
  for (const line of sale.items) {
    const key = lineKey(line);
    byKey.set(key, [...(byKey.get(key) ?? []), line]);
  }
  return asked.map((line) => {
    const sold = byKey.get(lineKey(line));
    if (!sold) throw new SellingError("more_than_sold", "sellReturnTooMany", { name: line.name });
    let unit: number;
    if (sold.length === 1) unit = effectiveUnitPrice(sold[0], sale);
    else {
      let charged = 0;
      let qty = 0;
      for (const one of sold) {
        charged += effectiveUnitPrice(one, sale) * one.qty;
        qty += one.qty;
      }
      unit = qty > 0 ? charged / qty : 0;
    }
    const { discount: _discount, serials: _serials, ...kept } = sold[0];
    const out: SaleLine = { ...kept, qty: line.qty, price: roundMoney(unit), line_total: lineTotal(line.qty, unit) };
    // Only the units that come back are named, so those serials can be sold again.
    const onSale = sold.flatMap((one) => one.serials ?? []);
    if (onSale.length > 0) {
      out.serials = serialsComingBack(onSale, back, line.serials, serialCount(line));
      for (const s of out.serials) back.add(s);
    }
    return out;
  });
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

    const asked = (request.items ?? [])
      .map((line) => ({ ...line, qty: Number(line.qty) }))
      .filter((line) => line.qty > 0);

    // Checked here, against what the database holds now, so that two stale screens cannot
    // return the same goods twice.
    const earlier = (await db.returns.where("sale_id").equals(sale.id).toArray()) as SaleReturn[];
    const returned = returnedQuantities(earlier, sale.id);
    const sold = new Map<string, number>();
    for (const line of sale.items) sold.set(lineKey(line), roundQuantity((sold.get(lineKey(line)) ?? 0) + line.qty));
    const taken = new Map<string, number>();
    for (const line of asked) {
      const key = lineKey(line);
      taken.set(key, roundQuantity((taken.get(key) ?? 0) + line.qty));
      const left = roundQuantity((sold.get(key) ?? 0) - (returned.get(key) ?? 0));
      if (!(taken.get(key)! <= left)) throw new SellingError("more_than_sold", "sellReturnTooMany", { name: line.name });
    }
    const lines = closeReturnedLines(sale, earlier, returnedLines(sale, asked, earlier));

    // Rounding each return's lines to cents must not let several returns add up to more than
    // the sale was sold for.
    const netBefore = roundMoney(Math.max(sale.total - (returnedBySale(earlier).get(sale.id) ?? 0), 0));
    let sum = 0;
    for (const line of lines) sum += line.line_total;
    const total = roundMoney(Math.min(sum, netBefore));
    const owed = await stillOwed(sale);
    // What was paid for the sale and not yet given back is the most that can go back now.
    const paidLeft = roundMoney(Math.max(netBefore - owed, 0));
    const refund = roundMoney(Math.min(Math.max(Number(request.refund) || 0, 0), refundCap(total, owed), paidLeft));
    const rooms = refund > 0 ? await saleCardRooms(sale.id) : [];
    let onCards = 0;
    for (const r of rooms) onCards = roundMoney(onCards + r.room);
    const how = request.refund_method || (onCards > 0 ? CARD : "cash");
    // Card value given out as money is the owner's choice; a helper's till puts it back on the card.
    if (how !== CARD && onCards > 0) await requireOwner();
    const toCards = how === CARD ? Math.min(refund, onCards) : 0;
    const restMethod = how === CARD ? "cash" : how;

    const ret: SaleReturn = {
      ...baseFields(ctx),
      sale_id: sale.id,
      customer_id: sale.customer_id ?? null,
      sale_number: sale.number,
      items: lines,
      total,
      refund,
      refund_method: refund > 0 ? (toCards > 0 ? CARD : restMethod) : null,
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

    // Back on the cards first, each with what it paid: the card's history shows it refunded,
    // against this sale. A card that has expired since is given a new end, as a new card would
    // have, or what went back on it could never be spent.
    const months = toCards > 0 ? (await currentBusiness())?.settings?.gift_card_months : undefined;
    const renewed: { code: string; expires_at: number | null }[] = [];
    let left = toCards;
    for (const r of rooms) {
      const amount = roundMoney(Math.min(r.room, left));
      if (!(amount > 0)) break;
      left = roundMoney(left - amount);
      const card = (await db.gift_cards.get(r.card_id)) as GiftCard | undefined;
      const end = card ? renewedExpiry(card, months, ctx.now) : undefined;
      if (card && end !== undefined) {
        await putRecord("gift_cards", { ...card, expires_at: end, updated_at: ctx.now });
        renewed.push({ code: card.code, expires_at: end });
      }
      const back = paymentRecord(
        ctx,
        { direction: "out", customer_id: sale.customer_id, sale_id: sale.id },
        { amount, method: CARD, reference: r.code, note: `Refund ${sale.number}` },
      );
      await putRecord("payments", { ...back, layaway_id: null, gift_card_id: r.card_id });
    }
    const rest = roundMoney(refund - toCards);
    if (rest > 0) {
      await putRecord(
        "payments",
        paymentRecord(
          ctx,
          { direction: "out", customer_id: sale.customer_id, sale_id: sale.customer_id ? null : sale.id },
          { amount: rest, method: restMethod, reference: "", note: `Refund ${sale.number}` },
        ),
      );
    }

    const customer = sale.customer_id ? await db.customers.get(sale.customer_id) : undefined;
    const money = await summaryMoney();
    const amounts = { number: sale.number, amount: money(total), refund: money(refund) };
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
        ...(renewed.length > 0 ? { cards_renewed: renewed } : {}),
      },
    });
    return ret;
  });
}

/** Undoes a live return inside the caller's write transaction. */
export async function undoReturnInside(ctx: WriteContext, ret: SaleReturn, reason: string): Promise<void> {
  const db = currentDb();
  await putRecord("returns", { ...ret, note: extendNote(ret.note, reason), deleted_at: ctx.now, updated_at: ctx.now });
  // Undone once, however many devices undo it before they sync: what the undoing writes
  // follows from the return.
  await logActivity(ctx, {
    id: derivedId("return-undone", ret.id),
    action: "return",
    target_type: "return",
    target_id: ret.id,
    summary: translateForLog("otLogReturnUndone", { number: ret.sale_number, amount: (await summaryMoney())(ret.total) }),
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
    perProduct.set(movement.product_id, roundQuantity((perProduct.get(movement.product_id) ?? 0) + movement.qty));
  }
  for (const [productId, qty] of perProduct) {
    await addStockMovement(ctx, { id: derivedId("return-undone", ret.id, productId), product_id: productId, qty: -qty, reason: "void", ref_id: ret.id, note: ret.sale_number });
  }

  if (ret.refund > 0) {
    const payments = (
      ret.customer_id
        ? await db.payments.where("customer_id").equals(ret.customer_id).toArray()
        : await db.payments.where("sale_id").equals(ret.sale_id).toArray()
    ) as Payment[];
    const refunds = refundPaymentsOf(ret, payments);
    for (const refund of refunds) {
      if (!refund.gift_card_id) continue;
      // Value put back on a card may since have been spent: taking it off again must not leave
      // the card owing.
      const card = (await db.gift_cards.get(refund.gift_card_id)) as GiftCard | undefined;
      if (card && card.deleted_at == null) refuseOverdraw(card, (await cardPayments(card.id)).filter((p) => p.id !== refund.id));
    }
    for (const refund of refunds) {
      await putRecord("payments", { ...refund, note: extendNote(refund.note, reason), deleted_at: ctx.now, updated_at: ctx.now });
    }
  }
}

/** Taking a return back cancels its refund and puts its stock right by hand: the owner's work. */
export async function undoReturn(id: string, reason = ""): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const ret = (await currentDb().returns.get(id)) as SaleReturn | undefined;
    if (!ret || ret.deleted_at != null) return;
    await undoReturnInside(ctx, ret, reason);
  });
}
