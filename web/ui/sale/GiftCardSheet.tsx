// Paying part of a sale with a gift card: the card is found by its code and what it still holds
// is offered; the sale's own write checks the card again.
import { useState } from "react";
import { Button, Field, Sheet } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { currentDb } from "../../data/db";
import { cardBalance, cardPayments, cardProblem } from "../../lib/selling/gift-card";
import { giftCardFailureKey } from "../../lib/sale-screen";

export interface AppliedCard {
  id: string;
  code: string;
  amount: number;
}

export async function findCard(code: string, now = Date.now()): Promise<AppliedCard | { problem: string }> {
  const wanted = code.trim().toUpperCase();
  const card = wanted ? await currentDb().gift_cards.filter((c) => c.deleted_at == null && String(c.code).toUpperCase() === wanted).first() : undefined;
  if (!card) return { problem: "gift_card_unknown" };
  const payments = await cardPayments(card.id);
  const balance = cardBalance(card as never, payments);
  const problem = cardProblem(card as never, payments, balance, now);
  if (problem) return { problem: `gift_card_${problem}` };
  return { id: card.id, code: String(card.code), amount: balance };
}

export function GiftCardSheet(props: { open: boolean; onOpenChange: (open: boolean) => void; onApply: (card: AppliedCard) => void }) {
  const t = useT();
  const [code, setCode] = useState("");
  const [error, setError] = useState("");
  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("lgGiftPayButton")}>
      <Field label={t("giftCardCode")} value={code} onChange={(v) => setCode(v.toUpperCase())} />
      {error ? <p role="alert" className="form-error">{error}</p> : null}
      <Button
        disabled={!code.trim()}
        onClick={async () => {
          const found = await findCard(code);
          if ("problem" in found) return setError(t(giftCardFailureKey(found.problem) ?? "lgGiftUnknown"));
          setError("");
          setCode("");
          props.onApply(found);
        }}
      >
        {t("discApply")}
      </Button>
    </Sheet>
  );
}
