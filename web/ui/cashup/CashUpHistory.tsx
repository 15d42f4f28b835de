// The owner's last 14 days of counts: each person's count against what they recorded, and the
// people who took money but have not counted.
import { useBusiness, useCashUps, useExpenses, usePayments } from "../../data/live";
import { formatDate } from "../../lib/i18n";
import { getStoredLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { cashUpCheck, cashUpPeople, type CashExpense, type CashPayment, type CashUpCheck, type CashUpRecord } from "../../lib/insights/cash-up";
import { formatMoney } from "../../lib/money";
import { EmptyState, StatusPill } from "../kit";

interface DayCounts {
  day: number;
  checks: CashUpCheck[];
  missing: string[];
}

/** Newest first; a day with neither a count nor anyone who took money is left out. */
export function lastDays(now: number, cashUps: CashUpRecord[], payments: CashPayment[], expenses: CashExpense[], days = 14): DayCounts[] {
  const out: DayCounts[] = [];
  const today = new Date(now);
  for (let n = 0; n < days; n++) {
    // Noon of each day, so a daylight-saving change never lands on the wrong date.
    const noon = new Date(today.getFullYear(), today.getMonth(), today.getDate() - n, 12);
    const day = new Date(noon.getFullYear(), noon.getMonth(), noon.getDate()).getTime();
    const counts = cashUps.filter((c) => c.deleted_at == null && c.day === day);
    const counted = new Set(counts.map((c) => c.person));
    const missing = cashUpPeople(day, payments, expenses).filter((p) => !counted.has(p));
    if (counts.length === 0 && missing.length === 0) continue;
    out.push({ day, checks: counts.map((c) => cashUpCheck(c, payments, expenses)), missing });
  }
  return out;
}

function CountCard({ check, money, momo }: { check: CashUpCheck; money: (x: number) => string; momo: string }) {
  const t = useT();
  const { cashUp, expected, cashDifference: d, mpesaDifference: m } = check;
  const badge =
    d < -0.5 ? <StatusPill tone="bad">{t("cashUpShort", { amount: money(-d) })}</StatusPill>
    : d > 0.5 ? <StatusPill tone="warn">{t("cashUpOver", { amount: money(d) })}</StatusPill>
    : <StatusPill tone="good">{t("cashUpBalanced")}</StatusPill>;
  return (
    <li className="cashup-count" data-person={cashUp.person}>
      <div className="cashup-count-head">
        <strong>{cashUp.person.trim() || t("cashUpNoName")}</strong>
        {badge}
      </div>
      <dl className="cashup-figures">
        <div>
          <dt>{t("cashUpExpectedCash")}</dt>
          <dd>{money(expected.cash)}</dd>
        </div>
        <div>
          <dt>{t("cashUpCountedCashShort")}</dt>
          <dd>{money(cashUp.counted_cash)}</dd>
        </div>
        <div>
          <dt>{t("cashUpBreakdown")}</dt>
          <dd>{t("cashUpBreakdownValue", { float: money(cashUp.opening_float), in: money(expected.cashIn), out: money(expected.cashOut + expected.cashSpent) })}</dd>
        </div>
        {cashUp.counted_mpesa != null && (
          <div>
            <dt>{momo}</dt>
            <dd>
              {money(cashUp.counted_mpesa)} / {money(expected.mpesa)}
            </dd>
          </div>
        )}
      </dl>
      {m != null && m > 0.5 && <p className="hint tone-warn">{t("cashUpMpesaUnrecorded", { amount: money(m) })}</p>}
      {m != null && m < -0.5 && <p className="hint tone-bad">{t("cashUpMpesaMissing", { amount: money(-m) })}</p>}
      {cashUp.note && <p className="cashup-note">{cashUp.note}</p>}
    </li>
  );
}

export function CashUpHistory({ momo }: { momo: string }) {
  const t = useT();
  const language = getStoredLanguage() ?? "en";
  const business = useBusiness();
  const cashUps = useCashUps() as CashUpRecord[] | undefined;
  const payments = usePayments() as CashPayment[] | undefined;
  const expenses = useExpenses() as CashExpense[] | undefined;
  if (!cashUps || !payments || !expenses) return null;
  const money = (x: number) => formatMoney(x, business?.currency);
  const days = lastDays(Date.now(), cashUps, payments, expenses);
  return (
    <section className="cashup-history" aria-labelledby="cashup-last14">
      <h2 id="cashup-last14" className="cashup-heading">
        {t("cashUpLast14")}
      </h2>
      {days.length === 0 ? (
        <EmptyState title={t("cashUpNone")} />
      ) : (
        days.map((d) => (
          <div key={d.day}>
            <h3 className="cashup-day-title">{formatDate(d.day, language)}</h3>
            <ul className="cashup-counts">
              {d.checks.map((c) => (
                <CountCard key={c.cashUp.id} check={c} money={money} momo={momo} />
              ))}
              {d.missing.map((name) => (
                <li key={`missing-${name}`} className="cashup-count cashup-missing">
                  <StatusPill tone="warn">{t("cashUpNotCounted", { name: name.trim() || t("cashUpNoName") })}</StatusPill>
                </li>
              ))}
            </ul>
          </div>
        ))
      )}
    </section>
  );
}
