// "Your business": a card per kind of business with what it gets switched on.
import { industryIcons } from "../../lib/industries/icons";
import { industryPresets, industryText } from "../../lib/industries/presets";
import { landingCopy, type LandingLanguage } from "./copy";
import { chipLabel, industryChips } from "./logic";

export function Industries({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].industries;
  return (
    <section id="business" className="lp-section">
      <h2>{copy.title}</h2>
      <p className="lp-lead">{copy.lead}</p>
      <ul className="lp-industries">
        {industryPresets.map((preset) => {
          const Icon = industryIcons[preset.id];
          return (
            <li key={preset.id} className="lp-card lp-industry">
              <Icon size={24} aria-hidden="true" className="lp-primary" />
              <h3>{industryText(preset.name, language)}</h3>
              <p className="lp-small">{industryText(preset.examples, language)}</p>
              <ul className="lp-chip-row">
                {industryChips(preset, language).map((chip) => {
                  const label = chipLabel(chip, language);
                  return (
                    <li key={label} className="lp-tag">
                      {label}
                    </li>
                  );
                })}
              </ul>
              {preset.id === "custom" ? null : (
                <a href={`/for/${preset.id}`} hrefLang="en" className="lp-link">
                  {copy.more}
                </a>
              )}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
