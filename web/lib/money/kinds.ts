import type { PaymentLike, SaleLike } from "./types";

// How a gift card sale is written, and what reports count as a sale, are the records' own (the
// shop list's takings of the day read them too): they sit on the floor, web/data/basics.
export { GIFT_CARD_LINE, giftCardLineName, isGiftCardSale, isRealSale } from "../../data/basics/sale-kinds";

/** What a customer can owe on: sales (gift-card ones included) and opening balances. */
export function isOwingSale(sale: SaleLike): boolean {
  return (sale.kind === "sale" || sale.kind === "opening") && sale.status === "open" && sale.deleted_at == null;
}

/** A deposit on a layaway that has not become a sale yet. */
export function isUnattachedLayawayPayment(payment: Pick<PaymentLike, "layaway_id" | "sale_id">): boolean {
  return Boolean(payment.layaway_id) && !payment.sale_id;
}
