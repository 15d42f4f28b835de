// "How it helps": five everyday problems, each with what the app does and a small figure.
import { Check, MessageCircle } from "lucide-react";
import { translate } from "../../lib/i18n/translate";
import { landingCopy, landingDemoData, type LandingLanguage } from "./copy";
import type { ProblemId } from "./copy/types";
import { demoMoney } from "./logic";

const ORDER: ProblemId[] = ["deni", "profit", "stock", "staff", "receipt"];

function Figure({ id, language }: { id: ProblemId; language: LandingLanguage }) {
  const copy = landingCopy[language].problems;
  const data = landingDemoData[language];
  const t = (key: string, vars?: Record<string, unknown>) => translate(language, key, vars);
  const m = (n: number) => demoMoney(n, language);
  switch (id) {
    case "deni":
      return (
        <figure className="lp-figure">
          <figcaption className="lp-small">{copy.deniCaption}</figcaption>
          <p className="lp-bubble">{t("reminder", { name: data.customer, business: data.shop, amount: m(1200) })}</p>
          <div className="lp-chip-row">
            <span className="lp-tag lp-tag-good">{t("remindWhatsapp")}</span>
            <span className="lp-tag">{t("remindSms")}</span>
          </div>
        </figure>
      );
    case "profit":
      return (
        <figure className="lp-figure">
          <dl className="lp-lines">
            <dt>{t("profitSales")}</dt>
            <dd>{m(18400)}</dd>
            <dt>{t("profitCost")}</dt>
            <dd>− {m(11900)}</dd>
            <dt>{t("expensesTitle")}</dt>
            <dd>− {m(1500)}</dd>
            <dt className="lp-strong-line">{t("profitNet")}</dt>
            <dd className="lp-strong-line lp-good">{m(5000)}</dd>
          </dl>
        </figure>
      );
    case "stock":
      return (
        <figure className="lp-figure">
          <ul className="lp-lines-list">
            {copy.stock.rows.map((r) => (
              <li key={r.name}>
                <span>{r.name}</span>
                <span>
                  {r.left} {r.low ? <span className="lp-tag lp-tag-warn">{copy.stock.low}</span> : null}
                </span>
              </li>
            ))}
          </ul>
          <span className="lp-tag lp-tag-good">{t("reorderSend")}</span>
        </figure>
      );
    case "staff":
      return (
        <figure className="lp-figure">
          <p>
            <strong>{copy.staffName}</strong> <span className="lp-tag lp-tag-bad">{t("cashUpShort", { amount: m(400) })}</span>
          </p>
          <dl className="lp-lines">
            <dt>{t("cashUpExpectedCash")}</dt>
            <dd>{m(12300)}</dd>
            <dt>{t("cashUpCountedCashShort")}</dt>
            <dd>{m(11900)}</dd>
            <dt>{t("cashUpExpectedMpesa")}</dt>
            <dd>{m(8450)}</dd>
          </dl>
        </figure>
      );
    case "receipt":
      return (
        <figure className="lp-figure lp-paper">
          <p className="lp-paper-head">
            <strong>{data.shop}</strong>
            <br />
            {t("docReceipt")} R-0042
          </p>
          <dl className="lp-lines">
            {copy.receipt.items.map(([name, amount]) => (
              <div key={name} className="lp-line">
                <dt>{name}</dt>
                <dd>{amount}</dd>
              </div>
            ))}
            <div className="lp-line lp-strong-line">
              <dt>{copy.receipt.total}</dt>
              <dd>{copy.receipt.totalValue}</dd>
            </div>
          </dl>
          <p className="lp-good">
            <MessageCircle size={14} aria-hidden="true" /> {copy.receipt.sent} <Check size={14} aria-hidden="true" />
          </p>
        </figure>
      );
  }
}

export function Problems({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].problems;
  return (
    <section id="how" className="lp-section">
      <h2>{copy.title}</h2>
      <p className="lp-lead">{copy.lead}</p>
      <ul className="lp-problems">
        {ORDER.map((id) => (
          <li key={id} className="lp-card lp-problem">
            <p className="lp-problem-band">
              <span className="lp-tag lp-tag-bad">{copy.problemTag}</span> {copy.items[id].problem}
            </p>
            <span className="lp-tag lp-tag-good">{copy.fixTag}</span>
            <h3>{copy.items[id].title}</h3>
            <p>{copy.items[id].body}</p>
            <Figure id={id} language={language} />
          </li>
        ))}
      </ul>
    </section>
  );
}
