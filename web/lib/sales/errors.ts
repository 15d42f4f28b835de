// The refusals of the selling writers as the screen's own messages.
import { NOT_ALLOWED, OWNER_ONLY } from "../../data/right-check";
import { ownValue } from "../own";
import { GIFT_CARD_NOT_RETURNABLE, GIFT_CARD_SPENT, PAYMENT_GONE, PAYMENT_NOT_POSITIVE, RETURN_NEEDS_OPEN_SALE, SellingError } from "../selling/errors";

const KNOWN: Record<string, string> = {
  [NOT_ALLOWED]: "helperNotAllowed",
  [OWNER_ONLY]: "ownerOnlyDo",
  [RETURN_NEEDS_OPEN_SALE]: "retNeedsOpenSale",
  [GIFT_CARD_NOT_RETURNABLE]: "retGiftCard",
  [GIFT_CARD_SPENT]: "lgGiftSpentNoCancel",
  [PAYMENT_GONE]: "payGone",
  [PAYMENT_NOT_POSITIVE]: "amountRequired",
};

/** The dictionary key (and its values) that explains a failed write; a stranger is "somethingWrong". */
export function sellingErrorKey(error: unknown): { key: string; vars?: Record<string, string | number> } {
  if (error instanceof SellingError) return { key: error.key, vars: error.vars as Record<string, string | number> | undefined };
  const message = error instanceof Error ? error.message : String(error);
  return { key: ownValue(KNOWN, message) ?? "somethingWrong" };
}
