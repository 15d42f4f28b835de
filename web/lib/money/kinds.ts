import type { PaymentLike, SaleLike } from "./types";

/** The name of the one line of a sale that sold a gift card: "Gift card " and the card's code. */
export const GIFT_CARD_LINE = /^Gift card [A-Z0-9]{8}$/;

export function giftCardLineName(code: string): string {
  return `Gift card ${code}`;
}

export function isGiftCardSale(sale: Pick<SaleLike, "items">): boolean {
  const items = sale.items ?? [];
  return items.length === 1 && items[0].product_id == null && GIFT_CARD_LINE.test(String(items[0].name));
}

/** What reports count as a sale: gift cards sold bring money in but are not sales. */
export function isRealSale(sale: SaleLike): boolean {
  return sale.kind === "sale" && sale.status === "open" && sale.deleted_at == null && !isGiftCardSale(sale);
}

/** What a customer can owe on: sales (gift-card ones included) and opening balances. */
export function isOwingSale(sale: SaleLike): boolean {
  return (sale.kind === "sale" || sale.kind === "opening") && sale.status === "open" && sale.deleted_at == null;
}

/** A deposit on a layaway that has not become a sale yet. */
export function isUnattachedLayawayPayment(payment: Pick<PaymentLike, "layaway_id" | "sale_id">): boolean {
  return Boolean(payment.layaway_id) && !payment.sale_id;
}
