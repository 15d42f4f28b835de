// Today's cash-ups that came out short, for the day's summary.
import { cashUpCheck, type CashExpense, type CashPayment, type CashUpRecord } from "../insights";
import { roundMoney } from "../money";

/** Each live cash-up of `today` more than half a unit short, with the person and what is missing. */
export function todayShortages(cashUps: readonly CashUpRecord[], payments: CashPayment[], expenses: CashExpense[], today: number): { name: string; amount: number }[] {
  const out: { name: string; amount: number }[] = [];
  for (const c of cashUps) {
    if (c.deleted_at != null || c.day !== today) continue;
    const diff = cashUpCheck(c, payments, expenses).cashDifference;
    if (diff < -0.5) out.push({ name: c.person, amount: roundMoney(-diff) });
  }
  return out;
}
