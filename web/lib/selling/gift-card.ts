import { currentDb } from "../../data/db";
import { baseFields, putRecord, type WriteContext } from "../../data/writer";
import { roundMoney } from "../money";
import { GIFT_CARD_UNKNOWN } from "./errors";
import type { Payment, Sale } from "./types";

interface GiftCard {
  id: string;
  code: string;
  value: number;
  status: string;
  expires_at: number | null;
  deleted_at: number | null;
}

/** A card's balance is never stored: its value less what live payments took off it (net). */
export function netCardPayments(cardId: string, payments: Payment[]): number {
  let net = 0;
  for (const payment of payments) {
    if (payment.deleted_at != null || payment.gift_card_id !== cardId) continue;
    net = roundMoney(net + (payment.direction === "in" ? payment.amount : -payment.amount));
  }
  return net;
}

export async function cardPayments(cardId: string): Promise<Payment[]> {
  // Payments have no index on the card: cards are few and this runs only for card payments.
  const rows = await currentDb().payments.filter((payment) => payment.gift_card_id === cardId).toArray();
  return rows as Payment[];
}

export function cardBalance(card: Pick<GiftCard, "id" | "value">, payments: Payment[]): number {
  return roundMoney(Math.max(card.value - netCardPayments(card.id, payments), 0));
}

/** The card's problem with taking `amount` off it, or nothing when it can. */
export function cardProblem(card: GiftCard, payments: Payment[], amount: number, now: number): string | undefined {
  const balance = cardBalance(card, payments);
  if (card.status === "void") return "void";
  if (balance <= 0) return "used";
  if (card.expires_at != null && card.expires_at < now) return "expired";
  if (!(amount > 0)) return "bad_amount";
  if (roundMoney(amount) > balance) return "over_balance";
  return undefined;
}

export async function loadLiveCard(id: string): Promise<GiftCard> {
  const card = (await currentDb().gift_cards.get(id)) as GiftCard | undefined;
  if (!card || card.deleted_at != null) throw new Error(GIFT_CARD_UNKNOWN);
  return card;
}

/** Spends part of a card on a sale; the card is checked again here, inside the sale's write. */
export async function redeemGiftCard(
  ctx: WriteContext,
  sale: Pick<Sale, "id" | "customer_id">,
  use: { id: string; amount: number },
): Promise<Payment> {
  const card = await loadLiveCard(use.id);
  const problem = cardProblem(card, await cardPayments(card.id), use.amount, ctx.now);
  if (problem) throw new Error(`gift_card_${problem}`);
  const payment: Payment = {
    ...baseFields(ctx),
    direction: "in",
    customer_id: sale.customer_id ?? null,
    supplier_id: null,
    sale_id: sale.id,
    purchase_id: null,
    amount: roundMoney(use.amount),
    method: "gift_card",
    reference: card.code,
    note: "",
    paid_at: ctx.now,
    created_by: ctx.created_by,
    layaway_id: null,
    gift_card_id: card.id,
  };
  return putRecord("payments", payment);
}
