// The return sheet's figures: what is left to return of each line, what the chosen quantities
// are worth at the price really charged, and how the money is settled. The writer works the
// refund out again from the database, so these only decide what the sheet offers.
import { effectiveUnitPrice, lineKey, lineTotal, refundCap, returnedQuantities, roundMoney, roundQuantity } from "../money";
import type { ReturnLike } from "../money";
import type { Sale, SaleLine } from "../selling/types";
import { normalizeSerial, returnedSerials, serialCount, serialsComingBack } from "../tracking/serials";

export interface ReturnChoice {
  line: SaleLine;
  /** Already returned of this line (returns count by line key, shared out over lines in order). */
  already: number;
  remaining: number;
  /** What one unit was really charged, unrounded. */
  unitPrice: number;
  /** The line's serial numbers that have not come back yet. */
  serialsLeft: string[];
}

export function returnChoices(sale: Pick<Sale, "id" | "items" | "discount">, returns: ReturnLike[]): ReturnChoice[] {
  const returned = returnedQuantities(returns, sale.id);
  const serialsBack = returnedSerials(returns).get(sale.id) ?? new Set<string>();
  return sale.items.map((line) => {
    const key = lineKey(line);
    const back = returned.get(key) ?? 0;
    const already = Math.min(back, Math.max(line.qty, 0));
    returned.set(key, roundQuantity(back - already));
    const serialsLeft = (line.serials ?? []).map(normalizeSerial).filter((s) => s && !serialsBack.has(s));
    return { line, already, remaining: roundQuantity(Math.max(line.qty - already, 0)), unitPrice: effectiveUnitPrice(line, sale), serialsLeft };
  });
}

/**
 * A line coming back: the sale line without its discount, valued at the price charged, naming
 * only the serials of the units that come back (the picked ones first).
 */
export function returnedLine(choice: ReturnChoice, qty: number, picked?: string[]): SaleLine {
  const { discount: _discount, serials: _serials, ...line } = choice.line;
  const out: SaleLine = { ...line, qty, price: roundMoney(choice.unitPrice), line_total: lineTotal(qty, choice.unitPrice) };
  if (choice.serialsLeft.length > 0) out.serials = serialsComingBack(choice.serialsLeft, new Set(), picked, serialCount(out));
  return out;
}

/** Whether the sheet picks a line's units by their serial numbers (one number per unit). */
export function picksBySerial(choice: ReturnChoice): boolean {
  return choice.serialsLeft.length > 0 && (Number(choice.line.factor) || 1) === 1 && choice.serialsLeft.length === Math.round(choice.remaining);
}

export function returnTotal(lines: Pick<SaleLine, "line_total">[]): number {
  let sum = 0;
  for (const line of lines) sum += line.line_total;
  return roundMoney(sum);
}

export type Settle = "credit" | "refund";

export interface Settlement {
  mode: Settle;
  /** The customer's sale was partly paid: the user chooses. */
  choose: boolean;
  refund: number;
  rest: number;
  showMethod: boolean;
  summary: { key: "returnSummaryCredit" | "returnSummaryOwed" | "returnSummaryRefund" | "returnSummarySplit"; amount: number; rest?: number };
}

/**
 * Nothing paid: the return comes off what is owed. Paid, with a customer: the user's choice,
 * off the debt by default. Paid, walk-in: money goes back. What is still owed on the sale is
 * settled first, so the refund never exceeds what was paid.
 */
export function settleReturn(input: { total: number; paid: number; outstanding: number; hasCustomer: boolean; chosen: Settle }): Settlement {
  const { total, paid, outstanding, hasCustomer } = input;
  const choose = paid > 0 && hasCustomer;
  const mode: Settle = !(paid > 0) ? "credit" : hasCustomer ? input.chosen : "refund";
  const refund = mode === "refund" ? Math.min(refundCap(total, outstanding), roundMoney(Math.max(paid, 0))) : 0;
  const rest = roundMoney(total - refund);
  let summary: Settlement["summary"];
  if (mode === "credit") summary = { key: hasCustomer ? "returnSummaryCredit" : "returnSummaryOwed", amount: total };
  else if (rest <= 0) summary = { key: "returnSummaryRefund", amount: refund };
  else if (refund > 0) summary = { key: "returnSummarySplit", amount: refund, rest };
  else summary = { key: "returnSummaryOwed", amount: total };
  return { mode, choose, refund, rest, showMethod: mode === "refund" && (refund > 0 || total === 0), summary };
}

/**
 * A refund put back on the sale's gift cards: what the cards take (each what it paid of the
 * sale, in turn) and what is given in cash beside it.
 */
export function onCards(refund: number, rooms: readonly { code: string; room: number }[]): { toCards: number; rest: number; codes: string[] } {
  let toCards = 0;
  const codes: string[] = [];
  for (const r of rooms) {
    if (!(toCards < refund)) break;
    toCards = roundMoney(toCards + Math.min(r.room, roundMoney(refund - toCards)));
    codes.push(r.code);
  }
  return { toCards, rest: roundMoney(Math.max(refund - toCards, 0)), codes };
}
