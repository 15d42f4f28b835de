import { translateForLog } from "../activity";

/**
 * A purchase the writer will not keep: a quantity that is not above 0 or a cost below 0 would
 * take stock off and money in where the shop bought goods. The message is already in the
 * device's language; `code` is the same in every language.
 */
export class PurchaseError extends Error {
  constructor(
    readonly code: "bad_quantity" | "bad_cost",
    key: string,
    vars?: Record<string, unknown>,
  ) {
    super(translateForLog(key, vars));
    this.name = "PurchaseError";
  }
}
