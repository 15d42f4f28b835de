// The public home page in one of four languages. It has its own header and footer (not the
// frame of the other site pages) and sends visitors who already run the installed app to it.
import { lazy, Suspense, useEffect, useState } from "react";
import { Languages } from "lucide-react";
import { isInstalledApp } from "../../native/host";
import { jsonLdText, useHeadTags } from "../meta";
import { LogoMark, Wordmark } from "../brand";
import { landingCopy, type LandingLanguage } from "./copy";
import { CounterDemo } from "./Counter";
import { Features } from "./Features";
import { PlatformCards } from "./GetApp";
import { Industries } from "./Industries";
import { BottomBar, Closing, Faq, GuidesSection, LandingFooter, Offline } from "./Sections";
import { Problems } from "./Problems";
import { GetAppButton, scrollToGetApp, StartButton } from "./Buttons";
import { authCallbackForward, devicePlatform, landingHead, landingJsonLd, landingLanguages, landingPathOf, languageNames, type Platform } from "./logic";
import "./landing.css";

// The notices come from the remote configuration, which a page drawn at build time cannot know:
// they are fetched and shown once the page runs.
const NoticeBar = lazy(() => import("../../ui/notices").then((m) => ({ default: m.NoticeBar })));

function LanguageMenu({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].nav;
  return (
    <details className="lp-languages">
      <summary aria-label={copy.otherLanguage}>
        <Languages size={18} aria-hidden="true" />
        <span className="lp-language-name">{languageNames[language]}</span>
      </summary>
      <ul>
        {landingLanguages.map((l) => (
          <li key={l}>
            <a href={landingPathOf[l]} hrefLang={l} lang={l} aria-current={l === language ? "page" : undefined}>
              {languageNames[l]}
            </a>
          </li>
        ))}
      </ul>
    </details>
  );
}

export function LandingPage({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language];
  const [platform, setPlatform] = useState<Platform | null>(null);
  const [running, setRunning] = useState(false);
  useHeadTags(landingHead(language));

  useEffect(() => {
    document.documentElement.lang = language;
    const forward = authCallbackForward("/app", window.location);
    if (forward) {
      window.location.replace(forward);
      return;
    }
    if (isInstalledApp()) {
      window.location.replace("/app");
      return;
    }
    setPlatform(devicePlatform(navigator.userAgent, navigator.maxTouchPoints ?? 0));
    setRunning(true);
  }, [language]);

  return (
    <div className="lp" data-running={running ? "" : undefined}>
      <header className="lp-header">
        <a href={landingPathOf[language]} className="lp-brand">
          <LogoMark size={32} />
          <Wordmark />
        </a>
        <nav className="lp-sections-nav" aria-label={copy.nav.menu}>
          <a href="#how">{copy.nav.how}</a>
          <a href="#features">{copy.nav.features}</a>
          <a href="#business">{copy.nav.business}</a>
          <a href="#faq">{copy.nav.faq}</a>
        </nav>
        <div className="lp-header-end">
          <LanguageMenu language={language} />
          <a href="#get-app" className="lp-pill" onClick={scrollToGetApp}>
            {copy.nav.getApp}
          </a>
        </div>
      </header>

      {running ? (
        <Suspense fallback={null}>
          <NoticeBar language={language} className="lp-notices" />
        </Suspense>
      ) : null}

      <main>
        <section className="lp-hero">
          <div className="lp-hero-text">
            <p className="lp-eyebrow">{copy.hero.eyebrow}</p>
            <h1>
              {copy.hero.title[0]} <span className="lp-primary">{copy.hero.title[1]}</span>
            </h1>
            <p className="lp-lead">{copy.hero.lead}</p>
            <div className="lp-actions">
              <StartButton language={language} label={copy.nav.start} />
              <GetAppButton language={language} platform={platform} />
            </div>
            <ul className="lp-points">
              {copy.hero.points.map((p) => (
                <li key={p}>
                  <span aria-hidden="true">✓</span> {p}
                </li>
              ))}
            </ul>
          </div>
          <CounterDemo language={language} />
        </section>

        <Problems language={language} />
        <Features language={language} />
        <Industries language={language} />
        <Offline language={language} />

        <section id="get-app" className="lp-section">
          <h2>{copy.getApp.title}</h2>
          <p className="lp-lead">{copy.getApp.lead}</p>
          <PlatformCards language={language} platform={platform} />
        </section>

        <GuidesSection language={language} />
        <Faq language={language} />
        <Closing language={language} platform={platform} />
      </main>

      <LandingFooter language={language} />
      <BottomBar language={language} />

      {landingJsonLd(language, copy.faq.items).map((value, i) => (
        <script key={i} type="application/ld+json" dangerouslySetInnerHTML={{ __html: jsonLdText(value) }} />
      ))}
    </div>
  );
}
