// Writing expenses. A helper records expenses only while the owner allows it; once saved, an
// expense is the owner's to change or delete, whichever screen or script asks.
import { currentDb } from "../../data/db";
import { requireOwner, requireRight } from "../../data/right-check";
import { baseFields, putRecord, softDelete, writeContext, writeTransaction } from "../../data/writer";
import { logActivity, summaryMoney, translateForLog } from "../activity";
import { roundMoney } from "../money";

export type ExpenseMethod = "cash" | "mpesa" | "bank";

export interface ExpenseValues {
  category: string;
  amount: number;
  method: ExpenseMethod;
  note?: string;
  spent_at?: number;
}

export interface Expense {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  category: string;
  amount: number;
  method: ExpenseMethod;
  note: string;
  spent_at: number;
  created_by: string;
}

/** What `saveExpense` throws for an amount that is not above 0; the sheet says `amountRequired`. */
export const AMOUNT_REQUIRED = "amount_required";

/** A saved expense is the owner's to correct, the recorder's own too. */
async function requireOwnExpense(expense: Expense | undefined): Promise<void> {
  if (expense) await requireOwner();
}

/** Adds an expense, or changes the one with `id`; answers its id. */
export async function saveExpense(values: ExpenseValues, id?: string): Promise<string> {
  await requireRight("expenses");
  const amount = roundMoney(Number(values.amount));
  if (!(Number.isFinite(amount) && amount > 0)) throw new Error(AMOUNT_REQUIRED);
  const ctx = await writeContext();
  return writeTransaction(async () => {
    const old = id ? ((await currentDb().expenses.get(id)) as Expense | undefined) : undefined;
    await requireOwnExpense(old);
    const record: Expense = {
      ...(old ?? baseFields(ctx)),
      category: values.category,
      amount,
      method: values.method,
      note: String(values.note ?? "").trim(),
      spent_at: values.spent_at ?? old?.spent_at ?? ctx.now,
      created_by: old?.created_by ?? ctx.created_by,
      updated_at: ctx.now,
    };
    await putRecord("expenses", record);
    return record.id;
  });
}

export async function deleteExpense(id: string): Promise<void> {
  await requireRight("expenses");
  const ctx = await writeContext();
  await writeTransaction(async () => {
    const expense = (await currentDb().expenses.get(id)) as Expense | undefined;
    if (!expense || expense.deleted_at != null) return;
    await requireOwnExpense(expense);
    await softDelete("expenses", id, ctx.now);
    await logActivity(ctx, {
      action: "expense_delete",
      target_type: "expense",
      target_id: id,
      summary: translateForLog("otLogExpenseDelete", { amount: (await summaryMoney())(expense.amount) }),
      details: {
        amount: expense.amount,
        category: expense.category,
        method: expense.method,
        note: expense.note,
        spent_at: expense.spent_at,
        recorded_by: expense.created_by,
      },
    });
  });
}
