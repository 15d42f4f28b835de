// Today: the month's progress, today's follow-ups and the rep's sign-up link.
import { useState } from "react";
import { Button, StatusPill, toast } from "../kit";
import { QrCodeView } from "../qr-code";
import { inviteLink } from "../../portals/referrals/codes";
import { whatsappLink } from "../../lib/region/messaging";
import { daysLate, daysLeftInMonth, formatMonth, nairobiToday } from "../../portals/rep/dates";
import { openStages, type LeadStage, type RepHome, type RepLead } from "../../portals/rep/types";
import type { RepLanguage, RepT } from "./copy";
import { stageKey } from "./labels";
import type { ShopFilter } from "./ShopsTab";

function Progress({ label, done, target, t }: { label: string; done: number; target: number; t: RepT }) {
  const share = target <= 0 ? 1 : Math.min(1, done / target);
  return (
    <div className="rep-progress">
      <div className="rep-progress-head">
        <span>{label}</span>
        <strong>{t("doneOf", { done, target })}</strong>
      </div>
      <div className="rep-bar" role="progressbar" aria-label={label} aria-valuenow={Math.round(share * 100)} aria-valuemin={0} aria-valuemax={100}>
        <span style={{ width: `${share * 100}%` }} />
      </div>
    </div>
  );
}

export function lateText(t: RepT, date: string): string {
  const late = daysLate(date);
  return late <= 0 ? t("today") : late === 1 ? t("oneDayLate") : t("daysLate", { days: late });
}

interface Props {
  t: RepT;
  lang: RepLanguage;
  home: RepHome;
  leads: RepLead[];
  canAdd: boolean;
  /** Why selling is locked, or null when it is open. */
  lock: "training" | "checking" | "failed" | null;
  onAdd: () => void;
  onOpen: (lead: RepLead) => void;
  onShow: (filter: ShopFilter | LeadStage) => void;
  onTraining: () => void;
  onRetry: () => void;
}

function LockCard({ t, lock, onTraining, onRetry }: { t: RepT; lock: NonNullable<Props["lock"]>; onTraining: () => void; onRetry: () => void }) {
  if (lock === "training")
    return (
      <section className="card rep-card" data-lock="training">
        <h2>{t("lockedTitle")}</h2>
        <p>{t("lockedBody")}</p>
        <Button onClick={onTraining}>{t("openTraining")}</Button>
      </section>
    );
  if (lock === "checking")
    return (
      <section className="card rep-card" data-lock="checking" role="status">
        <p>{t("trainingChecking")}</p>
      </section>
    );
  return (
    <section className="card rep-card" data-lock="failed">
      <h2>{t("trainingUnreadTitle")}</h2>
      <p role="alert">{t("trainingUnreadBody")}</p>
      <Button onClick={onRetry}>{t("tryAgain")}</Button>
    </section>
  );
}

export function TodayTab({ t, lang, home, leads, canAdd, lock, onAdd, onOpen, onShow, onTraining, onRetry }: Props) {
  const today = nairobiToday();
  const open = leads.filter((l) => openStages.includes(l.stage));
  const due = open
    .filter((l) => l.next_follow_up && l.next_follow_up.slice(0, 10) <= today)
    .sort((a, b) => String(a.next_follow_up).localeCompare(String(b.next_follow_up)))
    .slice(0, 30);
  const noDate = open.filter((l) => !l.next_follow_up).length;
  const unconfirmed = leads.filter((l) => l.stage === "signed_up" && !l.verified).length;
  const left = daysLeftInMonth();
  const month = formatMonth(home.period, lang);
  const first = home.rep.name.trim().split(/\s+/)[0] ?? "";

  return (
    <div className="rep-stack">
      <section>
        <h1>{t("hello", { name: first })}</h1>
        <p className="hint">{left <= 1 ? t("lastDay", { month }) : t("daysLeft", { month, days: left })}</p>
      </section>
      {lock ? (
        <LockCard t={t} lock={lock} onTraining={onTraining} onRetry={onRetry} />
      ) : (
        <Button disabled={!canAdd} onClick={onAdd}>
          {t("addShop")}
        </Button>
      )}
      <section className="card rep-card">
        <h2>{t("thisMonth")}</h2>
        <Progress t={t} label={t("talkedTo")} done={home.month.leads} target={home.targets.leads} />
        <Progress t={t} label={t("signups")} done={home.month.signups} target={home.targets.signups} />
      </section>
      <section className="card rep-card">
        <h2>
          {t("followToday")} <StatusPill>{due.length}</StatusPill>
        </h2>
        {due.length ? (
          <ul className="rep-rows">
            {due.map((l) => (
              <li key={l.id}>
                <button type="button" className="rep-row" onClick={() => onOpen(l)}>
                  <span className="row-text">
                    <span className="row-title">{l.shop_name}</span>
                    <span className="row-subtitle">{[l.owner_name, l.area || t(stageKey[l.stage])].filter(Boolean).join(" · ")}</span>
                  </span>
                  <StatusPill tone={daysLate(l.next_follow_up!) > 0 ? "bad" : "good"}>{lateText(t, l.next_follow_up!)}</StatusPill>
                </button>
              </li>
            ))}
          </ul>
        ) : (
          <p className="hint">{t("nothingToday")}</p>
        )}
        {noDate ? (
          <p className="rep-inline">
            {t("noDate", { n: noDate })}{" "}
            <button type="button" className="rep-link" onClick={() => onShow("open")}>
              {t("showThem")}
            </button>
          </p>
        ) : null}
      </section>
      {unconfirmed ? (
        <section className="card rep-card">
          <h2>{t("unconfirmedTitle", { n: unconfirmed })}</h2>
          <p className="hint">{t("unconfirmedBody")}</p>
          <button type="button" className="rep-link" onClick={() => onShow("signed_up")}>
            {t("showThem")}
          </button>
        </section>
      ) : null}
      {!lock ? <SignUpLink t={t} code={home.rep.code} /> : null}
    </div>
  );
}

function SignUpLink({ t, code }: { t: RepT; code: string }) {
  const [qr, setQr] = useState(false);
  const link = inviteLink(code);
  async function copy() {
    const text = link || code;
    try {
      await navigator.clipboard.writeText(text);
      toast.success(t("copied"));
    } catch {
      toast(text);
    }
  }
  return (
    <section className="card rep-card">
      <h2>{t("linkTitle")}</h2>
      <p className="hint">{t("linkBody")}</p>
      <p className="rep-code">{t("yourCode", { code })}</p>
      {link ? <p className="rep-link-text">{link}</p> : null}
      {qr && link ? <QrCodeView text={link} label={t("qrLabel")} /> : null}
      <div className="rep-actions">
        {link ? (
          <Button kind="secondary" onClick={() => setQr((q) => !q)}>
            {qr ? t("hideQr") : t("showQr")}
          </Button>
        ) : null}
        <Button kind="secondary" onClick={() => void copy()}>
          {t("copy")}
        </Button>
        <a className="btn btn-whatsapp" href={whatsappLink("", t("whatsappText", { link: link || code }))} target="_blank" rel="noreferrer">
          {t("sendWhatsApp")}
        </a>
      </div>
    </section>
  );
}
