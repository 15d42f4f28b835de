// The end-of-day cash-up: each person counts their own drawer; the owner also sees what was
// expected of their own day and every count of the last 14 days.
import { useState, type FormEvent } from "react";
import { useBusiness, useCashUps, useExpenses, usePayments, useRole, useUserName } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { pageGate } from "../../data/rights";
import { closeCashUp } from "../../lib/expenses/cash-up";
import { formatDate, formatDateTime } from "../../lib/i18n";
import { getStoredLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { cashUpExpectation, type CashExpense, type CashPayment, type CashUpRecord } from "../../lib/insights/cash-up";
import { formatMoney, parseAmount } from "../../lib/money";
import { mobileMoneyLabel, useCountry } from "../../lib/region";
import { Button, Field, ListSkeleton, StatTile, toast } from "../kit";
import { PageGateView } from "../page-gate";
import { PageHeader } from "../page-header";
import { CashUpHistory } from "./CashUpHistory";
import "./cashup.css";

const localMidnight = (time: number) => {
  const d = new Date(time);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
};

const readOr = (text: string, fallback: number | null) => {
  if (text.trim() === "") return fallback;
  const v = parseAmount(text);
  return Number.isFinite(v) ? v : fallback;
};

function CountForm({ owner }: { owner: boolean }) {
  const t = useT();
  const language = getStoredLanguage() ?? "en";
  useCountry();
  const business = useBusiness();
  const person = useUserName() ?? "";
  const cashUps = useCashUps() as CashUpRecord[] | undefined;
  const payments = usePayments() as CashPayment[] | undefined;
  const expenses = useExpenses() as CashExpense[] | undefined;
  const [float, setFloat] = useState("");
  const [cash, setCash] = useState("");
  const [mpesa, setMpesa] = useState("");
  const [note, setNote] = useState("");
  const [error, setError] = useState("");
  const [saving, setSaving] = useState(false);

  const today = localMidnight(Date.now());
  const currency = business?.currency;
  const money = (x: number) => formatMoney(x, currency);
  const mine = cashUps?.find((c) => c.day === today && c.person === person && c.deleted_at == null);
  const expected = owner && payments && expenses ? cashUpExpectation(today, person, readOr(float, 0) ?? 0, payments, expenses) : null;

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const counted = cash.trim() === "" ? NaN : parseAmount(cash);
    if (!Number.isFinite(counted)) {
      setError(t("amountRequired"));
      return;
    }
    setError("");
    setSaving(true);
    try {
      await closeCashUp({ day: today, opening_float: readOr(float, 0) ?? 0, counted_cash: counted, counted_mpesa: readOr(mpesa, null), note });
      toast.success(t("cashUpSaved"));
      setCash("");
      setMpesa("");
      setNote("");
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className="cashup-form" onSubmit={save} noValidate>
      <h2 className="cashup-heading">{t("cashUpToday", { date: formatDate(today, language) })}</h2>
      {mine && <p className="hint">{t("cashUpAlreadyDone", { time: formatDateTime(mine.closed_at, language), amount: money(mine.counted_cash) })}</p>}
      <Field label={t("cashUpFloat")} optional hint={t("cashUpFloatHint")} inputMode="decimal" value={float} onChange={setFloat} />
      <Field label={t("cashUpCountedCash")} inputMode="decimal" value={cash} onChange={setCash} error={error || undefined} />
      <Field label={t("cashUpCountedMpesa")} optional hint={t("cashUpCountedMpesaHint")} inputMode="decimal" value={mpesa} onChange={setMpesa} />
      <Field label={t("notes")} optional value={note} onChange={setNote} />
      {expected && (
        <div className="cashup-expected">
          <StatTile label={t("cashUpExpectedCash")} value={money(expected.cash)} />
          <StatTile label={t("cashUpExpectedMpesa")} value={money(expected.mpesa)} />
          {expected.layaway !== 0 && <p className="hint">{t("lgCashUpHeld", { amount: money(expected.layaway) })}</p>}
        </div>
      )}
      <Button type="submit" disabled={saving}>
        {mine ? t("cashUpRecount") : t("cashUpClose")}
      </Button>
    </form>
  );
}

export function CashUpScreen() {
  const t = useT();
  const role = useRole();
  useCountry();
  const on = useFeature("cash_up");
  const owner = role === "owner";
  const gate = pageGate({ role, partOn: on });
  if (gate === "off") return <PageGateView gate={gate} title={t("cashUpTitle")} back="/more" />;
  return (
    <section className="page cashup-page">
      <PageHeader title={t("cashUpTitle")} back="/more" />
      {role === undefined ? (
        <ListSkeleton />
      ) : (
        <>
          <p className="hint">{owner ? t("cashUpOwnerHint") : t("cashUpHelperHint")}</p>
          <CountForm owner={owner} />
          {owner && <CashUpHistory momo={mobileMoneyLabel(t)} />}
        </>
      )}
    </section>
  );
}
