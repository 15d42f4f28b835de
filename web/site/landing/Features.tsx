// "Features": eight groups. Narrow screens fold them (one open at a time, the first at the
// start); wide screens show them all with plain headings. Both forms are in the markup and
// the stylesheet picks one, so the page drawn at build time fits every width.
import { useState } from "react";
import { ChevronDown } from "lucide-react";
import { landingCopy, type LandingLanguage } from "./copy";
import { featureIcons } from "./icons";

export function Features({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].features;
  const [open, setOpen] = useState<number | null>(0);
  return (
    <section id="features" className="lp-section">
      <h2>{copy.title}</h2>
      <p className="lp-lead">{copy.lead}</p>
      <div className="lp-features">
        {copy.groups.map((group, i) => {
          const Icon = featureIcons[i];
          const isOpen = open === i;
          const panel = `lp-feature-${i}`;
          return (
            <div key={group.name} className="lp-feature" data-open={isOpen}>
              <h3 className="lp-feature-head">
                <button type="button" className="lp-feature-toggle" aria-expanded={isOpen} aria-controls={panel} onClick={() => setOpen(isOpen ? null : i)}>
                  <Icon size={20} aria-hidden="true" /> {group.name}
                  <ChevronDown size={18} className="lp-feature-chevron" aria-hidden="true" />
                </button>
                <span className="lp-feature-title">
                  <Icon size={20} aria-hidden="true" /> {group.name}
                </span>
              </h3>
              <ul id={panel} className="lp-feature-items">
                {group.items.map((item) => (
                  <li key={item.text} className={item.soon ? "lp-soon" : undefined}>
                    {item.text} {item.soon ? <span className="lp-tag">{copy.soon}</span> : null}
                  </li>
                ))}
              </ul>
            </div>
          );
        })}
      </div>
    </section>
  );
}
