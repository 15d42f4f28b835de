// Gift cards: a card is a record with a code and a value; what is left on it is never stored
// but worked out from the payments that name it, so a removed payment gives the money back.
import { currentBusiness } from "../../data/business";
import { currentDb, documentNumber, newId } from "../../data/db";
import { receiptToken } from "../../data/receipt-token";
import { requireOwner } from "../../data/right-check";
import { baseFields, putRecord, writeContext, writeTransaction, type WriteContext } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { giftCardLineName, roundMoney } from "../money";
import { GIFT_CARD_UNKNOWN } from "./errors";
import { extendNote } from "./lines";
import type { Payment, Sale } from "./types";

export interface GiftCard {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  code: string;
  value: number;
  sale_id: string | null;
  customer_id: string | null;
  customer_name: string;
  phone: string;
  expires_at: number | null;
  status: "active" | "void";
  note: string;
  issued_at: number;
  created_by: string;
  /**
   * Kept by the backend, never written here: how much the card's payments came to beyond its
   * value once spendings of several devices met there. Read where the payments are not.
   */
  overspent?: number;
}

export type GiftCardStatus = "active" | "used" | "expired" | "void";
export type GiftProblem = "unknown" | "void" | "used" | "expired" | "bad_amount" | "over_balance";

export interface GiftCardState {
  card: GiftCard;
  balance: number;
  status: GiftCardStatus;
  /**
   * Spent beyond the value: each device refuses to take more than it knows is left, but two
   * devices that had not synced may each have taken it. Both payments stand, the goods having
   * gone, and the card shows what it was spent past its value.
   */
  overspent: number;
}

export type GiftCardCheck = { ok: true; state: GiftCardState } | { ok: false; problem: GiftProblem; state: GiftCardState | null };

export interface GiftHistoryEntry {
  at: number;
  kind: "issued" | "spent" | "refunded" | "void";
  amount: number;
  sale_id: string | null;
}

type CardLike = Pick<GiftCard, "id" | "value" | "status" | "expires_at">;
type PaymentLike = Pick<Payment, "gift_card_id" | "direction" | "amount" | "deleted_at">;

/** No 0/O, 1/I/L, 2/Z, 5/S or 8/B: a code read out over the phone cannot be mistaken. */
export const GIFT_CODE_ALPHABET = "34679ACDEFGHJKMNPQRTUVWXY";
export const DEFAULT_GIFT_CARD_MONTHS = 12;

export function normaliseGiftCode(text: string): string {
  return String(text ?? "").toUpperCase().replace(/[^A-Z0-9]/g, "");
}

export function newGiftCardCode(inUse: ReadonlySet<string>): string {
  for (;;) {
    const draws = crypto.getRandomValues(new Uint32Array(8));
    let code = "";
    for (const n of draws) code += GIFT_CODE_ALPHABET[n % GIFT_CODE_ALPHABET.length];
    if (!inUse.has(code)) return code;
  }
}

/** The end of the day that many calendar months on (a 31st runs into the next month), or never. */
export function giftCardExpiry(months: unknown, now: number): number | null {
  const m = months == null ? DEFAULT_GIFT_CARD_MONTHS : Number(months);
  if (!(m > 0)) return null;
  const d = new Date(now);
  d.setMonth(d.getMonth() + Math.round(m));
  d.setHours(23, 59, 59, 999);
  return d.getTime();
}

/** Spent (in) less put back (out), over the live payments that name the card. */
export function netCardPayments(cardId: string, payments: readonly PaymentLike[]): number {
  let net = 0;
  for (const p of payments) {
    if (p.deleted_at != null || p.gift_card_id !== cardId) continue;
    net += p.direction === "in" ? p.amount : -p.amount;
  }
  return roundMoney(net);
}

export function giftCardState<C extends CardLike>(card: C, payments: readonly PaymentLike[], now: number): GiftCardState {
  const net = netCardPayments(card.id, payments);
  const balance = roundMoney(Math.max(card.value - net, 0));
  // The backend's mark also knows what this device may not: payments of devices not pulled
  // yet, and a card whose sale was voided elsewhere, which is worth nothing against them.
  const overspent = roundMoney(Math.max(net - card.value, Number((card as { overspent?: unknown }).overspent) || 0, 0));
  const status: GiftCardStatus =
    card.status === "void" ? "void" : balance <= 0 ? "used" : card.expires_at != null && card.expires_at < now ? "expired" : "active";
  return { card: card as unknown as GiftCard, balance, status, overspent };
}

/**
 * The cards spent past their value as the backend marked them, for screens that do not read
 * the payments (Today); newest issued first. A void card is among them: its sale was voided
 * on one device while it was spent on another, and the money of both has gone.
 */
export function overspentCards(cards: readonly GiftCard[]): GiftCard[] {
  return cards
    .filter((c) => c.deleted_at == null && Number(c.overspent) > 0)
    .sort((a, b) => b.issued_at - a.issued_at);
}

export function giftCardStates(cards: readonly GiftCard[], payments: readonly PaymentLike[], now: number): GiftCardState[] {
  const byCard = new Map<string, PaymentLike[]>();
  for (const p of payments) {
    if (!p.gift_card_id) continue;
    const list = byCard.get(p.gift_card_id);
    if (list) list.push(p);
    else byCard.set(p.gift_card_id, [p]);
  }
  return cards
    .filter((c) => c.deleted_at == null)
    .map((c) => giftCardState(c, byCard.get(c.id) ?? [], now))
    .sort((a, b) => b.card.issued_at - a.card.issued_at);
}

export function giftCardsOwed(states: readonly GiftCardState[]): number {
  return roundMoney(states.reduce((sum, s) => (s.status === "active" ? sum + s.balance : sum), 0));
}

export function checkGiftCard(code: string, amount: number, cards: readonly GiftCard[], payments: readonly PaymentLike[], now: number): GiftCardCheck {
  const wanted = normaliseGiftCode(code);
  const card = cards.find((c) => c.deleted_at == null && c.code === wanted);
  if (!card) return { ok: false, problem: "unknown", state: null };
  const state = giftCardState(card, payments, now);
  if (state.status !== "active") return { ok: false, problem: state.status, state };
  if (!(amount > 0)) return { ok: false, problem: "bad_amount", state };
  if (roundMoney(amount) > state.balance) return { ok: false, problem: "over_balance", state };
  return { ok: true, state };
}

export function giftCardHistory(card: GiftCard, payments: readonly Payment[]): GiftHistoryEntry[] {
  const out: GiftHistoryEntry[] = [{ at: card.issued_at, kind: "issued", amount: card.value, sale_id: card.sale_id }];
  for (const p of payments) {
    if (p.deleted_at != null || p.gift_card_id !== card.id) continue;
    out.push({ at: p.paid_at, kind: p.direction === "in" ? "spent" : "refunded", amount: p.amount, sale_id: p.sale_id });
  }
  if (card.status === "void") out.push({ at: card.updated_at, kind: "void", amount: 0, sale_id: null });
  return out.sort((a, b) => a.at - b.at);
}

export interface CardRoom {
  card_id: string;
  code: string;
  /** What the card paid of the sale and has not had back. */
  room: number;
  /** The card's end as it stands, null for none. */
  expires_at: number | null;
}

type SalePaymentLike = Pick<Payment, "id" | "sale_id" | "gift_card_id" | "direction" | "amount" | "deleted_at" | "paid_at" | "reference">;

/**
 * Where money given back for a sale goes first: each card that paid part of it, in the order
 * they were used, with what it paid and has not had back. A card voided or gone takes nothing
 * back.
 */
export function cardRooms(saleId: string, payments: readonly SalePaymentLike[], cards: readonly Pick<GiftCard, "id" | "code" | "status" | "deleted_at" | "expires_at">[]): CardRoom[] {
  const usable = new Map(cards.filter((c) => c.deleted_at == null && c.status !== "void").map((c) => [c.id, c]));
  const rooms = new Map<string, CardRoom>();
  const onSale = payments
    .filter((p) => p.deleted_at == null && p.sale_id === saleId && p.gift_card_id && usable.has(p.gift_card_id))
    .sort((a, b) => a.paid_at - b.paid_at || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  for (const p of onSale) {
    const id = p.gift_card_id!;
    let room = rooms.get(id);
    if (!room) rooms.set(id, (room = { card_id: id, code: usable.get(id)!.code, room: 0, expires_at: usable.get(id)!.expires_at ?? null }));
    room.room = roundMoney(room.room + (p.direction === "in" ? p.amount : -p.amount));
  }
  return [...rooms.values()].filter((r) => r.room > 0);
}

// ---- reading inside a write ----

/** The payments that name a card; cards are few, and this runs only where a card is used. */
export async function cardPayments(cardId: string): Promise<Payment[]> {
  return (await currentDb().payments.filter((p) => p.gift_card_id === cardId).toArray()) as Payment[];
}

export async function loadLiveCard(id: string): Promise<GiftCard> {
  const card = (await currentDb().gift_cards.get(id)) as GiftCard | undefined;
  if (!card || card.deleted_at != null) throw new Error(GIFT_CARD_UNKNOWN);
  return card;
}

/**
 * Refuses a change to a card's payments that would take more off the card than its value:
 * `payments` is what the card's payments would be after the change.
 */
export function refuseOverdraw(card: GiftCard, payments: readonly PaymentLike[]): void {
  if (netCardPayments(card.id, payments) > roundMoney(card.value) + 0.001) throw new Error("gift_card_over_balance");
}

/**
 * The end a card gets when value goes back on it after it expired: what a card made now would
 * get, so that what goes back can be spent. A card still running keeps its end.
 */
export function renewedExpiry(card: Pick<GiftCard, "expires_at">, months: unknown, now: number): number | null | undefined {
  if (card.expires_at == null || card.expires_at >= now) return undefined;
  return giftCardExpiry(months, now);
}

// ---- writers ----

export interface CardRequest {
  value: number;
  customer_id?: string | null;
  customer_name?: string;
  phone?: string;
  note?: string;
}

async function makeCard(ctx: WriteContext, request: CardRequest, saleId: string | null): Promise<GiftCard> {
  const value = roundMoney(Number(request.value));
  if (!(value > 0)) throw new Error("bad_amount");
  const db = currentDb();
  const inUse = new Set((await db.gift_cards.toArray()).map((c) => String(c.code)));
  const business = await currentBusiness();
  return {
    ...baseFields(ctx),
    code: newGiftCardCode(inUse),
    value,
    sale_id: saleId,
    customer_id: request.customer_id ?? null,
    customer_name: String(request.customer_name ?? "").trim(),
    phone: String(request.phone ?? "").trim(),
    expires_at: giftCardExpiry(business?.settings?.gift_card_months, ctx.now),
    status: "active",
    note: String(request.note ?? "").trim(),
    issued_at: ctx.now,
    created_by: ctx.created_by,
  };
}

/** A card sold: a one-line sale of the card (no VAT, not counted as a sale), its payment, the card. */
export async function sellGiftCard(request: CardRequest & { method: string; reference?: string }): Promise<{ card: GiftCard; sale: Sale }> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const saleId = newId();
    const card = await makeCard(ctx, request, saleId);
    const sale: Sale = {
      ...baseFields(ctx),
      id: saleId,
      kind: "sale",
      number: await documentNumber("sale"),
      customer_id: card.customer_id,
      customer_name: card.customer_name,
      items: [{ product_id: null, name: giftCardLineName(card.code), unit: "", factor: 1, qty: 1, price: card.value, line_total: card.value }],
      subtotal: card.value,
      vat_rate: 0,
      vat_amount: 0,
      total: card.value,
      due_date: null,
      notes: "",
      status: "open",
      converted_sale_id: null,
      sold_at: ctx.now,
      created_by: ctx.created_by,
      receipt_token: receiptToken(ctx.business_id, saleId),
      served_by: "",
    };
    await putRecord("sales", sale);
    const payment: Payment = {
      ...baseFields(ctx),
      direction: "in",
      customer_id: sale.customer_id,
      supplier_id: null,
      sale_id: sale.id,
      purchase_id: null,
      amount: card.value,
      method: request.method,
      reference: String(request.reference ?? "").trim(),
      note: "",
      paid_at: ctx.now,
      created_by: ctx.created_by,
    };
    await putRecord("payments", payment);
    await putRecord("gift_cards", card);
    return { card, sale };
  });
}

/** A card given away: no sale and no money in. A promotion is the owner's to give. */
export async function issueGiftCard(request: CardRequest): Promise<GiftCard> {
  await requireOwner();
  const ctx = await writeContext();
  return writeTransaction(async () => putRecord("gift_cards", await makeCard(ctx, request, null)));
}

/** Spends part of a card on a sale; the card is checked again here, inside the sale's write. */
export async function redeemGiftCard(ctx: WriteContext, sale: Pick<Sale, "id" | "customer_id">, use: { id: string; amount: number }): Promise<Payment> {
  const card = await loadLiveCard(use.id);
  const check = checkGiftCard(card.code, use.amount, [card], await cardPayments(card.id), ctx.now);
  if (!check.ok) throw new Error(`gift_card_${check.problem}`);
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

export async function voidGiftCard(id: string, reason = ""): Promise<void> {
  await requireOwner();
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const card = (await currentDb().gift_cards.get(id)) as GiftCard | undefined;
    if (!card || card.deleted_at != null || card.status === "void") return;
    const balance = roundMoney(Math.max(card.value - netCardPayments(card.id, await cardPayments(card.id)), 0));
    const why = String(reason ?? "").trim();
    await putRecord("gift_cards", { ...card, status: "void", note: extendNote(card.note, why), updated_at: ctx.now });
    await logActivity(ctx, {
      action: "gift_card_void",
      target_type: "gift_card",
      target_id: card.id,
      summary: translateForLog("otLogGiftCardVoid", { code: card.code, balance: (await summaryMoney())(balance) }),
      details: { code: card.code, value: card.value, balance, reason: why },
    });
  });
}
