// What a gift-card check says to the person at the till or the counter.
import { formatDate } from "../../lib/i18n/format";
import { currentDb } from "../../data/db";
import { checkGiftCard, type GiftCard, type GiftCardCheck, type GiftProblem } from "../../lib/selling";

type Translate = (key: string, vars?: Record<string, unknown>) => string;

export function giftProblemText(check: GiftCardCheck, t: Translate, language: string, money: (x: number) => string): string {
  if (check.ok) return "";
  switch (check.problem) {
    case "unknown":
      return t("lgGiftUnknown");
    case "void":
      return t("lgGiftIsVoid");
    case "expired":
      return t("lgGiftIsExpired", { date: formatDate(check.state?.card.expires_at ?? 0, language) });
    case "used":
      return t("lgGiftIsUsed");
    case "over_balance":
      return t("lgGiftOver", { amount: money(check.state?.balance ?? 0) });
    default:
      return t("lgErrAmount");
  }
}

/** "gift_card_expired" and the like, as a writer throws them, back to the problem; else null. */
export function giftProblemOf(message: string): GiftProblem | null {
  const m = /^gift_card_(unknown|void|used|spent|expired|bad_amount|over_balance)$/.exec(message);
  if (!m) return null;
  return m[1] === "spent" ? "used" : (m[1] as GiftProblem);
}

/**
 * The check behind a refusal thrown by a writer, read again from the database so that the
 * message can name the date or the balance; the thrown problem stands if the card has changed.
 */
export async function explainGiftFailure(problem: GiftProblem, cardId: string | null, amount: number): Promise<GiftCardCheck> {
  const card = cardId ? ((await currentDb().gift_cards.get(cardId)) as GiftCard | undefined) : undefined;
  if (!card || card.deleted_at != null) return { ok: false, problem: "unknown", state: null };
  const payments = await currentDb().payments.filter((p) => p.gift_card_id === card.id).toArray();
  const check = checkGiftCard(card.code, amount, [card], payments as never, Date.now());
  return check.ok ? { ok: false, problem, state: check.state } : check;
}
