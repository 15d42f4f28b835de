// The payment of a sale: how much is paid now and how (the payment block), a gift card taken
// against it, and so what is still to pay.
import { useEffect, useState } from "react";
import { Button } from "../kit";
import { roundMoney } from "../../lib/money";
import { defaultDueDay, modeFromPaid, type CartTotals, type SaleSearch } from "../../lib/sale-screen";
import { GiftCardSheet, type AppliedCard } from "./GiftCardSheet";
import type { TillMessage } from "./message";
import { PaymentBlock, type PaymentState } from "./PaymentBlock";
import type { Till } from "./till";

export function freshPayment(search: SaleSearch, now: number): PaymentState {
  return { mode: "full", paidText: search.paid != null ? String(search.paid) : "", method: search.mpesa ? "mpesa" : "cash", reference: search.mpesa ?? "", dueDay: defaultDueDay(now) };
}

export function useTillPayment(search: SaleSearch, till: Till, totals: CartTotals) {
  const [pay, setPay] = useState<PaymentState>(() => freshPayment(search, Date.now()));
  const [card, setCard] = useState<AppliedCard | null>(null);
  const [cardOpen, setCardOpen] = useState(false);
  const giftPart = card ? roundMoney(Math.min(card.amount, totals.total)) : 0;
  const toPay = roundMoney(totals.total - giftPart);
  // An amount given with the address follows what is to pay.
  const { isSale } = till;
  useEffect(() => {
    if (!isSale || search.paid == null) return;
    const next = modeFromPaid(search.paid, toPay);
    setPay((p) => ({ ...p, ...next }));
  }, [isSale, search.paid, toPay]);
  return { pay, setPay, card, setCard, cardOpen, setCardOpen, giftPart, toPay };
}

export type TillPayment = ReturnType<typeof useTillPayment>;

export function PaymentPart({ till, payment, message }: { till: Till; payment: TillPayment; message: TillMessage }) {
  const { t, money } = till;
  const { card, giftPart, toPay } = payment;
  if (!till.isSale) return null;
  return (
    <>
      <PaymentBlock
        value={payment.pay}
        mayCredit={till.mayCredit}
        toPay={toPay}
        onChange={(change) => {
          payment.setPay((p) => ({ ...p, ...change }));
          if (change.mode || change.paidText !== undefined) message.clear();
        }}
      />
      {till.giftCardsOn && !till.editing ? (
        card ? (
          <div className="sale-card" data-gift-card={card.code}>
            <span className="sale-card-line">
              <span>{t("lgGiftApplied", { code: card.code })}</span>
              <strong>−{money(giftPart)}</strong>
            </span>
            <span className="hint">{toPay > 0 ? t("lgGiftRest", { amount: money(toPay) }) : t("lgGiftCovers")}</span>
            <Button kind="secondary" onClick={() => payment.setCard(null)}>
              {t("lgGiftRemove")}
            </Button>
          </div>
        ) : (
          <Button kind="secondary" onClick={() => payment.setCardOpen(true)}>
            {t("lgGiftPayButton")}
          </Button>
        )
      ) : null}
    </>
  );
}

/** The sheet that finds a gift card to pay with. */
export function GiftCardPart({ till, payment, message, total }: { till: Till; payment: TillPayment; message: TillMessage; total: number }) {
  return (
    <GiftCardSheet
      open={payment.cardOpen}
      onOpenChange={payment.setCardOpen}
      total={total}
      currency={till.currency}
      money={till.money}
      onApply={(applied) => {
        payment.setCard(applied);
        message.clear();
        payment.setCardOpen(false);
      }}
    />
  );
}
