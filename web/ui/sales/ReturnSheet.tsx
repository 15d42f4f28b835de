// The return sheet: how many of each line come back, how the money is settled, and why.
import { useState } from "react";
import { Minus, Plus } from "lucide-react";
import { useT } from "../../lib/i18n/useT";
import { closeReturnedLines, formatAmount, formatMoney, roundQuantity, type SalePaymentState } from "../../lib/money";
import { mobileMoneyLabel } from "../../lib/region";
import { onCards, picksBySerial, returnChoices, returnedLine, returnTotal, sellingErrorKey, settleReturn, type Settle } from "../../lib/sales";
import { recordReturn, renewedExpiry, type CardRoom } from "../../lib/selling";
import { formatDate } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import type { Sale, SaleReturn } from "../../lib/selling/types";
import { Button, ChoiceGroup, Field, Sheet, ToggleChip, toast } from "../kit";

type Method = "gift_card" | "cash" | "mpesa" | "bank";

export function ReturnSheet(props: {
  sale: Sale;
  returns: SaleReturn[];
  state: SalePaymentState;
  /** The gift cards that paid part of the sale: what they paid goes back on them unless chosen otherwise. */
  cards: CardRoom[];
  currency?: string;
  /** The shop's card validity, which an expired card gets again when value goes back on it. */
  cardMonths?: unknown;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}) {
  const t = useT();
  const language = useLanguage();
  const { sale, state } = props;
  const money = (x: number) => formatMoney(x, props.currency);
  const [chosen, setChosen] = useState<number[]>([]);
  // Lines of serial-numbered goods come back by the numbers the customer brings.
  const [picked, setPicked] = useState<Record<number, string[]>>({});
  const [how, setHow] = useState<Settle>("credit");
  const [chosenMethod, setMethod] = useState<Method | null>(null);
  const [reason, setReason] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);

  const choices = returnChoices(sale, props.returns);
  // A return pulled from another phone while the sheet is open lowers what is left at once.
  const bySerial = choices.map(picksBySerial);
  const pickedLeft = choices.map((c, i) => (picked[i] ?? []).filter((s) => c.serialsLeft.includes(s)));
  const qty = choices.map((c, i) => (bySerial[i] ? pickedLeft[i].length : Math.min(chosen[i] ?? 0, c.remaining)));
  const valued = closeReturnedLines(sale, props.returns, choices.map((c, i) => returnedLine(c, qty[i], bySerial[i] ? pickedLeft[i] : undefined)));
  const lines = valued.filter((l) => l.qty > 0);
  const total = returnTotal(lines);
  const settle = settleReturn({ total, paid: state.paid, outstanding: state.outstanding, hasCustomer: Boolean(sale.customer_id), chosen: how });
  const summary = t(settle.summary.key, { amount: money(settle.summary.amount), rest: money(settle.summary.rest ?? 0) });
  const paidByCard = props.cards.length > 0;
  // A card's value goes back on it unless the owner picks another way.
  const method: Method = chosenMethod === "gift_card" && !paidByCard ? "cash" : (chosenMethod ?? (paidByCard ? "gift_card" : "cash"));
  const back = method === "gift_card" && settle.refund > 0 ? onCards(settle.refund, props.cards) : null;
  const cardLine = back
    ? t(back.rest > 0 ? "returnToCardRest" : "returnToCard", { amount: money(back.toCards), code: back.codes.join(", "), rest: money(back.rest) })
    : null;
  const now = Date.now();
  const renewals = back
    ? props.cards.flatMap((c) => {
        const end = back.codes.includes(c.code) ? renewedExpiry(c, props.cardMonths, now) : undefined;
        if (end === undefined) return [];
        return [end === null ? t("returnCardRenewedNoEnd", { code: c.code }) : t("returnCardRenewed", { code: c.code, date: formatDate(end, language) })];
      })
    : [];

  const step = (i: number, by: number) => {
    setError("");
    setChosen((old) => {
      const next = choices.map((_, k) => Math.min(old[k] ?? 0, choices[k].remaining));
      next[i] = roundQuantity(Math.min(Math.max(next[i] + by, 0), choices[i].remaining));
      return next;
    });
  };

  const toggleSerial = (i: number, serial: string, on: boolean) => {
    setError("");
    setPicked((old) => {
      const now = (old[i] ?? []).filter((s) => s !== serial);
      return { ...old, [i]: on ? [...now, serial] : now };
    });
  };

  const close = (open: boolean) => {
    if (!open) {
      setChosen([]);
      setPicked({});
      setReason("");
      setError("");
      setHow("credit");
      setMethod(null);
    }
    props.onOpenChange(open);
  };

  const save = async () => {
    if (lines.length === 0) {
      setError(t("returnPickItems"));
      return;
    }
    setBusy(true);
    try {
      await recordReturn({ sale_id: sale.id, items: lines, refund: settle.refund, refund_method: settle.refund > 0 ? method : null, note: reason });
      toast.success(t("returnSaved"));
      close(false);
    } catch (e) {
      const { key, vars } = sellingErrorKey(e);
      setError(t(key, vars));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet open={props.open} onOpenChange={close} title={t("returnItems")} description={t("returnHint")}>
      <div className="return-sheet">
        <ul className="return-lines">
          {choices.map((c, i) => (
            <li key={i} className="return-line" data-line={c.line.name} data-remaining={c.remaining}>
              <div className="return-line-text">
                <strong>{c.line.name}</strong>
                <span className="hint">{t("returnSold", { qty: formatAmount(c.line.qty), unit: c.line.unit, price: money(c.unitPrice) })}</span>
                {c.already > 0 ? <span className="hint">{t("returnAlready", { qty: formatAmount(c.already), unit: c.line.unit })}</span> : null}
              </div>
              {bySerial[i] ? (
                <div className="chip-row return-serials" role="group" aria-label={`${t("returnSerials")}: ${c.line.name}`}>
                  {c.serialsLeft.map((serial) => (
                    <ToggleChip key={serial} pressed={pickedLeft[i].includes(serial)} onChange={(on) => toggleSerial(i, serial, on)}>
                      {serial}
                    </ToggleChip>
                  ))}
                </div>
              ) : (
                <div className="return-stepper">
                  <button type="button" className="step-button" aria-label={`${t("lineLess")}: ${c.line.name}`} disabled={qty[i] <= 0} onClick={() => step(i, -1)}>
                    <Minus aria-hidden="true" />
                  </button>
                  <span className="step-count" data-qty={qty[i]}>
                    {formatAmount(qty[i])}
                  </span>
                  <button type="button" className="step-button" aria-label={`${t("lineMore")}: ${c.line.name}`} disabled={qty[i] >= c.remaining} onClick={() => step(i, 1)}>
                    <Plus aria-hidden="true" />
                  </button>
                </div>
              )}
              <span className="return-line-value">{money(valued[i].line_total)}</span>
            </li>
          ))}
        </ul>
        {settle.choose ? (
          <ChoiceGroup
            label={t("returnHow")}
            options={[
              { value: "credit" as const, label: t("returnCredit") },
              { value: "refund" as const, label: t("returnRefund") },
            ]}
            value={how}
            onChange={setHow}
          />
        ) : null}
        {settle.showMethod ? (
          <ChoiceGroup
            label={t("method")}
            options={[
              ...(paidByCard ? [{ value: "gift_card" as const, label: t("lgMethodGiftCard") }] : []),
              { value: "cash" as const, label: t("methodCash") },
              { value: "mpesa" as const, label: mobileMoneyLabel(t) },
              { value: "bank" as const, label: t("methodBank") },
            ]}
            value={method}
            onChange={setMethod}
          />
        ) : null}
        <p className="return-summary" data-refund={settle.refund}>
          {summary}
        </p>
        {cardLine ? (
          <p className="hint return-card" data-to-card={back!.toCards}>
            {cardLine}
          </p>
        ) : null}
        {renewals.map((text) => (
          <p key={text} className="hint return-card-renewed">
            {text}
          </p>
        ))}
        <Field label={t("returnReason")} value={reason} onChange={setReason} optional />
        {error ? (
          <p className="form-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="sheet-actions">
          <Button disabled={busy} onClick={() => void save()}>
            {`${t("returnSave")} · ${money(total)}`}
          </Button>
        </div>
      </div>
    </Sheet>
  );
}
