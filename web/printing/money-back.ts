// How a return's money went back, in the words of a receipt: plain types and texts, so that the
// public receipt page needs nothing of the shop's records to tell it.
import { formatDate } from "../lib/i18n/format";
import { mobileMoneyLabel } from "../lib/region/current";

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
  const code = back.code ?? "";
  if (back.method !== "gift_card" || !code) return t("rcptRefunded", { method: methodLabel(back.method, t) });
  return back.expires_at != null ? t("rcptBackOnCard", { code, date: formatDate(back.expires_at, language) }) : t("rcptBackOnCardNoEnd", { code });
}
