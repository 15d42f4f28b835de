// The gift-card counter: what the shop owes on its cards, selling and giving cards, looking a
// code up, and the cards by state.
import { useMemo, useState } from "react";
import { useSearchParams } from "react-router";
import { Gift, PowerOff } from "lucide-react";
import { useBusiness, useGiftCards, usePayments, useRole } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { DEFAULT_GIFT_CARD_MONTHS, giftCardStates, giftCardsOwed, type GiftCard, type GiftCardState, type GiftCardStatus, type Payment } from "../../lib/selling";
import { Button, ChoiceGroup, EmptyState, ListSkeleton, ShowMore, StatTile, StatusPill, useWindowedRows } from "../kit";
import { PageHeader } from "../page-header";
import { CardSheet } from "./CardSheet";
import { LookupSheet, MonthsSheet, SellGiveSheet } from "./sheets";
import "./gift-cards.css";

export const STATE_TONES = { active: "good", used: "neutral", expired: "warn", void: "bad" } as const;
export const STATE_KEYS: Record<GiftCardStatus, string> = { active: "lgGiftActive", used: "lgGiftUsed", expired: "lgGiftExpired", void: "lgGiftVoid" };

const STATES = ["active", "used", "expired", "void"] as const;

type Open = { kind: "sell" | "give" | "lookup" | "months" } | { kind: "card"; id: string } | null;

export function GiftCardsScreen() {
  const t = useT();
  const language = useLanguage();
  const on = useFeature("gift_cards");
  const role = useRole();
  const business = useBusiness();
  const cards = useGiftCards() as unknown as GiftCard[] | undefined;
  const payments = usePayments() as unknown as Payment[] | undefined;
  // Today links here with the state to show, or with one card to open.
  const [params] = useSearchParams();
  const [shown, setShown] = useState<GiftCardStatus>(() => (STATES.find((s) => s === params.get("state")) ?? "active"));
  const [open, setOpen] = useState<Open>(() => (params.get("card") ? { kind: "card", id: params.get("card")! } : null));
  const owner = role === "owner";
  const money = (x: number) => formatMoney(x, business?.currency);

  const states = useMemo(() => (cards && payments ? giftCardStates(cards, payments, Date.now()) : undefined), [cards, payments]);
  const rows = useMemo(() => states?.filter((s) => s.status === shown), [states, shown]);
  const windowed = useWindowedRows(rows, shown);

  if (!on)
    return (
      <section className="page gift-cards-page">
        <PageHeader title={t("headMoreGiftCards")} back="/more" />
        <EmptyState icon={PowerOff} title={t("lgOff")} />
      </section>
    );

  const months = business?.settings?.gift_card_months;
  const monthsValue = typeof months === "number" ? months : DEFAULT_GIFT_CARD_MONTHS;
  const openCard = open?.kind === "card" ? states?.find((s) => s.card.id === open.id) : undefined;

  return (
    <section className="page gift-cards-page">
      <PageHeader title={t("headMoreGiftCards")} back="/more" />
      {!states || !rows ? (
        <ListSkeleton />
      ) : (
        <>
          <div className="tiles">
            <StatTile label={t("lgGiftCardsOwed")} value={money(giftCardsOwed(states))} />
            <StatTile label={t("lgGiftActive")} value={states.filter((s) => s.status === "active").length} />
          </div>
          <div className="gift-actions">
            <Button onClick={() => setOpen({ kind: "sell" })}>{t("lgGiftSell")}</Button>
            <Button kind="secondary" onClick={() => setOpen({ kind: "lookup" })}>
              {t("lgGiftLookup")}
            </Button>
            {owner ? (
              <Button kind="secondary" onClick={() => setOpen({ kind: "give" })}>
                {t("lgGiftGive")}
              </Button>
            ) : null}
          </div>
          <ChoiceGroup<GiftCardStatus>
            label={t("headMoreGiftCards")}
            options={STATES.map((v) => ({ value: v, label: t(STATE_KEYS[v]) }))}
            value={shown}
            onChange={setShown}
          />
          {rows.length === 0 ? (
            <EmptyState icon={Gift} title={t("lgGiftEmpty")} hint={shown === "active" ? t("lgGiftEmptyHint") : undefined} />
          ) : (
            <div className="row-list gift-list" role="list">
              {windowed.visible.map((s) => (
                <CardRow key={s.card.id} state={s} money={money} language={language} onOpen={() => setOpen({ kind: "card", id: s.card.id })} />
              ))}
            </div>
          )}
          <ShowMore windowed={windowed} />
          {owner ? (
            <button type="button" className="row-link gift-months-row" onClick={() => setOpen({ kind: "months" })}>
              <span className="row-text">
                <span className="row-title">{t("lgGiftMonthsSetting")}</span>
                <span className="row-subtitle">{monthsValue > 0 ? t("lgGiftMonths", { months: monthsValue, count: monthsValue }) : t("lgGiftNoExpiry")}</span>
              </span>
            </button>
          ) : null}
        </>
      )}
      {open?.kind === "sell" || open?.kind === "give" ? (
        <SellGiveSheet
          give={open.kind === "give"}
          months={months}
          onClose={() => setOpen(null)}
          onMade={(id) => setOpen({ kind: "card", id })}
        />
      ) : null}
      {open?.kind === "lookup" ? <LookupSheet cards={cards ?? []} onClose={() => setOpen(null)} onFound={(id) => setOpen({ kind: "card", id })} /> : null}
      {open?.kind === "months" ? <MonthsSheet months={monthsValue} onClose={() => setOpen(null)} /> : null}
      {openCard ? <CardSheet state={openCard} payments={payments ?? []} owner={owner} onClose={() => setOpen(null)} /> : null}
    </section>
  );
}

function CardRow({ state, money, language, onOpen }: { state: GiftCardState; money: (x: number) => string; language: string; onOpen: () => void }) {
  const t = useT();
  const { card } = state;
  const expiry = card.expires_at == null ? t("lgGiftNoExpiry") : t("lgGiftExpires", { date: formatDate(card.expires_at, language) });
  return (
    <button type="button" role="listitem" className="row-link gift-row" data-code={card.code} onClick={onOpen}>
      <Gift className="row-icon" aria-hidden="true" />
      <span className="row-text">
        <span className="row-title">
          <span className="gift-code-text">{card.code}</span>
          {card.customer_name ? ` · ${card.customer_name}` : ""}
        </span>
        <span className="row-subtitle">
          {t("lgGiftRow", { balance: money(state.balance), value: money(card.value) })} · {expiry}
        </span>
        {state.overspent > 0 ? <span className="row-subtitle gift-overspent">{t("lgGiftOverspent", { amount: money(state.overspent) })}</span> : null}
      </span>
      {card.sale_id == null ? (
        <span className="row-trailing">
          <StatusPill>{t("lgGiftFree")}</StatusPill>
        </span>
      ) : null}
    </button>
  );
}
