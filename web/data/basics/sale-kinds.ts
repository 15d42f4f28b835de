// What a sale record is, as its own fields say. A gift card sold is written as a sale of one line
// named for the card: it brings money in, but reports do not count it as a sale.

/** The name of the one line of a sale that sold a gift card: "Gift card " and the card's code. */
export const GIFT_CARD_LINE = /^Gift card [A-Z0-9]{8}$/;

export function giftCardLineName(code: string): string {
  return `Gift card ${code}`;
}

interface Lines {
  items?: readonly { product_id?: string | null; name?: unknown }[] | null;
}

export function isGiftCardSale(sale: Lines): boolean {
  const items = sale.items ?? [];
  return items.length === 1 && items[0].product_id == null && GIFT_CARD_LINE.test(String(items[0].name));
}

/** What reports count as a sale: gift cards sold bring money in but are not sales. */
export function isRealSale(sale: Lines & { kind: string; status: string; deleted_at?: number | null }): boolean {
  return sale.kind === "sale" && sale.status === "open" && sale.deleted_at == null && !isGiftCardSale(sale);
}
