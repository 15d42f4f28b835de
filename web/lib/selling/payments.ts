import { currentDb } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { customerBalances, isOwingSale, roundMoney } from "../money";
import { PAYMENT_GONE, PAYMENT_NOT_POSITIVE, SellingError } from "./errors";
import { cardPayments, checkGiftCard, loadLiveCard, refuseOverdraw } from "./gift-card";
import { extendNote } from "./lines";
import type { Payment, PaymentEntry, PaymentLink, Sale, SaleReturn } from "./types";

/** A payment record as every writer builds it; nothing is checked here. */
export function paymentRecord(ctx: WriteContext, link: PaymentLink, entry: PaymentEntry): Payment {
  return {
    ...baseFields(ctx),
    direction: link.direction,
    customer_id: link.customer_id ?? null,
    supplier_id: link.supplier_id ?? null,
    sale_id: link.sale_id ?? null,
    purchase_id: link.purchase_id ?? null,
    amount: roundMoney(entry.amount),
    method: entry.method,
    reference: String(entry.reference ?? "").trim(),
    note: String(entry.note ?? "").trim(),
    paid_at: ctx.now,
    created_by: ctx.created_by,
  };
}

/** The forms refuse amounts that are not above 0; this writes what it is given. */
export async function writePayment(link: PaymentLink, entry: PaymentEntry): Promise<Payment> {
  const ctx = await writeContext();
  return writeTransaction(() => putRecord("payments", paymentRecord(ctx, link, entry)));
}

export function recordCustomerPayment(customerId: string, entry: PaymentEntry): Promise<Payment> {
  return writePayment({ direction: "in", customer_id: customerId }, entry);
}

/**
 * A later payment on one sale. On a customer's sale it names the customer too, as a payment
 * taken with the sale at the till does: it is that customer's money, and their statement and
 * balance must show it (beyond what is owed, as the customer's credit). A walk-in sale has no
 * one to hold money beyond what it owes, so no more than that is taken and the rest is the
 * payer's change: were it recorded, the day's cash would hold money that no balance shows.
 */
export async function recordSalePayment(saleId: string, entry: PaymentEntry): Promise<Payment> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const sale = (await db.sales.get(saleId)) as Sale | undefined;
    const link: PaymentLink = { direction: "in", customer_id: sale?.customer_id ?? null, sale_id: saleId };
    let amount = roundMoney(entry.amount);
    if (sale && !sale.customer_id && isOwingSale(sale)) {
      const [payments, returns] = await Promise.all([db.payments.where("sale_id").equals(saleId).toArray(), db.returns.where("sale_id").equals(saleId).toArray()]);
      const owed = customerBalances([sale], payments as Payment[], returns as SaleReturn[]).outstanding.get(saleId) ?? 0;
      if (!(owed > 0)) throw new SellingError("nothing_owed", "sellNothingOwed");
      amount = Math.min(amount, owed);
    }
    return putRecord("payments", paymentRecord(ctx, link, { ...entry, amount }));
  });
}

/** Paying suppliers is the owner's, like the purchases it pays for. */
export async function recordSupplierPayment(supplierId: string, entry: PaymentEntry): Promise<Payment> {
  await requireOwner();
  return writePayment({ direction: "out", supplier_id: supplierId }, entry);
}

async function livePayment(id: string): Promise<Payment | undefined> {
  const payment = (await currentDb().payments.get(id)) as Payment | undefined;
  return payment && payment.deleted_at == null ? payment : undefined;
}

export async function cancelPayment(id: string, reason = ""): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const payment = await livePayment(id);
    if (!payment) return;
    if (payment.gift_card_id && payment.direction === "out") {
      // Money put back on a card may since have been spent: taking it off again must not leave
      // the card owing.
      const card = (await currentDb().gift_cards.get(payment.gift_card_id)) as Parameters<typeof refuseOverdraw>[0] | undefined;
      if (card && card.deleted_at == null) refuseOverdraw(card, (await cardPayments(card.id)).filter((p) => p.id !== payment.id));
    }
    await cancelPaymentInside(ctx, payment, reason);
  });
}

/**
 * Marks a live payment cancelled inside the caller's write, with its activity entry. Cancelling
 * happens once per payment: two devices that cancel it write one entry.
 */
export async function cancelPaymentInside(ctx: WriteContext, payment: Payment, reason: string): Promise<void> {
  await putRecord("payments", {
    ...payment,
    note: extendNote(payment.note, reason),
    deleted_at: ctx.now,
    updated_at: ctx.now,
  });
  const why = String(reason ?? "").trim();
  await logActivity(ctx, {
    id: derivedId("payment-cancelled", payment.id),
    action: "payment_delete",
    target_type: "payment",
    target_id: payment.id,
    summary: translateForLog(payment.direction === "out" ? "otLogPaymentOutDelete" : "otLogPaymentInDelete", {
      amount: (await summaryMoney())(payment.amount),
    }),
    details: {
      amount: payment.amount,
      direction: payment.direction,
      method: payment.method,
      reference: payment.reference,
      paid_at: payment.paid_at,
      recorded_by: payment.created_by,
      ...(why ? { reason: why } : {}),
    },
  });
}

/**
 * The payments a return's refund was given with, among `payments` (the customer's, or for a
 * walk-in sale the sale's): out, no supplier, same customer, written with the return, adding up
 * to its refund. One payment, or the part put back on gift cards beside the rest.
 */
export function refundPaymentsOf(ret: Pick<SaleReturn, "created_at" | "refund" | "customer_id">, payments: readonly Payment[]): Payment[] {
  const written = payments.filter(
    (p) =>
      p.deleted_at == null &&
      p.direction === "out" &&
      !p.supplier_id &&
      p.created_at === ret.created_at &&
      (p.customer_id ?? null) === (ret.customer_id ?? null),
  );
  const one = written.find((p) => p.amount === ret.refund);
  if (one) return [one];
  let sum = 0;
  for (const p of written) sum = roundMoney(sum + p.amount);
  return written.length > 1 && sum === roundMoney(ret.refund) ? written : [];
}

/** The return whose refund this payment is (or is part of), when it is one. */
export async function returnRefunded(payment: Payment): Promise<SaleReturn | undefined> {
  if (payment.direction !== "out" || payment.supplier_id) return undefined;
  const db = currentDb();
  const candidates = (
    payment.customer_id
      ? await db.returns.where("customer_id").equals(payment.customer_id).toArray()
      : payment.sale_id
        ? await db.returns.where("sale_id").equals(payment.sale_id).toArray()
        : []
  ) as SaleReturn[];
  const mine = candidates.filter(
    (ret) => ret.deleted_at == null && ret.refund > 0 && ret.created_at === payment.created_at && (ret.customer_id ?? null) === (payment.customer_id ?? null),
  );
  if (mine.length === 0) return undefined;
  const payments = (
    payment.customer_id
      ? await db.payments.where("customer_id").equals(payment.customer_id).toArray()
      : await db.payments.where("sale_id").equals(payment.sale_id!).toArray()
  ) as Payment[];
  return mine.find((ret) => refundPaymentsOf(ret, payments).some((p) => p.id === payment.id));
}

/**
 * A payment is never changed in place: the old one is marked deleted and a corrected one takes
 * its place, keeping when it was paid and who recorded it.
 */
export async function editPayment(id: string, entry: PaymentEntry): Promise<string> {
  await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const old = await livePayment(id);
    if (!old) throw new Error(PAYMENT_GONE);
    const amount = roundMoney(Number(entry.amount));
    if (!(amount > 0)) throw new Error(PAYMENT_NOT_POSITIVE);
    // Money on a gift card is spent by redeeming that card, which names it and checks what it
    // holds; a correction cannot make a cash payment into one.
    if (entry.method === "gift_card" && old.method !== "gift_card") {
      throw new SellingError("gift_card_method", "sellGiftCardMethod");
    }

    if (old.gift_card_id) {
      // The old payment comes off the card first. Taking more from the card is a new spend and
      // is checked as one (void, expired, over what is left); whatever the change, the card's
      // payments may never add up to more than its value.
      const card = await loadLiveCard(old.gift_card_id);
      const others = (await cardPayments(card.id)).filter((p) => p.id !== old.id);
      if (old.direction === "in" && amount > old.amount) {
        const check = checkGiftCard(card.code, amount, [card], others, ctx.now);
        if (!check.ok) throw new Error(`gift_card_${check.problem}`);
      }
      refuseOverdraw(card, [...others, { gift_card_id: card.id, direction: old.direction, amount, deleted_at: null }]);
    }
    const refundOf = await returnRefunded(old);

    await putRecord("payments", { ...old, deleted_at: ctx.now, updated_at: ctx.now });
    const method = old.method === "gift_card" ? "gift_card" : entry.method;
    const replacement: Payment = {
      ...baseFields(ctx),
      // A payment is corrected once: two devices correcting it write one replacement, and the
      // later correction stands, rather than each adding money of its own.
      id: derivedId("payment-replaced", old.id),
      // A refund keeps the moment it was written with its return, so that undoing the return
      // still finds it.
      ...(refundOf ? { created_at: old.created_at } : {}),
      direction: old.direction,
      customer_id: old.customer_id ?? null,
      supplier_id: old.supplier_id ?? null,
      sale_id: old.sale_id ?? null,
      purchase_id: old.purchase_id ?? null,
      amount,
      method,
      reference: String(entry.reference ?? "").trim(),
      note: String(entry.note ?? "").trim(),
      paid_at: old.paid_at,
      created_by: old.created_by,
      layaway_id: old.layaway_id ?? null,
      gift_card_id: old.gift_card_id ?? null,
    };
    await putRecord("payments", replacement);
    if (refundOf) {
      // A refund given with one payment follows it; one split between a card and the rest
      // keeps its method and changes by what this part changed.
      const alone = refundOf.refund === old.amount;
      const refund = alone ? amount : roundMoney(refundOf.refund - old.amount + amount);
      await putRecord("returns", { ...refundOf, refund, refund_method: alone ? method : refundOf.refund_method, updated_at: ctx.now });
    }

    await logActivity(ctx, {
      action: "payment_edit",
      target_type: "payment",
      target_id: replacement.id,
      summary: translateForLog("otLogPaymentEdit", { before: (await summaryMoney())(old.amount), after: (await summaryMoney())(amount) }),
      details: {
        replaced: old.id,
        before: { amount: old.amount, method: old.method, reference: old.reference },
        after: { amount, method, reference: replacement.reference },
      },
    });
    return replacement.id;
  });
}
