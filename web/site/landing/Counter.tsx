// The hero's demonstration: a phone screen that changes with the kind of business chosen.
import { useState } from "react";
import { CloudCheck } from "lucide-react";
import { translate } from "../../lib/i18n/translate";
import { industryIcons } from "../../lib/industries/icons";
import { industryIds, industryPreset, industryText, type IndustryId } from "../../lib/industries/presets";
import { landingCopy, type LandingLanguage } from "./copy";
import { counterBusiness, counterRows, demoMoney, landingDemoBusinesses } from "./logic";
import { counterRowIcons } from "./icons";

export function CounterDemo({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].counter;
  const [industry, setIndustry] = useState<IndustryId>("retail");
  const preset = industryPreset(industry);
  const demo = landingDemoBusinesses[industry];
  const shown = counterBusiness(industry, language);
  const t = (key: string, vars?: Record<string, unknown>) => translate(language, key, vars, industry);
  const tabs = [t("navToday"), t("navCustomers"), t("navSales"), t("navStock"), t("navMore")];
  return (
    <div className="lp-counter">
      <p className="lp-counter-prompt">{copy.prompt}</p>
      <div className="lp-chips" role="group" aria-label={copy.prompt}>
        {industryIds.map((id) => {
          const Icon = industryIcons[id];
          return (
            <button key={id} type="button" className="lp-chip" aria-pressed={id === industry} onClick={() => setIndustry(id)}>
              <Icon size={16} aria-hidden="true" />
              {copy.short[id]}
            </button>
          );
        })}
      </div>
      <div className="lp-phone" aria-hidden="true">
        <div className="lp-phone-top">
          <span className="lp-badge-initials">{shown.initials}</span>
          <span className="lp-phone-name">{shown.name}</span>
          <CloudCheck size={18} className="lp-good" />
        </div>
        <div className="lp-phone-card">
          <span className="lp-small">{t("salesToday")}</span>
          <strong className="lp-phone-big">{demoMoney(demo.sales, language)}</strong>
          <span className="lp-small">{copy.salesCount.replace("{count}", String(demo.count))}</span>
        </div>
        <ul className="lp-phone-rows">
          <li>
            <span>{t("customersOweYou")}</span>
            <strong className="lp-warn">{demoMoney(demo.owed, language)}</strong>
          </li>
          {counterRows(preset).map((row) => {
            const Icon = counterRowIcons[row.id];
            return (
              <li key={row.id}>
                <span>
                  <Icon size={16} /> {copy.rows[row.id]}
                </span>
                <strong>{row.money ? demoMoney(row.value, language) : row.value}</strong>
              </li>
            );
          })}
        </ul>
        <div className="lp-phone-tabs">
          {tabs.map((tab, i) => (
            <span key={tab} className={i === 0 ? "lp-phone-tab lp-phone-tab-on" : "lp-phone-tab"}>
              {tab}
            </span>
          ))}
        </div>
      </div>
      <p className="lp-counter-caption" aria-live="polite">
        {copy.caption} <strong>{industryText(preset.name, language)}</strong>
        <br />
        <span className="lp-small">{industryText(preset.examples, language)}</span>
      </p>
    </div>
  );
}
