// The landing page's later sections: offline, guides, questions, closing, footer and the
// phone's bottom bar.
import { useEffect, useState } from "react";
import { CloudCheck, Smartphone, WifiOff } from "lucide-react";
import { translate } from "../../lib/i18n/translate";
import { setTheme, useTheme, type ThemeChoice } from "../../ui/theme";
import { LogoMark, Wordmark } from "../brand";
import { siteConfig } from "../config";
import { guidePath, guidesIn } from "../content-index";
import { GetAppButton, scrollToGetApp, StartButton } from "./Buttons";
import { landingCopy, type LandingLanguage } from "./copy";
import { landingLanguages, landingPathOf, languageNames, type Platform } from "./logic";
import { NetworkDemo } from "./NetworkDemo";

export function Offline({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].offline;
  const icons = [
    <WifiOff key="off" size={22} className="lp-warn" aria-hidden="true" />,
    <Smartphone key="phone" size={22} aria-hidden="true" />,
    <CloudCheck key="cloud" size={22} className="lp-good" aria-hidden="true" />,
  ];
  return (
    <section id="offline" className="lp-section lp-offline">
      <div>
        <h2>{copy.title}</h2>
        <p className="lp-lead">{copy.lead}</p>
        <ol className="lp-offline-steps">
          {copy.steps.map((step, i) => (
            <li key={step.title}>
              <span className="lp-step-icon">{icons[i]}</span>
              <span>
                <strong>
                  {i + 1}. {step.title}
                </strong>
                <br />
                {step.body}
              </span>
            </li>
          ))}
        </ol>
      </div>
      <NetworkDemo language={language} />
    </section>
  );
}

// The English guides the landing page names, in this order, where they exist.
const FEATURED = ["etims-invoice-ussd", "cu-invoice-number", "deni-tracking-app", "crm-software-kenya", "record-keeping-app", "pos-for-duka"];

export function GuidesSection({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].guides;
  const sw = language === "sw";
  const english = guidesIn("en");
  const list = sw ? guidesIn("sw") : FEATURED.map((slug) => english.find((g) => g.slug === slug)).filter((g) => g !== undefined);
  return (
    <section id="guides" className="lp-section">
      <h2>{copy.title}</h2>
      {list.length ? (
        <ul className="lp-guides">
          {list.map((g) => (
            <li key={g.slug}>
              <a href={guidePath(g)}>{g.title}</a>
            </li>
          ))}
        </ul>
      ) : null}
      <a href={sw ? "/miongozo" : "/guides"} className="lp-link">
        {copy.all}
      </a>
    </section>
  );
}

export function Faq({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].faq;
  return (
    <section id="faq" className="lp-section">
      <h2>{copy.title}</h2>
      <div className="lp-faq">
        {copy.items.map((item) => (
          <details key={item.q}>
            <summary>
              {item.q}
              <span className="lp-faq-sign" aria-hidden="true" />
            </summary>
            <p>{item.a}</p>
          </details>
        ))}
      </div>
    </section>
  );
}

export function Closing({ language, platform }: { language: LandingLanguage; platform: Platform | null }) {
  const copy = landingCopy[language];
  return (
    <section className="lp-section lp-closing">
      <h2>{copy.closing.title}</h2>
      <p className="lp-lead">{copy.closing.lead}</p>
      <div className="lp-actions">
        <StartButton language={language} label={copy.nav.start} />
        <GetAppButton language={language} platform={platform} />
      </div>
    </section>
  );
}

const THEMES: { choice: ThemeChoice; key: string }[] = [
  { choice: "dark", key: "themeDark" },
  { choice: "light", key: "themeLight" },
  { choice: "system", key: "themeSystem" },
];

export function LandingFooter({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language];
  const theme = useTheme();
  const t = (key: string) => translate(language, key);
  const digits = siteConfig.whatsapp.replace(/\D/g, "");
  return (
    <footer className="lp-footer">
      <a href={landingPathOf[language]} className="lp-brand">
        <LogoMark size={30} />
        <Wordmark />
      </a>
      <p className="lp-small">{t("setupTagline")}</p>
      {digits ? <a href={`https://wa.me/${digits}`}>{copy.footer.whatsapp}</a> : null}
      <div className="lp-theme" role="group" aria-label={t("appearance")}>
        {THEMES.map(({ choice, key }) => (
          <button key={choice} type="button" className="lp-chip" aria-pressed={theme === choice} onClick={() => setTheme(choice)}>
            {t(key)}
          </button>
        ))}
      </div>
      <nav className="lp-footer-links" aria-label={copy.nav.menu}>
        {landingLanguages
          .filter((l) => l !== language)
          .map((l) => (
            <a key={l} href={landingPathOf[l]} hrefLang={l} lang={l}>
              {languageNames[l]}
            </a>
          ))}
        <StartButton language={language} label={copy.nav.openApp} className="lp-link" />
        <a href="#get-app" onClick={scrollToGetApp}>
          {copy.nav.getApp}
        </a>
        <a href="/partners">{copy.footer.partners}</a>
        <a href="/guides">{copy.footer.guides}</a>
        <a href="/blog">{copy.footer.blog}</a>
        <a href="/tools">{copy.footer.tools}</a>
      </nav>
      <p className="lp-small">
        © {siteConfig.year} {siteConfig.name}
      </p>
    </footer>
  );
}

export const BAR_AFTER_PX = 560;

/** The phone's Start bar: in once the page has scrolled past the hero, out again above it. */
export function BottomBar({ language }: { language: LandingLanguage }) {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const check = () => setShown(window.scrollY > BAR_AFTER_PX);
    check();
    window.addEventListener("scroll", check, { passive: true });
    return () => window.removeEventListener("scroll", check);
  }, []);
  return (
    <div className={shown ? "lp-bottom-bar lp-bottom-bar-in" : "lp-bottom-bar"} aria-hidden={!shown} inert={!shown}>
      <StartButton language={language} label={landingCopy[language].nav.start} />
    </div>
  );
}
