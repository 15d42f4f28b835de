// The receive-payment sheet: an amount, how it was paid and a note. The caller writes the
// payment; the sheet checks the amount, confirms and closes.
import { useState } from "react";
import { useBusiness } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, parseAmount, roundMoney } from "../../lib/money";
import { mobileMoneyLabel } from "../../lib/region";
import type { PaymentEntry } from "../../lib/selling";
import { Button, ChoiceGroup, Field, Sheet, showSavedMoment, toast } from "../kit";

type Method = "cash" | "mpesa" | "bank";

export interface PaymentInitial {
  amount: number;
  method: string;
  reference?: string;
  note?: string;
}

export interface ReceivePaymentSheetProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  owed: number;
  onSave: (entry: PaymentEntry) => Promise<unknown>;
  initial?: PaymentInitial;
  description?: string;
  scanToPay?: boolean;
  /** A walk-in sale: no more than is owed is taken, the rest is the payer's change. */
  upToOwed?: boolean;
}

export function ReceivePaymentSheet(props: ReceivePaymentSheetProps) {
  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={props.title} description={props.description}>
      <PaymentBody {...props} />
    </Sheet>
  );
}

const METHODS: Method[] = ["cash", "mpesa", "bank"];

function PaymentBody({ onOpenChange, owed, onSave, initial, scanToPay, upToOwed }: ReceivePaymentSheetProps) {
  const t = useT();
  const currency = useBusiness()?.currency;
  const money = (x: number) => formatMoney(x, currency);
  const [amount, setAmount] = useState(initial ? String(initial.amount) : "");
  const [method, setMethod] = useState<Method>(METHODS.includes(initial?.method as Method) ? (initial!.method as Method) : "cash");
  const [reference, setReference] = useState(initial?.reference ?? "");
  const [note, setNote] = useState(initial?.note ?? "");
  const [error, setError] = useState(false);
  const [busy, setBusy] = useState(false);

  const typed = parseAmount(amount);
  const change = upToOwed && owed > 0 && typed > owed ? roundMoney(typed - owed) : 0;

  const save = async () => {
    if (!(typed > 0)) {
      setError(true);
      return;
    }
    const value = change > 0 ? owed : typed;
    setBusy(true);
    try {
      await onSave({ amount: value, method, reference: method === "cash" ? "" : reference, note });
      if (scanToPay && !initial) {
        const cleared = owed > 0 && value >= owed;
        showSavedMoment(t(cleared ? "savedDebtCleared" : "savedPayment"), money(value), cleared);
      } else toast.success(t("paymentSaved"));
      onOpenChange(false);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
      onOpenChange(false);
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="payment-form"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <Field
        label={`${t("amount")} (${currency ?? ""})`}
        value={amount}
        onChange={(v) => (setAmount(v), setError(false))}
        inputMode="decimal"
        error={error ? t("amountRequired") : undefined}
        autoFocus
      />
      {change > 0 ? (
        <p className="hint payment-change" data-change={change}>
          {t("payChange", { owed: money(owed), change: money(change) })}
        </p>
      ) : null}
      {owed > 0 && (
        <Button kind="secondary" onClick={() => (setAmount(String(owed)), setError(false))}>
          {t("fullBalance", { amount: money(owed) })}
        </Button>
      )}
      <ChoiceGroup
        label={t("method")}
        options={[
          { value: "cash" as const, label: t("methodCash") },
          { value: "mpesa" as const, label: mobileMoneyLabel(t) },
          { value: "bank" as const, label: t("methodBank") },
        ]}
        value={method}
        onChange={setMethod}
      />
      {method === "mpesa" && <Field label={t("mpesaCode")} value={reference} onChange={(r) => setReference(r.toUpperCase())} optional />}
      {method === "bank" && <Field label={t("reference")} value={reference} onChange={setReference} optional />}
      <Field label={t("paymentNote")} value={note} onChange={setNote} optional />
      <Button type="submit" disabled={busy}>
        {t("save")}
      </Button>
    </form>
  );
}
