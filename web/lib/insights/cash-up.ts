// What one person's cash drawer should hold at the end of a day, from the payments and expenses
// that person recorded. Pure, so the cash-up of a past day reads the same whenever it is asked.
import { isUnattachedLayawayPayment, roundMoney, type PaymentLike } from "../money";

export const DAY_MS = 86_400_000;

export interface CashPayment extends PaymentLike {
  method: string;
  paid_at: number;
  created_by: string;
}

export interface CashExpense {
  amount: number;
  method: string;
  spent_at: number;
  created_by: string;
  deleted_at?: number | null;
}

export interface CashUpExpectation {
  cash: number;
  cashIn: number;
  cashOut: number;
  cashSpent: number;
  mpesa: number;
  layaway: number;
}

/** Over [day, day + 1 day); gift-card and bank payments never count. */
export function cashUpExpectation(day: number, person: string, float: number, payments: CashPayment[], expenses: CashExpense[]): CashUpExpectation {
  const end = day + DAY_MS;
  let cashIn = 0;
  let cashOut = 0;
  let cashSpent = 0;
  let mpesa = 0;
  let layaway = 0;
  for (const p of payments) {
    if (p.deleted_at != null || p.created_by !== person || p.paid_at < day || p.paid_at >= end || p.method === "gift_card") continue;
    if (isUnattachedLayawayPayment(p)) layaway += p.direction === "in" ? p.amount : -p.amount;
    if (p.method === "cash") {
      if (p.direction === "in") cashIn += p.amount;
      else if (p.direction === "out") cashOut += p.amount;
    } else if (p.method === "mpesa" && p.direction === "in") {
      mpesa += p.amount;
    }
  }
  for (const e of expenses) {
    if (e.deleted_at != null || e.created_by !== person || e.method !== "cash" || e.spent_at < day || e.spent_at >= end) continue;
    cashSpent += e.amount;
  }
  return {
    cash: roundMoney(float + cashIn - cashOut - cashSpent),
    cashIn: roundMoney(cashIn),
    cashOut: roundMoney(cashOut),
    cashSpent: roundMoney(cashSpent),
    mpesa: roundMoney(mpesa),
    layaway: roundMoney(layaway),
  };
}

export interface CashUpRecord {
  id: string;
  day: number;
  person: string;
  opening_float: number;
  counted_cash: number;
  counted_mpesa: number | null;
  note: string;
  closed_at: number;
  created_by: string;
  deleted_at?: number | null;
}

export interface CashUpCheck {
  cashUp: CashUpRecord;
  expected: CashUpExpectation;
  cashDifference: number;
  /** Null when mobile money was not counted. */
  mpesaDifference: number | null;
}

export function cashUpCheck(cashUp: CashUpRecord, payments: CashPayment[], expenses: CashExpense[]): CashUpCheck {
  const expected = cashUpExpectation(cashUp.day, cashUp.person, cashUp.opening_float, payments, expenses);
  return {
    cashUp,
    expected,
    cashDifference: roundMoney(cashUp.counted_cash - expected.cash),
    mpesaDifference: cashUp.counted_mpesa == null ? null : roundMoney(cashUp.counted_mpesa - expected.mpesa),
  };
}

/** Everyone who recorded a live payment or expense that day, in plain text order. */
export function cashUpPeople(day: number, payments: CashPayment[], expenses: CashExpense[]): string[] {
  const end = day + DAY_MS;
  const people = new Set<string>();
  for (const p of payments) if (p.deleted_at == null && p.paid_at >= day && p.paid_at < end) people.add(p.created_by ?? "");
  for (const e of expenses) if (e.deleted_at == null && e.spent_at >= day && e.spent_at < end) people.add(e.created_by ?? "");
  return [...people].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}
