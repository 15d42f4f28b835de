// Paying part of a sale with a gift card: the card is found by its code and what it still holds
// is offered; the sale's own write checks the card again.
import { useState } from "react";
import { Button, Field, Sheet } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useGiftCardPayments, useGiftCards } from "../../data/live";
import { parseAmount, roundMoney } from "../../lib/money";
import { checkGiftCard, normaliseGiftCode, type GiftCard, type Payment } from "../../lib/selling";
import { giftProblemText } from "../gift-cards/texts";
import { BarcodeScanner, ScanButton } from "../scanning";
import "../gift-cards/gift-cards.css";

export interface AppliedCard {
  id: string;
  code: string;
  amount: number;
}

const CODE_LENGTH = 8;

export function GiftCardSheet(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  total: number;
  currency: string;
  money: (x: number) => string;
  onApply: (card: AppliedCard) => void;
}) {
  const t = useT();
  const language = useLanguage();
  const cards = (useGiftCards() as unknown as GiftCard[] | undefined) ?? [];
  // Mounted with the till: following every payment would cost each sale a copy of the shop's list.
  const payments = (useGiftCardPayments() as unknown as Payment[] | undefined) ?? [];
  const [code, setCode] = useState("");
  const [amountText, setAmountText] = useState("");
  const [error, setError] = useState("");
  const [scanning, setScanning] = useState(false);
  const { money } = props;

  const now = Date.now();
  const looked = code.length >= CODE_LENGTH ? checkGiftCard(code, 0.01, cards, payments, now) : null;
  const state = looked?.ok ? looked.state : null;
  const fallback = state ? roundMoney(Math.min(state.balance, props.total)) : 0;
  const typed = amountText.trim() ? parseAmount(amountText) : fallback;
  const shownProblem = looked && !looked.ok ? giftProblemText(looked, t, language, money) : "";

  const setNormalised = (text: string) => {
    setCode(normaliseGiftCode(text).slice(0, 12));
    setError("");
  };
  const apply = () => {
    if (!state) return;
    const amount = Number.isFinite(typed) ? typed : 0;
    const check = checkGiftCard(state.card.code, amount, cards, payments, Date.now());
    if (!check.ok) return setError(giftProblemText(check, t, language, money));
    if (amount > props.total + 0.001) return setError(t("lgGiftOver", { amount: money(props.total) }));
    props.onApply({ id: state.card.id, code: state.card.code, amount: roundMoney(amount) });
    setCode("");
    setAmountText("");
    setError("");
  };

  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("lgGiftPayTitle")}>
      <div className="gift-pay">
        <div className="gift-code-row">
          <Field
            label={t("lgGiftEnterCode")}
            value={code}
            onChange={setNormalised}
            autoCapitalize="characters"
            spellCheck={false}
            className="gift-code-field"
            error={shownProblem || undefined}
          />
          <ScanButton onPress={() => setScanning(true)} />
        </div>
        {state ? (
          <div className="gift-found">
            <strong className="gift-code-text">{state.card.code}</strong>
            <span>{t("lgGiftBalanceIs", { balance: money(state.balance) })}</span>
            <span className="hint">{state.card.expires_at == null ? t("lgGiftNoExpiry") : t("lgGiftExpires", { date: formatDate(state.card.expires_at, language) })}</span>
            <Field
              label={t("lgGiftPayAmount", { currency: props.currency })}
              value={amountText}
              onChange={(v) => (setAmountText(v), setError(""))}
              placeholder={String(fallback)}
              inputMode="decimal"
              error={error || undefined}
            />
            <Button onClick={apply}>{t("lgGiftApply", { amount: money(Number.isFinite(typed) ? typed : 0) })}</Button>
          </div>
        ) : null}
      </div>
      {scanning ? <BarcodeScanner open={scanning} onOpenChange={setScanning} onDetected={setNormalised} /> : null}
    </Sheet>
  );
}
