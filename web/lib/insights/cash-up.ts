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
