import { translateForLog } from "../activity";

// The selling writers fail with these texts; screens show their own translated messages.
export const RETURN_NEEDS_OPEN_SALE = "Only an open sale can have a return";
export const GIFT_CARD_NOT_RETURNABLE = "A gift card cannot be returned";
export const PAYMENT_GONE = "This payment no longer exists";
export const PAYMENT_NOT_POSITIVE = "A payment must be more than 0";
export const QUOTE_NOT_EDITABLE = "Only an open quote can be changed";
export const QUOTE_NEEDS_ITEMS = "A quote needs at least one item";
export const GIFT_CARD_SPENT = "gift_card_spent";
export const GIFT_CARD_UNKNOWN = "gift_card_unknown";

/**
 * A refusal that the screens show as it is: the message is already in the device's language,
 * `code` stays the same in every language.
 */
export class SellingError extends Error {
  constructor(
    readonly code: "more_than_sold" | "bad_quantity" | "bad_price" | "quote_not_open" | "gift_card_method" | "nothing_owed",
    readonly key: string,
    readonly vars?: Record<string, unknown>,
  ) {
    super(translateForLog(key, vars));
    this.name = "SellingError";
  }
}
