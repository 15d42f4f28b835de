// What a sale's receipt says of its returns: the goods that came back and how their value went
// back, each way with its amount, so that a receipt read after a return adds up.
import { formatDate } from "../lib/i18n/format";
import { roundMoney } from "../lib/money";
import { mobileMoneyLabel } from "../lib/region/current";
import { refundPaymentsOf, type GiftCard, type Payment, type SaleReturn } from "../lib/selling";

/** One way a return's money went back. */
export interface ReceiptMoneyBack {
  /** `cash`, `mpesa`, `bank` or `gift_card`. */
  method: string;
  amount: number;
  /** The gift card it went back on, and the day that card can be used until (null: no end). */
  code?: string;
  expires_at?: number | null;
}

export interface ReceiptReturn {
  id: string;
  returned_at: number;
  items: { name: string; qty: number; unit: string }[];
  total: number;
  back: ReceiptMoneyBack[];
  /** The part of the return that came off what was still owed rather than going back. */
  off_owed: number;
}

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

/** A payment method's name as the screens and receipts show it. */
export function methodLabel(method: string, t: (key: string) => string): string {
  switch (method) {
    case "cash":
      return t("methodCash");
    case "mpesa":
      return mobileMoneyLabel(t);
    case "bank":
      return t("methodBank");
    case "gift_card":
      return t("lgMethodGiftCard");
    default:
      return method;
  }
}

/** How one part of a return's money went back, in words (its amount stands beside it). */
export function moneyBackText(back: ReceiptMoneyBack, t: (key: string, vars?: Record<string, string | number>) => string, language: string): string {
  if (back.method !== "gift_card") return t("rcptRefunded", { method: methodLabel(back.method, t) });
  const code = back.code ?? "";
  return back.expires_at != null ? t("rcptBackOnCard", { code, date: formatDate(back.expires_at, language) }) : t("rcptBackOnCardNoEnd", { code });
}
