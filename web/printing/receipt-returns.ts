// What a sale's receipt says of its returns: the goods that came back and how their value went
// back, each way with its amount, so that a receipt read after a return adds up.
import { roundMoney } from "../lib/money";
import { refundPaymentsOf, type GiftCard, type Payment, type SaleReturn } from "../lib/selling";
import type { ReceiptMoneyBack, ReceiptReturn } from "./money-back";

export type { ReceiptMoneyBack, ReceiptReturn } from "./money-back";

type CardLike = Pick<GiftCard, "id" | "code" | "expires_at">;

/**
 * The live returns of a sale, oldest first, with the payments their refunds went out as
 * (among `payments`: the customer's or the sale's, as the refunds name them). A refund whose
 * payments have not arrived on this device yet is told by the return's own method.
 */
export function receiptReturns(saleId: string, returns: readonly SaleReturn[], payments: readonly Payment[], cards: readonly CardLike[]): ReceiptReturn[] {
  const byId = new Map(cards.map((c) => [c.id, c]));
  return returns
    .filter((r) => r.sale_id === saleId && r.deleted_at == null)
    .sort((a, b) => a.returned_at - b.returned_at)
    .map((ret) => {
      const refund = roundMoney(Math.max(Number(ret.refund) || 0, 0));
      const paid = refund > 0 ? refundPaymentsOf(ret, payments) : [];
      const back: ReceiptMoneyBack[] = paid.map((p) => {
        if (!p.gift_card_id) return { method: p.method, amount: p.amount };
        const card = byId.get(p.gift_card_id);
        return { method: "gift_card", amount: p.amount, code: card?.code ?? p.reference, expires_at: card ? card.expires_at : null };
      });
      if (back.length === 0 && refund > 0) back.push({ method: ret.refund_method || "cash", amount: refund });
      return {
        id: ret.id,
        returned_at: ret.returned_at,
        items: (ret.items ?? []).map((l) => ({ name: l.name, qty: l.qty, unit: l.unit })),
        total: ret.total,
        back,
        off_owed: roundMoney(Math.max(ret.total - refund, 0)),
      };
    });
}
