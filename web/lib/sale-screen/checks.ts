// The checks a save goes through, in order; the first that fails stops it with its message.
import { creditOverLimit, parseAmount, roundMoney, type SaleLine } from "../money";
import { normalizeSerial } from "../tracking/serials";
import { helperDiscountCheck, stripLineOff, type CartLine, type DiscountChoice } from "./discounts";
import type { CartProduct } from "./cart";

export { normalizeSerial, soldSerials } from "../tracking/serials";

export type PayMode = "full" | "part" | "credit";

export interface Message {
  key: string;
  vars?: Record<string, unknown>;
  /** Placeholders filled with the translation of another key. */
  keyVars?: Record<string, string>;
}

export interface SaveInput {
  kind: "sale" | "quote";
  lines: CartLine[];
  saleOff: DiscountChoice | null;
  discountsOn: boolean;
  /** The helper's cap in percent; null for the owner, who has none. */
  cap: number | null;
  mode: PayMode;
  paidText: string;
  toPay: number;
  mayCredit: boolean;
  customer: { id: string; name: string; credit_limit?: number | null } | null;
  /** The customer's balance before this sale; undefined while balances are still loading. */
  balance: number | undefined;
  creditLimitsOn: boolean;
  isHelper: boolean;
  creditBlock: boolean;
  /**
   * The credit warning the user has already seen (`creditWarning` of an earlier check), or
   * null. Saving again passes only while it still warns of the same thing.
   */
  creditWarned: string | null;
  serialsOn: boolean;
  products: Map<string, CartProduct>;
  /**
   * Serial numbers already sold on real sales; undefined while the sales are still being read,
   * when no serial can be judged free.
   */
  soldSerials: Set<string> | undefined;
  deliveryOn: boolean;
  deliveryPlace: string;
  formatMoney: (amount: number) => string;
}

export type SaveCheck =
  | {
      ok: false;
      error: Message;
      /** What the credit warning warned of: the customer and the amount over the limit. */
      creditWarning?: string;
      /** The customer's balance is not known yet: check again once it is. */
      waitForBalance?: boolean;
      /** The sales are not read yet, so the serials cannot be judged: check again once they are. */
      waitForSales?: boolean;
      field?: "place";
    }
  | { ok: true; paid: number; lines: SaleLine[] };

/** Whatever filled the cart (a parked sale, a quote, the voice entry), a line must sell something. */
export function badQuantityLine(lines: SaleLine[]): SaleLine | undefined {
  return lines.find((line) => !(typeof line.qty === "number" && Number.isFinite(line.qty) && line.qty > 0));
}

/** A price must be a number of 0 or more, or the total is NaN or lower than what was sold. */
export function badPriceLine(lines: SaleLine[]): SaleLine | undefined {
  return lines.find((line) => !(typeof line.price === "number" && Number.isFinite(line.price) && line.price >= 0));
}

export function paidNow(mode: PayMode, paidText: string, toPay: number): number {
  if (mode === "full") return toPay;
  if (mode === "credit") return 0;
  const v = parseAmount(paidText);
  return Number.isFinite(v) ? roundMoney(v) : NaN;
}

export function checkSave(input: SaveInput): SaveCheck {
  const isSale = input.kind === "sale";
  if (!input.lines.length) return { ok: false, error: { key: "addItemFirst" } };
  const bad = badQuantityLine(input.lines);
  if (bad) return { ok: false, error: { key: "sellBadQuantity", vars: { name: bad.name } } };
  const badPrice = badPriceLine(input.lines);
  if (badPrice) return { ok: false, error: { key: "sellBadPrice", vars: { name: badPrice.name } } };

  if (input.cap != null && input.discountsOn) {
    const refused = helperDiscountCheck(input.lines, input.saleOff, input.cap);
    if (refused) return { ok: false, error: discountRefusal(refused.line, input.cap) };
  }

  let paid = 0;
  if (isSale) {
    paid = paidNow(input.mode, input.paidText, input.toPay);
    if (input.mode === "part" && !(paid > 0)) return { ok: false, error: { key: "amountRequired" } };
    if (paid < input.toPay) {
      if (!input.mayCredit) return { ok: false, error: { key: "creditNotAllowed" } };
      if (!input.customer) return { ok: false, error: { key: "creditNeedsCustomer" } };
      const newDebt = roundMoney(input.toPay - paid);
      if (input.creditLimitsOn && input.customer.credit_limit != null && newDebt > 0) {
        // A balance still loading is not a balance of 0: that would let any debt through.
        if (input.balance === undefined) return { ok: false, error: { key: "creditBalanceWait" }, waitForBalance: true };
        const over = creditOverLimit(input.customer, input.balance, newDebt);
        if (over > 0) {
          const amount = input.formatMoney(over);
          if (input.isHelper && input.creditBlock) return { ok: false, error: { key: "creditBlocked", vars: { amount } } };
          // Agreed to once for this amount: a change of what is paid now warns again.
          const warning = `${input.customer.id}|${over}`;
          if (input.creditWarned !== warning) return { ok: false, error: { key: "creditOverWarn", vars: { amount } }, creditWarning: warning };
        }
      }
    }
  }

  let lines: SaleLine[] = input.lines.map((line) => {
    const kept = stripLineOff(line);
    if (input.discountsOn) return kept;
    // Without the discounts feature a line sells at its full price.
    const { discount: _d, ...rest } = kept;
    return { ...rest, line_total: roundMoney(line.qty * line.price) };
  });

  if (isSale && input.serialsOn) {
    const seen = new Set<string>();
    const out: SaleLine[] = [];
    // Missing and repeated numbers are told at once; whether one is on another sale waits for
    // the sales, as a serial not found in a list still loading is not a free serial.
    let unjudged = false;
    for (const line of lines) {
      const product = line.product_id ? input.products.get(line.product_id) : undefined;
      if (!product?.track_serial) {
        const { serials: _s, ...rest } = line;
        out.push(rest);
        continue;
      }
      const required = Math.max(0, Math.round(line.qty * line.factor));
      const given = (line.serials ?? []).map(normalizeSerial).filter(Boolean).slice(0, required);
      if (given.length < required) return { ok: false, error: { key: "serRequired", vars: { name: line.name } } };
      for (const serial of given) {
        if (seen.has(serial)) return { ok: false, error: { key: "serSame", vars: { serial } } };
        if (input.soldSerials === undefined) unjudged = true;
        else if (input.soldSerials.has(serial)) return { ok: false, error: { key: "serDuplicate", vars: { serial } } };
        seen.add(serial);
      }
      out.push({ ...line, serials: given });
    }
    if (unjudged) return { ok: false, error: { key: "serialsWait" }, waitForSales: true };
    lines = out;
  }

  if (isSale && input.deliveryOn && !input.deliveryPlace.trim()) {
    return { ok: false, error: { key: "delPlaceRequired" }, field: "place" };
  }
  return { ok: true, paid: isSale ? paid : 0, lines };
}

function discountRefusal(line: string, cap: number): Message {
  if (line) return { key: "discOverLimitOn", vars: { name: line, percent: cap } };
  return { key: "discOverLimitOn", vars: { percent: cap }, keyVars: { name: "discWholeSale" } };
}

/** What really went wrong with a gift card, as the message key to show. */
export function giftCardFailureKey(message: string): string | null {
  if (!message.startsWith("gift_card_")) return null;
  switch (message) {
    case "gift_card_expired":
      return "giftCardExpired";
    case "gift_card_used":
    case "gift_card_spent":
      return "giftCardUsed";
    case "gift_card_over_balance":
      return "giftCardOverBalance";
    case "gift_card_void":
      return "giftCardVoid";
    default:
      return "lgGiftUnknown";
  }
}
