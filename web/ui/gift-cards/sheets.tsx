// The gift-card page's sheets: selling or giving a card, looking up a code, and how long new
// cards last.
import { useState } from "react";
import { updateSettings } from "../../data/business";
import { useBusiness, useCustomers } from "../../data/live";
import { useLanguage } from "../../lib/i18n/store";
import { formatDate } from "../../lib/i18n/format";
import { useT } from "../../lib/i18n/useT";
import { formatMoney, parseAmount } from "../../lib/money";
import { mobileMoneyLabel } from "../../lib/region";
import { giftCardExpiry, issueGiftCard, normaliseGiftCode, sellGiftCard, type GiftCard } from "../../lib/selling";
import type { Customer } from "../../lib/customers";
import { CustomerPicker } from "../customers/CustomerPicker";
import { Button, ChoiceGroup, Field, Sheet, showSavedMoment, toast } from "../kit";

type Method = "cash" | "mpesa" | "bank";

export function SellGiveSheet({ give, months, onClose, onMade }: { give: boolean; months: unknown; onClose: () => void; onMade: (id: string) => void }) {
  const t = useT();
  const language = useLanguage();
  const business = useBusiness();
  const customers = (useCustomers() as Customer[] | undefined) ?? [];
  const [valueText, setValueText] = useState("");
  const [customerId, setCustomerId] = useState<string | null>(null);
  const [picking, setPicking] = useState(false);
  const [phone, setPhone] = useState("");
  const [method, setMethod] = useState<Method>("cash");
  const [reference, setReference] = useState("");
  const [note, setNote] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const customer = customerId ? customers.find((c) => c.id === customerId) : undefined;
  const expiry = giftCardExpiry(months, Date.now());
  const money = (x: number) => formatMoney(x, business?.currency);

  const save = async () => {
    const value = parseAmount(valueText);
    if (!(Number.isFinite(value) && value > 0)) return setError(t("lgErrAmount"));
    setError("");
    setBusy(true);
    const request = {
      value,
      customer_id: customer?.id ?? null,
      customer_name: customer?.name ?? "",
      phone: phone.trim() || customer?.phone || "",
      note,
    };
    try {
      const card: GiftCard = give ? await issueGiftCard(request) : (await sellGiftCard({ ...request, method, reference })).card;
      showSavedMoment(t(give ? "lgGiftGiven" : "lgGiftSold", { code: card.code }), money(card.value));
      onMade(card.id);
    } catch {
      toast.error(t("lgErrGeneric"));
      setError(t("lgErrGeneric"));
    } finally {
      setBusy(false);
    }
  };

  return (
    <>
      <Sheet open onOpenChange={(o) => !o && onClose()} title={t(give ? "lgGiftGiveTitle" : "lgGiftSellTitle")} description={give ? t("lgGiftGiveHint") : undefined}>
        <div className="gift-form">
          <Field label={t("lgGiftValue", { currency: business?.currency ?? "" })} value={valueText} onChange={setValueText} inputMode="decimal" error={error || undefined} autoFocus />
          <div className="field">
            <span className="label">{t("lgGiftForCustomer")}</span>
            <Button kind="secondary" onClick={() => setPicking(true)}>
              {customer?.name ?? t("lgGiftNoCustomer")}
            </Button>
          </div>
          <Field label={t("lgGiftPhone")} value={phone} onChange={setPhone} placeholder={customer?.phone || undefined} inputMode="tel" optional />
          {!give ? (
            <>
              <ChoiceGroup<Method>
                label={t("paymentMethod")}
                options={[
                  { value: "cash", label: t("methodCash") },
                  { value: "mpesa", label: mobileMoneyLabel(t) },
                  { value: "bank", label: t("methodBank") },
                ]}
                value={method}
                onChange={setMethod}
              />
              {method === "mpesa" ? <Field label={t("mpesaCode")} value={reference} onChange={(v) => setReference(v.toUpperCase())} optional /> : null}
              {method === "bank" ? <Field label={t("reference")} value={reference} onChange={setReference} optional /> : null}
            </>
          ) : null}
          <Field label={t("lgNote")} value={note} onChange={setNote} optional maxLength={200} />
          <p className="hint">{expiry == null ? t("lgGiftExpiryNever") : t("lgGiftExpiryNote", { date: formatDate(expiry, language) })}</p>
          <Button onClick={() => void save()} disabled={busy}>
            {t(give ? "lgGiftGive" : "lgGiftSell")}
          </Button>
        </div>
      </Sheet>
      <CustomerPicker open={picking} onOpenChange={setPicking} onPick={setCustomerId} />
    </>
  );
}

export function LookupSheet({ cards, onClose, onFound }: { cards: GiftCard[]; onClose: () => void; onFound: (id: string) => void }) {
  const t = useT();
  const [code, setCode] = useState("");
  const [error, setError] = useState("");
  const look = (wanted: string) => {
    const card = cards.find((c) => c.deleted_at == null && c.code === wanted);
    if (card) onFound(card.id);
    else setError(t("lgGiftUnknown"));
  };
  return (
    <Sheet open onOpenChange={(o) => !o && onClose()} title={t("lgGiftLookup")}>
      <div className="gift-form">
        <Field
          label={t("lgGiftEnterCode")}
          value={code}
          onChange={(v) => {
            const next = normaliseGiftCode(v).slice(0, 12);
            setCode(next);
            setError("");
            if (next.length === 8) look(next);
          }}
          autoCapitalize="characters"
          spellCheck={false}
          className="gift-code-field"
          error={error || undefined}
          autoFocus
        />
        <Button onClick={() => look(code)} disabled={!code}>
          {t("lgGiftCheck")}
        </Button>
      </div>
    </Sheet>
  );
}

export function MonthsSheet({ months, onClose }: { months: number; onClose: () => void }) {
  const t = useT();
  const [text, setText] = useState(String(months));
  const [error, setError] = useState("");
  const save = async () => {
    const value = parseAmount(text);
    if (!text.trim() || !Number.isFinite(value) || value > 120) return setError(t("lgErrAmount"));
    try {
      await updateSettings((s) => ({ ...s, gift_card_months: Math.round(value) }));
      toast.success(t("lgGiftMonthsSaved"));
      onClose();
    } catch {
      setError(t("lgErrGeneric"));
    }
  };
  return (
    <Sheet open onOpenChange={(o) => !o && onClose()} title={t("lgGiftMonthsSetting")}>
      <div className="gift-form">
        <Field label={t("lgGiftMonthsLabel")} value={text} onChange={setText} inputMode="numeric" hint={t("lgGiftMonthsHint")} error={error || undefined} />
        <Button onClick={() => void save()}>{t("save")}</Button>
      </div>
    </Sheet>
  );
}
