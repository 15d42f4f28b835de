// Money taken in a period and held for customers rather than earned: layaway deposits and gift
// cards sold and spent, with what is held now. Shown while layaways or gift cards are on, and
// only when one of its figures is not 0.
import { useMemo } from "react";
import { useFeature } from "../../data/remote-config";
import { useT } from "../../lib/i18n/useT";
import { daySummary } from "../../lib/insights";
import { roundMoney } from "../../lib/money";
import { giftCardsOwed, giftCardStates, type GiftCard } from "../../lib/selling/gift-card";
import { groupLayaways, layawaysHeld, type Layaway } from "../../lib/selling/layaway";
import { FigureRow } from "./parts";
import { useFigureGiftCards, useFigureLayaways, useFigurePayments, useFigureSales } from "./use-report-inputs";

export function HeldMoneyPanel({ from, to, fees, now, money }: { from: number; to: number; fees: number; now: number; money: (x: number) => string }) {
  const t = useT();
  const layawayOn = useFeature("layaway");
  const cardsOn = useFeature("gift_cards");
  const sales = useFigureSales();
  const payments = useFigurePayments();
  const layaways = useFigureLayaways();
  const cards = useFigureGiftCards();
  const figures = useMemo(() => {
    if (!sales || !payments || !layaways || !cards) return undefined;
    const f = daySummary(from, to, sales, payments, [], []);
    const linked = payments as never;
    const open = groupLayaways(layaways as unknown as Layaway[], linked, now).open;
    return { period: f, heldNow: layawaysHeld(open), owedOnCards: giftCardsOwed(giftCardStates(cards as unknown as GiftCard[], linked, now)) };
  }, [sales, payments, layaways, cards, from, to, now]);
  if ((!layawayOn && !cardsOn) || !figures) return null;
  const values = [
    ...(layawayOn ? [figures.period.layaway, fees, figures.heldNow] : []),
    ...(cardsOn ? [figures.period.giftCardsSold, figures.period.giftCardsUsed, figures.owedOnCards] : []),
  ];
  if (values.every((v) => roundMoney(v) === 0)) return null;
  return (
    <div className="card held-panel" data-held>
      <h3 className="report-subheading">{t("lgHeldTitle")}</h3>
      <p className="hint">{t("lgHeldHint")}</p>
      {layawayOn && <FigureRow label={t("lgHeldOnLayaway")} value={money(figures.period.layaway)} />}
      {layawayOn && fees > 0 && <FigureRow label={t("lgLayawayFees")} value={money(fees)} />}
      {cardsOn && <FigureRow label={t("lgGiftCardsSold")} value={money(figures.period.giftCardsSold)} />}
      {cardsOn && <FigureRow label={t("lgGiftCardsUsed")} value={money(figures.period.giftCardsUsed)} />}
      <hr className="report-divider" />
      {layawayOn && <FigureRow label={t("lgHeldNow")} value={money(figures.heldNow)} />}
      {cardsOn && <FigureRow label={t("lgGiftCardsOwed")} value={money(figures.owedOnCards)} />}
    </div>
  );
}
