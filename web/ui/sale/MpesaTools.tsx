// The M-Pesa helpers of the payment block: pasting the customer's confirmation SMS, and picking
// a payment from the inbox. Each shows only while its feature is on (neither is in this build).
// A pasted message is read as text and never shown as markup.
import { useState } from "react";
import { useFeature } from "../../data/remote-config";
import { useBusiness } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { messageCandidate, parseMpesaSms, useIncomingPayments, type PaymentCandidate } from "../../lib/mpesa";
import { Button, ChipRow, Sheet } from "../kit";

const INBOX_SHOWN = 5;

export function MpesaTools({ onPick }: { onPick: (payment: PaymentCandidate) => void }) {
  const pasteOn = useFeature("mpesa_sms_paste");
  const inboxOn = useFeature("mpesa_inbox");
  if (!pasteOn && !inboxOn) return null;
  return (
    <>
      {inboxOn ? <InboxPicker onPick={onPick} /> : null}
      {pasteOn ? <PasteSms onPick={onPick} /> : null}
    </>
  );
}

function InboxPicker({ onPick }: { onPick: (payment: PaymentCandidate) => void }) {
  const t = useT();
  const currency = useBusiness()?.currency;
  const incoming = useIncomingPayments();
  if (!incoming?.length) return null;
  return (
    <ChipRow label={t("mpesaIncoming")}>
      {incoming.slice(0, INBOX_SHOWN).map((p) => (
        <button key={p.code} type="button" className="chip tone-plain" onClick={() => onPick(p)}>
          {[formatMoney(p.amount, currency), p.name || p.phone, p.code].filter(Boolean).join(" · ")}
        </button>
      ))}
    </ChipRow>
  );
}

function PasteSms({ onPick }: { onPick: (payment: PaymentCandidate) => void }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const [text, setText] = useState("");
  const [unreadable, setUnreadable] = useState(false);
  const use = () => {
    const message = parseMpesaSms(text);
    if (!message) return setUnreadable(true);
    onPick(messageCandidate(message));
    setOpen(false);
    setText("");
  };
  return (
    <>
      <Button kind="secondary" onClick={() => setOpen(true)}>
        {t("mpesaPasteSms")}
      </Button>
      <Sheet open={open} onOpenChange={setOpen} title={t("mpesaPasteSms")} description={t("mpesaPasteHint")}>
        <div className="field">
          <label htmlFor="mpesa-sms">{t("mpesaSmsLabel")}</label>
          <textarea id="mpesa-sms" value={text} rows={5} aria-invalid={unreadable || undefined} onChange={(e) => (setText(e.target.value), setUnreadable(false))} />
          {unreadable ? (
            <p className="field-error" role="alert">
              {t("mpesaSmsUnreadable")}
            </p>
          ) : null}
        </div>
        <div className="sheet-actions">
          <Button onClick={use}>{t("mpesaUseSms")}</Button>
        </div>
      </Sheet>
    </>
  );
}
