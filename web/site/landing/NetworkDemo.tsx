// The offline section's demonstration: a debt list that keeps taking payments with the network
// switched off and sends them when it comes back.
import { useEffect, useRef, useState } from "react";
import { CloudCheck } from "lucide-react";
import { translate } from "../../lib/i18n/translate";
import { landingCopy, landingDemoData, type LandingLanguage } from "./copy";
import { demoMoney, initialsOf } from "./logic";

const DEBTS = [
  { amount: 1200, late: true },
  { amount: 450, late: false },
  { amount: 2300, late: true },
];
export const SEND_MS = 1_400;

export function NetworkDemo({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].demo;
  const data = landingDemoData[language];
  const t = (key: string) => translate(language, key);
  const [online, setOnline] = useState(true);
  const [paid, setPaid] = useState<number[]>([]);
  const [pending, setPending] = useState(0);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const clearTimer = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => clearTimer, []);

  const toggle = () => {
    clearTimer();
    const next = !online;
    setOnline(next);
    if (next && pending > 0) timer.current = setTimeout(() => setPending(0), SEND_MS);
  };
  const receive = (i: number) => {
    setPaid((p) => [...p, i]);
    if (!online) setPending((n) => n + 1);
  };
  const reset = () => {
    clearTimer();
    setPaid([]);
    setPending(0);
    setOnline(true);
  };
  const owed = DEBTS.reduce((sum, d, i) => (paid.includes(i) ? sum : sum + d.amount), 0);
  const status = !online ? copy.savedOnPhone : pending > 0 ? copy.sending : t("syncDone");

  return (
    <div className="lp-network">
      <label className="lp-switch">
        <input type="checkbox" role="switch" checked={online} onChange={toggle} />
        <span className="lp-switch-label">{copy.network}</span>
        <span className="lp-switch-state">{online ? copy.networkOn : copy.networkOff}</span>
      </label>
      <div className="lp-phone">
        <div className="lp-phone-top">
          <span className="lp-badge-initials">{initialsOf(data.shop)}</span>
          <span className="lp-phone-name">{data.shop}</span>
          {online ? <CloudCheck size={18} className="lp-good" aria-hidden="true" /> : <span className="lp-tag lp-tag-warn">{t("offline")}</span>}
        </div>
        <div className="lp-phone-card">
          <span className="lp-small">{t("customersOweYou")}</span>
          <strong className={owed > 0 ? "lp-phone-big lp-warn" : "lp-phone-big lp-good"} data-testid="demo-owed">
            {demoMoney(owed, language)}
          </strong>
          <span className="lp-small" role="status">
            {status}
          </span>
        </div>
        <ul className="lp-phone-rows">
          {DEBTS.map((d, i) => {
            const isPaid = paid.includes(i);
            return (
              <li key={data.debtors[i]} className="lp-debt">
                <span>
                  <strong>{data.debtors[i]}</strong>
                  <span className={isPaid ? "lp-tag lp-tag-good" : d.late ? "lp-tag lp-tag-bad" : "lp-tag"}>
                    {isPaid ? t("statusPaid") : d.late ? t("overdue") : copy.dueDay}
                  </span>
                </span>
                <span className="lp-debt-end">
                  <span className={isPaid ? "lp-struck" : undefined}>{demoMoney(d.amount, language)}</span>
                  {isPaid ? null : (
                    <button type="button" className="lp-mini" onClick={() => receive(i)}>
                      {t("receivePayment")}
                    </button>
                  )}
                </span>
              </li>
            );
          })}
        </ul>
        {owed === 0 ? (
          <button type="button" className="lp-button lp-reset" onClick={reset}>
            {copy.allPaid}. {copy.reset}
          </button>
        ) : null}
      </div>
      <p className="lp-small">
        {copy.label}. {copy.hint}
      </p>
    </div>
  );
}
