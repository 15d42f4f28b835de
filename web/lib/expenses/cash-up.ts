// Saving an end-of-day count. One live count per day and person: counting again replaces it.
import { currentDb } from "../../data/db";
import { derivedId } from "../../data/derived-id";
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { cashUpCheck, DAY_MS, type CashExpense, type CashPayment, type CashUpRecord } from "../insights/cash-up";
import { roundMoney } from "../money";

export interface CashUpCount {
  /** Local midnight of the counted day. */
  day: number;
  opening_float: number;
  counted_cash: number;
  counted_mpesa: number | null;
  note: string;
}

export type CashUp = CashUpRecord & { business_id: string; created_at: number; updated_at: number; deleted_at: number | null };

export async function closeCashUp(count: CashUpCount): Promise<CashUp> {
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const db = currentDb();
    const person = ctx.created_by;
    const sameDay = (await db.cash_ups.where("day").equals(count.day).toArray()) as unknown as CashUp[];
    const old = sameDay.find((c) => c.deleted_at == null && c.person === person);
    // One count per day and person, also when the person counts on two devices before they
    // sync: the later count stands, as a count made again does.
    const record: CashUp = {
      ...(old ?? { ...baseFields(ctx), id: derivedId("cash-up", count.day, person) }),
      day: count.day,
      person,
      opening_float: roundMoney(count.opening_float),
      counted_cash: roundMoney(count.counted_cash),
      counted_mpesa: count.counted_mpesa == null ? null : roundMoney(count.counted_mpesa),
      note: count.note.trim(),
      closed_at: ctx.now,
      created_by: person,
      updated_at: ctx.now,
    };
    await putRecord("cash_ups", record);

    const end = count.day + DAY_MS;
    const payments = (await db.payments.toArray()) as unknown as CashPayment[];
    const expenses = (await db.expenses.where("spent_at").between(count.day, end, true, false).toArray()) as unknown as CashExpense[];
    const check = cashUpCheck(record, payments, expenses);
    const cashOff = check.cashDifference !== 0;
    const mpesaOff = check.mpesaDifference != null && check.mpesaDifference !== 0;
    if (cashOff || mpesaOff) {
      const money = await summaryMoney();
      const summary = !cashOff
        ? translateForLog("otLogMpesaDifference", { person, amount: money(check.mpesaDifference!) })
        : translateForLog(check.cashDifference < 0 ? "otLogCashShort" : "otLogCashOver", { person, amount: money(Math.abs(check.cashDifference)) });
      await logActivity(ctx, {
        action: "cash_up_difference",
        target_type: "cash_up",
        target_id: record.id,
        summary,
        details: {
          day: record.day,
          person,
          expected_cash: check.expected.cash,
          counted_cash: record.counted_cash,
          cash_difference: check.cashDifference,
          expected_mpesa: check.expected.mpesa,
          counted_mpesa: record.counted_mpesa,
          mpesa_difference: check.mpesaDifference,
        },
      });
    }
    return record;
  });
}
