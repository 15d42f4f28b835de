// One card: its state, the code to share while it can be spent, what happened to it, and for
// the owner the way to void it.
import { useState } from "react";
import { AppLink as Link } from "../app-link";
import { useBusiness, useSales } from "../../data/live";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate, formatDateTime } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatMoney } from "../../lib/money";
import { whatsappLink } from "../../lib/region";
import { giftCardHistory, voidGiftCard, type GiftCardState, type GiftHistoryEntry, type Payment } from "../../lib/selling";
import { Button, Field, Sheet, StatTile, StatusPill, toast } from "../kit";
import { QrCodeView } from "../qr-code";
import { STATE_KEYS, STATE_TONES } from "./GiftCardsScreen";

const HISTORY_KEYS: Record<GiftHistoryEntry["kind"], string> = {
  issued: "lgGiftIssued",
  spent: "lgGiftSpent",
  refunded: "lgGiftRefunded",
  void: "lgGiftVoided",
};

/** The code big enough to read out, as a QR code, and a WhatsApp message to the card's phone. */
export function SharePanel({ state, businessName, money }: { state: GiftCardState; businessName: string; money: (x: number) => string }) {
  const t = useT();
  const language = useLanguage();
  const { card } = state;
  const date = card.expires_at == null ? "" : formatDate(card.expires_at, language);
  const text = t(card.expires_at == null ? "lgGiftShareText" : "lgGiftShareTextExpiry", { business: businessName, code: card.code, balance: money(state.balance), date });
  return (
    <div className="gift-share">
      <span className="label">{t("lgGiftCode")}</span>
      <strong className="gift-code-big">{card.code}</strong>
      <QrCodeView text={card.code} label={t("lgGiftQrLabel")} />
      <span>{t("lgGiftBalanceIs", { balance: money(state.balance) })}</span>
      <span className="hint">{card.expires_at == null ? t("lgGiftNoExpiry") : t("lgGiftExpires", { date })}</span>
      <a className="btn btn-secondary" href={whatsappLink(card.phone, text)} target="_blank" rel="noreferrer">
        {t("lgGiftShare")}
      </a>
    </div>
  );
}

export function CardSheet({ state, payments, owner, onClose }: { state: GiftCardState; payments: Payment[]; owner: boolean; onClose: () => void }) {
  const t = useT();
  const language = useLanguage();
  const business = useBusiness();
  const sales = useSales();
  const [voiding, setVoiding] = useState(false);
  const [reason, setReason] = useState("");
  const { card } = state;
  const money = (x: number) => formatMoney(x, business?.currency);
  const soldBy = card.sale_id ? sales?.find((s) => s.id === card.sale_id) : undefined;
  const history = giftCardHistory(card, payments);

  const confirmVoid = async () => {
    try {
      await voidGiftCard(card.id, reason);
      toast.success(t("lgGiftVoidDone"));
      setVoiding(false);
    } catch {
      toast.error(t("lgErrGeneric"));
    }
  };

  return (
    <>
      <Sheet open onOpenChange={(o) => !o && onClose()} title={card.code}>
        <div className="gift-card-sheet" data-card={card.code}>
          <div className="gift-badges">
            <StatusPill tone={STATE_TONES[state.status]}>{t(STATE_KEYS[state.status])}</StatusPill>
            {card.sale_id == null ? <StatusPill>{t("lgGiftFree")}</StatusPill> : null}
            {card.customer_name ? <span>{card.customer_name}</span> : null}
          </div>
          {state.overspent > 0 ? (
            <p className="notice tone-critical gift-overspent-notice" role="status">
              {t("lgGiftOverspent", { amount: money(state.overspent) })}
            </p>
          ) : null}
          {state.status === "active" ? (
            <SharePanel state={state} businessName={business?.name ?? ""} money={money} />
          ) : (
            <div className="tiles">
              <StatTile label={t("lgGiftBalance")} value={money(state.balance)} />
              <StatTile label={t("lgGiftValueLabel")} value={money(card.value)} />
            </div>
          )}
          {soldBy ? (
            <Link to={`/sales/${soldBy.id}`} className="gift-sold-on">
              {t("lgGiftSoldOn", { number: String(soldBy.number) })}
            </Link>
          ) : null}
          <h3 className="label">{t("lgGiftHistory")}</h3>
          <ul className="gift-history">
            {history.map((h, i) => {
              const body = (
                <>
                  <span>
                    {t(HISTORY_KEYS[h.kind])} · {formatDateTime(h.at, language)}
                  </span>
                  {h.kind !== "void" ? <strong>{h.kind === "spent" ? `−${money(h.amount)}` : money(h.amount)}</strong> : null}
                </>
              );
              return (
                <li key={i} className="gift-history-row">
                  {h.sale_id && h.kind !== "issued" ? (
                    <Link to={`/sales/${h.sale_id}`} className="gift-history-link">
                      {body}
                    </Link>
                  ) : (
                    body
                  )}
                </li>
              );
            })}
          </ul>
          {card.note ? <p className="hint">{card.note}</p> : null}
          {owner && state.status !== "void" ? (
            <Button kind="danger" onClick={() => setVoiding(true)}>
              {t("lgGiftVoidButton")}
            </Button>
          ) : null}
        </div>
      </Sheet>
      <Sheet open={voiding} onOpenChange={setVoiding} title={t("lgGiftVoidTitle", { code: card.code })}>
        <p className="confirm-body">{t("lgGiftVoidBody", { balance: money(state.balance) })}</p>
        <Field label={t("lgGiftVoidReason")} value={reason} onChange={setReason} optional />
        <div className="sheet-actions">
          <button type="button" className="btn btn-danger" onClick={() => void confirmVoid()}>
            {t("lgGiftVoidButton")}
          </button>
          <button type="button" className="btn btn-secondary" onClick={() => setVoiding(false)}>
            {t("cancel")}
          </button>
        </div>
      </Sheet>
    </>
  );
}
