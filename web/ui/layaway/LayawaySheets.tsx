// Taking a payment towards a layaway, and cancelling one with the shop's fee.
import { useState } from "react";
import { useNavigate } from "react-router";
import { useT } from "../../lib/i18n/useT";
import { parseAmount, roundMoney } from "../../lib/money";
import { mobileMoneyLabel } from "../../lib/region";
import { cancelLayaway, layawayCancelFee, payLayaway, type CancelFeeSetting, type LayawayState, type Sale } from "../../lib/selling";
import { Button, ChoiceGroup, Field, Sheet, toast } from "../kit";

type Method = "cash" | "mpesa" | "bank";

function MethodPicker({ label, value, onChange }: { label: string; value: Method; onChange: (m: Method) => void }) {
  const t = useT();
  return (
    <ChoiceGroup<Method>
      label={label}
      options={[
        { value: "cash", label: t("methodCash") },
        { value: "mpesa", label: mobileMoneyLabel(t) },
        { value: "bank", label: t("methodBank") },
      ]}
      value={value}
      onChange={onChange}
    />
  );
}

export function PaySheet({ state, money, onClose, onCompleted }: { state: LayawayState; money: (x: number) => string; onClose: () => void; onCompleted: (sale: Sale) => Promise<void> }) {
  const t = useT();
  const [text, setText] = useState("");
  const [method, setMethod] = useState<Method>("cash");
  const [reference, setReference] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const { layaway, balance } = state;
  const save = async () => {
    const amount = parseAmount(text);
    if (!(amount > 0)) return setError(t("lgErrAmount"));
    if (roundMoney(amount) > balance) return setError(t("lgPayOver", { amount: money(balance) }));
    setBusy(true);
    try {
      const { sale } = await payLayaway(layaway.id, { amount, method, reference });
      onClose();
      if (sale) await onCompleted(sale);
      else toast.success(t("lgPaySaved"));
    } catch (e) {
      const code = e instanceof Error ? e.message : "";
      setError(code === "over_balance" ? t("lgPayOver", { amount: money(balance) }) : code === "not_open" ? t("lgErrNotOpen") : t("lgErrGeneric"));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Sheet open onOpenChange={(o) => !o && onClose()} title={t("lgPayTitle", { number: layaway.number })} description={t("lgPayBalance", { amount: money(balance) })}>
      <div className="layaway-form">
        <Field label={t("lgAmount")} value={text} onChange={(v) => (setText(v), setError(""))} inputMode="decimal" error={error || undefined} autoFocus />
        <Button kind="secondary" onClick={() => setText(String(balance))}>
          {t("lgPayAll", { amount: money(balance) })}
        </Button>
        <MethodPicker label={t("paymentMethod")} value={method} onChange={setMethod} />
        {method === "mpesa" ? <Field label={t("mpesaCode")} value={reference} onChange={(v) => setReference(v.toUpperCase())} optional /> : null}
        {method === "bank" ? <Field label={t("reference")} value={reference} onChange={setReference} optional /> : null}
        <Button onClick={() => void save()} disabled={busy}>
          {t("save")}
        </Button>
      </div>
    </Sheet>
  );
}

export function CancelSheet({
  state,
  owner,
  setting,
  money,
  onClose,
}: {
  state: LayawayState;
  owner: boolean;
  setting: CancelFeeSetting | undefined;
  money: (x: number) => string;
  onClose: () => void;
}) {
  const t = useT();
  const navigate = useNavigate();
  const { layaway, paid } = state;
  const defaultFee = layawayCancelFee(setting, layaway.total, paid);
  const [feeText, setFeeText] = useState(String(defaultFee));
  const [method, setMethod] = useState<Method>("cash");
  const [reason, setReason] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const fee = owner ? parseAmount(feeText) : defaultFee;
  const refund = Number.isFinite(fee) ? roundMoney(paid - Math.min(Math.max(fee, 0), paid)) : paid;
  const confirm = async () => {
    if (!(Number.isFinite(fee) && fee >= 0)) return setError(t("lgErrAmount"));
    setBusy(true);
    try {
      await cancelLayaway(layaway.id, { fee: paid > 0 ? fee : 0, refund_method: method, reason });
      toast.success(t("lgCancelled"));
      onClose();
      navigate("/more/layaway");
    } catch {
      setError(t("lgErrGeneric"));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Sheet open onOpenChange={(o) => !o && onClose()} title={t("lgCancelTitle", { number: layaway.number })} description={t("lgCancelIntro", { paid: money(paid) })}>
      <div className="layaway-form">
        {paid > 0 ? (
          <>
            <Field
              label={t("lgCancelFee")}
              value={owner ? feeText : String(defaultFee)}
              onChange={setFeeText}
              readOnly={!owner}
              inputMode="decimal"
              hint={t(owner ? "lgCancelFeeOwnerHint" : "lgCancelFeeHint")}
              error={error || undefined}
            />
            <p className="layaway-refund">{t("lgRefund", { amount: money(refund) })}</p>
            {refund > 0 ? <MethodPicker label={t("lgRefundMethod")} value={method} onChange={setMethod} /> : null}
          </>
        ) : null}
        <Field label={t("lgCancelReason")} value={reason} onChange={setReason} optional />
        {error && paid <= 0 ? (
          <p className="field-error" role="alert">
            {error}
          </p>
        ) : null}
        <Button kind="danger" onClick={() => void confirm()} disabled={busy}>
          {t("lgCancelConfirm")}
        </Button>
      </div>
    </Sheet>
  );
}
