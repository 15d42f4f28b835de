// How the customer pays: in full, in part or on credit, by which method, and by when.
import { ChoiceGroup, Field } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { mobileMoneyLabel } from "../../lib/region";
import type { PayMode } from "../../lib/sale-screen";
import type { PaymentCandidate } from "../../lib/mpesa";
import { MpesaTools } from "./MpesaTools";

export interface PaymentState {
  mode: PayMode;
  paidText: string;
  method: "cash" | "mpesa" | "bank";
  reference: string;
  dueDay: string;
}

/**
 * What a picked M-Pesa payment changes: its code, and when it covers less than is to pay (and
 * credit may be given), a part payment of its amount.
 */
export function mpesaPaymentChange(payment: PaymentCandidate, toPay: number, mayCredit: boolean): Partial<PaymentState> {
  const change: Partial<PaymentState> = { method: "mpesa", reference: payment.code };
  if (mayCredit && payment.amount < toPay) return { ...change, mode: "part", paidText: String(payment.amount) };
  return change;
}

export function PaymentBlock(props: {
  value: PaymentState;
  mayCredit: boolean;
  toPay: number;
  onChange: (change: Partial<PaymentState>) => void;
}) {
  const t = useT();
  const { value } = props;
  const modes = props.mayCredit
    ? [
        { value: "full" as const, label: t("paidInFull") },
        { value: "part" as const, label: t("partPayment") },
        { value: "credit" as const, label: t("onCredit") },
      ]
    : [{ value: "full" as const, label: t("paidInFull") }];
  return (
    <section className="sale-payment" aria-label={t("payment")}>
      <ChoiceGroup label={t("payment")} options={modes} value={value.mode} onChange={(mode) => props.onChange({ mode })} />
      {value.mode === "part" ? (
        <Field label={t("amountPaidNow")} value={value.paidText} onChange={(paidText) => props.onChange({ paidText })} inputMode="decimal" />
      ) : null}
      {value.mode !== "credit" && props.toPay > 0 ? (
        <>
          <ChoiceGroup
            label={t("method")}
            options={[
              { value: "cash" as const, label: t("methodCash") },
              { value: "mpesa" as const, label: mobileMoneyLabel(t) },
              { value: "bank" as const, label: t("methodBank") },
            ]}
            value={value.method}
            onChange={(method) => props.onChange({ method })}
          />
          {value.method === "mpesa" ? (
            <>
              <Field label={t("mpesaCode")} value={value.reference} onChange={(r) => props.onChange({ reference: r.toUpperCase() })} optional />
              <MpesaTools onPick={(p) => props.onChange(mpesaPaymentChange(p, props.toPay, props.mayCredit))} />
            </>
          ) : null}
          {value.method === "bank" ? (
            <Field label={t("reference")} value={value.reference} onChange={(reference) => props.onChange({ reference })} optional />
          ) : null}
        </>
      ) : null}
      {value.mode !== "full" ? (
        <Field label={t("dueDate")} type="date" value={value.dueDay} onChange={(dueDay) => props.onChange({ dueDay })} />
      ) : null}
    </section>
  );
}
