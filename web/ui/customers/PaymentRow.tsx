// One payment in a history, and for the owner the way to correct or cancel it.
import { useState } from "react";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { methodLabel } from "../../printing/money-back";
import { cancelPayment, editPayment, type Payment } from "../../lib/selling";
import { Button, Field, Sheet, StatusPill, toast } from "../kit";
import { ReceivePaymentSheet } from "./ReceivePaymentSheet";
import { explainGiftFailure, giftProblemOf, giftProblemText } from "../gift-cards/texts";

export { methodLabel };

export interface PaymentRowProps {
  payment: Payment;
  title: string;
  money: (x: number) => string;
  mayFix: boolean;
  sign?: string;
}

export function PaymentRow({ payment, title, money, mayFix, sign = "\u2212" }: PaymentRowProps) {
  const t = useT();
  const language = useLanguage();
  const [fixing, setFixing] = useState(false);
  // A history holds many rows: their sheets are made the first time one is opened, not with
  // every row.
  const [used, setUsed] = useState(false);
  const [correcting, setCorrecting] = useState(false);
  const [cancelling, setCancelling] = useState(false);
  const cancelled = payment.deleted_at != null;
  const details = [methodLabel(payment.method, t), formatDate(payment.paid_at, language), payment.reference, payment.note].filter(Boolean).join(" · ");
  const content = (
    <>
      <span className="row-text">
        <span className="row-title">{title}</span>
        <span className="row-subtitle">{details}</span>
      </span>
      <span className="row-trailing">
        {cancelled && <StatusPill>{t("statusVoid")}</StatusPill>}
        <span className="payment-amount">
          {sign}
          {money(payment.amount)}
        </span>
      </span>
    </>
  );
  if (cancelled || !mayFix)
    return (
      <div className={`row-link payment-row${cancelled ? " is-cancelled" : ""}`} data-payment={payment.id}>
        {content}
      </div>
    );
  return (
    <>
      <button type="button" className="row-link payment-row" data-payment={payment.id} onClick={() => (setUsed(true), setFixing(true))}>
        {content}
      </button>
      {used && (
        <FixSheets
          payment={payment}
          money={money}
          fixing={fixing}
          setFixing={setFixing}
          correcting={correcting}
          setCorrecting={setCorrecting}
          cancelling={cancelling}
          setCancelling={setCancelling}
        />
      )}
    </>
  );
}

function FixSheets({
  payment,
  money,
  fixing,
  setFixing,
  correcting,
  setCorrecting,
  cancelling,
  setCancelling,
}: {
  payment: Payment;
  money: (x: number) => string;
  fixing: boolean;
  setFixing: (open: boolean) => void;
  correcting: boolean;
  setCorrecting: (open: boolean) => void;
  cancelling: boolean;
  setCancelling: (open: boolean) => void;
}) {
  const t = useT();
  const language = useLanguage();
  return (
    <>
      <Sheet open={fixing} onOpenChange={setFixing} title={t("payFixTitle")} description={t("payFixHint")}>
        <dl className="payment-facts">
          <dt>{t("amount")}</dt>
          <dd>{money(payment.amount)}</dd>
          <dt>{t("method")}</dt>
          <dd>{methodLabel(payment.method, t)}</dd>
          <dt>{t("date")}</dt>
          <dd>{formatDate(payment.paid_at, language)}</dd>
          {payment.reference ? (
            <>
              <dt>{t("reference")}</dt>
              <dd>{payment.reference}</dd>
            </>
          ) : null}
        </dl>
        <div className="sheet-actions">
          {payment.method !== "gift_card" && (
            <Button onClick={() => (setFixing(false), setCorrecting(true))}>{t("payCorrect")}</Button>
          )}
          <Button kind="danger" onClick={() => (setFixing(false), setCancelling(true))}>
            {t("payCancel")}
          </Button>
          <Button kind="secondary" onClick={() => setFixing(false)}>
            {t("cancel")}
          </Button>
        </div>
      </Sheet>
      <ReceivePaymentSheet
        open={correcting}
        onOpenChange={setCorrecting}
        title={t("payCorrectTitle")}
        owed={0}
        initial={payment}
        onSave={(entry) => editPayment(payment.id, entry)}
      />
      <Sheet open={cancelling} onOpenChange={setCancelling} title={t("payCancel")}>
        <CancelBody
          onDone={async (reason) => {
            try {
              await cancelPayment(payment.id, reason);
              toast.success(t("payCancelled"));
            } catch (e) {
              const message = e instanceof Error ? e.message : String(e);
              // A card's refusal says what is wrong with the card, in the person's language.
              const problem = giftProblemOf(message);
              const check = problem ? await explainGiftFailure(problem, payment.gift_card_id ?? null, payment.amount) : null;
              toast.error(check ? giftProblemText(check, t, language, money) : message);
            }
            setCancelling(false);
          }}
        />
      </Sheet>
    </>
  );
}

function CancelBody({ onDone }: { onDone: (reason: string) => Promise<void> }) {
  const t = useT();
  const [reason, setReason] = useState("");
  const [busy, setBusy] = useState(false);
  return (
    <>
      <Field label={t("payCancelReason")} value={reason} onChange={setReason} autoFocus />
      <div className="sheet-actions">
        <button type="button" className="btn btn-danger" disabled={busy} onClick={() => (setBusy(true), void onDone(reason))}>
          {t("payCancel")}
        </button>
      </div>
    </>
  );
}
