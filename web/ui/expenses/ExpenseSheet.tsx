// Adding or changing an expense. Opened from the expenses list and from other screens.
import { useState } from "react";
import { useBusiness, useRole } from "../../data/live";
import { useAiAvailability } from "../../lib/ai";
import { calendarDate } from "../../lib/import/photo-reader";
import { PhotoReader } from "../ai/PhotoReader";
import { expenseCategories, expenseCategoryLabel } from "../../lib/expenses/categories";
import { AMOUNT_REQUIRED, deleteExpense, saveExpense, type Expense, type ExpenseMethod } from "../../lib/expenses/records";
import { NOT_ALLOWED, OWNER_ONLY } from "../../data/right-check";
import { useT } from "../../lib/i18n/useT";
import { parseAmount } from "../../lib/money";
import { mobileMoneyLabel } from "../../lib/region";
import { Button, ChoiceGroup, ConfirmSheet, Field, Sheet, toast } from "../kit";

const pad = (n: number) => String(n).padStart(2, "0");
const dateText = (time: number) => {
  const d = new Date(time);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};
const sameDay = (a: number, b: number) => dateText(a) === dateText(b);

export interface ExpenseReading {
  category: string;
  amount: number | null;
  method: ExpenseMethod | null;
  date: string | null;
  /** A date was read but it names no day of the calendar; the sheet leaves the date empty. */
  dateUnreadable: boolean;
  note: string;
  unsure: boolean;
}

/** What a receipt read from a photo fills in, each field as this sheet can take it. */
export function expenseFromPhoto(read: Record<string, unknown>): ExpenseReading {
  const text = (v: unknown) => (typeof v === "string" ? v.trim() : "");
  const amount = typeof read.amount === "number" ? read.amount : parseAmount(text(read.amount));
  const method = text(read.method);
  const readDate = text(read.date);
  const date = calendarDate(readDate);
  return {
    category: (expenseCategories as readonly string[]).includes(text(read.category)) ? text(read.category) : "other",
    amount: Number.isFinite(amount) && amount > 0 ? amount : null,
    method: method === "cash" || method === "mpesa" || method === "bank" ? method : null,
    date: date || null,
    dateUnreadable: readDate !== "" && date === "",
    note: [text(read.vendor), text(read.note)].filter(Boolean).join(" · ").slice(0, 120),
    unsure: read.unsure === true,
  };
}

/** The moment to store for the chosen date: now (or the kept time) today, local noon on any other day. */
export function expenseTime(chosen: string, now: number, editing?: Pick<Expense, "spent_at">): number {
  const [y, m, d] = chosen.split("-").map(Number);
  if (!y || !m || !d || chosen === dateText(now)) return editing && sameDay(editing.spent_at, now) ? editing.spent_at : now;
  return new Date(y, m - 1, d, 12).getTime();
}

/** The refusals of the expense writers, as the sheet's messages. */
const REFUSALS: Record<string, string> = { [AMOUNT_REQUIRED]: "amountRequired", [OWNER_ONLY]: "ownerOnlyDo", [NOT_ALLOWED]: "helperNotAllowed" };

export function ExpenseSheet({ expense, onClose }: { expense?: Expense; onClose: () => void }) {
  const t = useT();
  const business = useBusiness();
  const role = useRole();
  const photoReady = useAiAvailability("photo_bills") === "ready";
  const [category, setCategory] = useState<string>(expense ? (expenseCategories as readonly string[]).includes(expense.category) ? expense.category : "other" : "transport");
  const [amount, setAmount] = useState(expense ? String(expense.amount) : "");
  const [method, setMethod] = useState<ExpenseMethod>(expense?.method ?? "cash");
  const [date, setDate] = useState(dateText(expense?.spent_at ?? Date.now()));
  const [note, setNote] = useState(expense?.note ?? "");
  const [error, setError] = useState("");
  const [dateError, setDateError] = useState("");
  const [confirm, setConfirm] = useState(false);
  const [busy, setBusy] = useState(false);

  const refused = (e: unknown) => {
    const message = e instanceof Error ? e.message : String(e);
    toast.error(REFUSALS[message] ? t(REFUSALS[message]) : message);
  };

  const save = async () => {
    const value = parseAmount(amount);
    if (!Number.isFinite(value) || value <= 0) {
      setError(t("amountRequired"));
      return;
    }
    setError("");
    // The photo's date was no real day: the owner chooses one before it is saved.
    if (dateError && !date) return;
    setBusy(true);
    try {
      await saveExpense({ category, amount: value, method, note, spent_at: expenseTime(date, Date.now(), expense) }, expense?.id);
      toast.success(t("saved"));
      if (!expense) {
        setAmount("");
        setNote("");
      }
      onClose();
    } catch (e) {
      refused(e);
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    try {
      await deleteExpense(expense!.id);
      toast.success(t("deleted"));
      onClose();
    } catch (e) {
      refused(e);
    }
  };

  return (
    <Sheet open onOpenChange={(open) => !open && onClose()} title={expense ? t("expenseEdit") : t("expenseAdd")} description={t("savesToPhone")}>
      <div className="expense-sheet">
        {!expense && role === "owner" && photoReady ? (
          <PhotoReader
            kind="expense"
            labelKey="billReadReceipt"
            onRead={(raw) => {
              const read = expenseFromPhoto(raw);
              setCategory(read.category);
              if (read.amount != null) setAmount(String(read.amount));
              if (read.method) setMethod(read.method);
              if (read.date) {
                setDate(read.date);
                setDateError("");
              } else if (read.dateUnreadable) {
                setDate("");
                setDateError(t("billDateUnreadable"));
              }
              setNote(read.note);
              if (read.unsure || read.amount == null) toast.warning(t("billExpenseUnsure"));
              else toast.success(t("billExpenseFilled"));
            }}
          />
        ) : null}
        <ChoiceGroup
          label={t("expenseCategory")}
          options={expenseCategories.map((c) => ({ value: c, label: t(expenseCategoryLabel(c)) }))}
          value={category}
          onChange={setCategory}
        />
        <Field label={`${t("amount")} (${business?.currency ?? "KES"})`} inputMode="decimal" value={amount} onChange={setAmount} error={error || undefined} />
        <ChoiceGroup<ExpenseMethod>
          label={t("paymentMethod")}
          options={[
            { value: "cash", label: t("methodCash") },
            { value: "mpesa", label: mobileMoneyLabel(t) },
            { value: "bank", label: t("methodBank") },
          ]}
          value={method}
          onChange={setMethod}
        />
        <Field
          label={t("expenseDate")}
          type="date"
          value={date}
          onChange={(value) => {
            setDate(value);
            if (value) setDateError("");
          }}
          error={dateError || undefined}
        />
        <Field label={t("notes")} optional value={note} onChange={setNote} maxLength={200} />
        <Button onClick={save} disabled={busy}>
          {t("save")}
        </Button>
        {expense && (
          <Button kind="danger" onClick={() => setConfirm(true)}>
            {t("delete")}
          </Button>
        )}
      </div>
      {expense && (
        <ConfirmSheet open={confirm} onOpenChange={setConfirm} title={t("expenseDeleteTitle")} body={t("deleteConfirmBody")} confirmLabel={t("delete")} onConfirm={remove} />
      )}
    </Sheet>
  );
}
