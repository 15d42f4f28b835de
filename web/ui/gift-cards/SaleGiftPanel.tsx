// On the page of a sale that sold a gift card: the card's code to share, or what is left on it.
import { useBusiness, useGiftCards, usePayments } from "../../data/live";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { giftCardState, type GiftCard, type Payment } from "../../lib/selling";
import { StatTile } from "../kit";
import { SharePanel } from "./CardSheet";
import "./gift-cards.css";

export function SaleGiftPanel({ saleId }: { saleId: string }) {
  const t = useT();
  const business = useBusiness();
  const cards = useGiftCards() as unknown as GiftCard[] | undefined;
  const payments = usePayments() as unknown as Payment[] | undefined;
  const card = cards?.find((c) => c.sale_id === saleId);
  if (!card || !payments) return null;
  const state = giftCardState(card, payments, Date.now());
  const money = (x: number) => formatMoney(x, business?.currency);
  return (
    <section className="gift-sale-panel no-print" aria-label={t("lgGiftApplied", { code: card.code })}>
      {state.status === "active" ? (
        <SharePanel state={state} businessName={business?.name ?? ""} money={money} />
      ) : (
        <div className="tiles">
          <StatTile label={t("lgGiftBalance")} value={money(state.balance)} />
          <StatTile label={t("lgGiftValueLabel")} value={money(card.value)} />
        </div>
      )}
    </section>
  );
}
