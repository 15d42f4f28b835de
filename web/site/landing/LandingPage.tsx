// The public home page in one of four languages. It has its own header and footer (not the
// frame of the other site pages) and sends visitors who already run the installed app to it.
import { useEffect, useState, type MouseEvent, type ReactElement } from "react";
import { Download as DownloadIcon, Smartphone } from "lucide-react";
import { getStoredLanguage, setLanguage } from "../../lib/i18n/store";
import { isInstalledApp } from "../../native/host";
import { siteConfig } from "../config";
import { promptInstall, useInstallPromptState } from "../install";
import { jsonLdText, useHeadTags } from "../meta";
import { LogoMark, Wordmark } from "../brand";
import { landingCopy, type LandingLanguage } from "./copy";
import {
  androidDownload,
  authCallbackForward,
  devicePlatform,
  downloadApk,
  landingHead,
  landingJsonLd,
  landingLanguages,
  landingPathOf,
  languageNames,
  shownMb,
  windowsDownload,
  type Platform,
} from "./logic";
import "./landing.css";

const fill = (text: string, values: Record<string, string | number>) =>
  text.replace(/\{(\w+)\}/g, (whole, key: string) => (key in values ? String(values[key]) : whole));

function StartButton({ language, label, className = "lp-button lp-strong" }: { language: LandingLanguage; label: string; className?: string }) {
  const click = () => {
    if (language !== "en" && getStoredLanguage() === null) setLanguage(language);
  };
  return (
    <a href="/app" className={className} onClick={click}>
      {label} <span aria-hidden="true">→</span>
    </a>
  );
}

function scrollToGetApp(event: MouseEvent<HTMLAnchorElement>) {
  const target = document.getElementById("get-app");
  if (!target) return;
  event.preventDefault();
  const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches;
  target.scrollIntoView({ behavior: reduced ? "auto" : "smooth" });
  history.replaceState(history.state, "", "#get-app");
}

function GetAppButton({ language, platform }: { language: LandingLanguage; platform: Platform | null }) {
  const copy = landingCopy[language];
  const android = platform === "android" && !!androidDownload.path;
  return (
    <a href="#get-app" className="lp-button" onClick={scrollToGetApp}>
      {android ? <DownloadIcon size={18} aria-hidden="true" /> : <Smartphone size={18} aria-hidden="true" />}
      {android ? copy.getApp.android.button : copy.nav.getApp}
    </a>
  );
}

function AndroidButton({ language, strong }: { language: LandingLanguage; strong: boolean }) {
  const copy = landingCopy[language].getApp.android;
  const [state, setState] = useState<{ kind: "idle" | "busy" | "failed"; percent: number }>({ kind: "idle", percent: 0 });
  const click = (event: MouseEvent<HTMLAnchorElement>) => {
    if (state.kind === "busy") {
      event.preventDefault();
      return;
    }
    // Without a service worker in charge the browser's own download is as good and shows progress.
    if (!navigator.serviceWorker?.controller) return;
    event.preventDefault();
    setState({ kind: "busy", percent: 0 });
    downloadApk((percent) => setState({ kind: "busy", percent })).then(
      () => setState({ kind: "idle", percent: 0 }),
      () => setState({ kind: "failed", percent: 0 }),
    );
  };
  return (
    <>
      <a href={androidDownload.path} download={androidDownload.fileName} className={strong ? "lp-button lp-strong" : "lp-button"} onClick={click}>
        <DownloadIcon size={18} aria-hidden="true" />
        {state.kind === "busy" ? fill(copy.downloading, { percent: state.percent }) : copy.button}
      </a>
      <p className="lp-small">
        {fill(copy.detail, { version: androidDownload.version, size: shownMb(androidDownload.size), android: androidDownload.lowest })}
      </p>
      <p className="lp-small lp-bad" role="status">
        {state.kind === "failed" ? copy.failed : ""}
      </p>
    </>
  );
}

function Steps({ steps }: { steps: string[] }) {
  return (
    <ol className="lp-steps">
      {steps.map((s) => (
        <li key={s}>{s}</li>
      ))}
    </ol>
  );
}

function PlatformCards({ language, platform }: { language: LandingLanguage; platform: Platform | null }) {
  const copy = landingCopy[language].getApp;
  const install = useInstallPromptState();
  const [installing, setInstalling] = useState(false);
  const cards: Record<"android" | "ios" | "other", ReactElement | null> = {
    android: androidDownload.path ? (
      <li key="android" className={platform === "android" ? "lp-card lp-mine" : "lp-card"}>
        <h3>{copy.android.name}</h3>
        <AndroidButton language={language} strong={platform !== "ios" && platform !== "windows"} />
        <Steps steps={copy.android.steps} />
        <p className="lp-small">{copy.android.note}</p>
        <p className="lp-small">{copy.android.trouble}</p>
      </li>
    ) : null,
    ios: (
      <li key="ios" className={platform === "ios" ? "lp-card lp-mine" : "lp-card"}>
        <h3>{copy.ios.name}</h3>
        <p>{copy.ios.lead}</p>
        <Steps steps={copy.ios.steps} />
        <p className="lp-small">{copy.ios.note}</p>
      </li>
    ),
    other: (
      <li key="other" className={platform === "windows" ? "lp-card lp-mine" : "lp-card"}>
        <h3>{copy.other.name}</h3>
        <p>{copy.other.lead}</p>
        {windowsDownload.path ? (
          <>
            <a href={windowsDownload.path} download={windowsDownload.fileName} className={platform === "windows" ? "lp-button lp-strong" : "lp-button"}>
              <DownloadIcon size={18} aria-hidden="true" />
              {copy.other.windowsButton}
            </a>
            <p className="lp-small">
              {fill(copy.other.windowsDetail, { version: windowsDownload.version, size: shownMb(windowsDownload.size), windows: windowsDownload.lowest })}
            </p>
            <Steps steps={copy.other.windowsSteps} />
            <p className="lp-small">{copy.other.windowsNote}</p>
          </>
        ) : null}
        {(platform === "windows" || platform === "other") && install !== "unavailable" ? (
          <>
            <p>{copy.other.installLead}</p>
            {install === "ready" ? (
              <button
                type="button"
                className={platform === "windows" && !windowsDownload.path ? "lp-button lp-strong" : "lp-button"}
                disabled={installing}
                onClick={() => {
                  setInstalling(true);
                  void promptInstall().finally(() => setInstalling(false));
                }}
              >
                {copy.other.installButton}
              </button>
            ) : (
              <p role="status">{copy.other.installed}</p>
            )}
          </>
        ) : null}
        <p>{copy.other.browserLead}</p>
        <a
          href="/app"
          className="lp-link"
          onClick={() => {
            if (language === "sw" && getStoredLanguage() === null) setLanguage("sw");
          }}
        >
          {landingCopy[language].nav.openApp}
        </a>
      </li>
    ),
  };
  const order: ("android" | "ios" | "other")[] =
    platform === "ios" ? ["ios", "android", "other"] : platform === "windows" ? ["other", "android", "ios"] : ["android", "ios", "other"];
  return <ul className="lp-cards">{order.map((k) => cards[k])}</ul>;
}

function LanguageMenu({ language }: { language: LandingLanguage }) {
  const copy = landingCopy[language].nav;
  return (
    <details className="lp-languages">
      <summary aria-label={copy.otherLanguage}>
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
  }, [language]);

  return (
    <div className="lp">
      <header className="lp-header">
        <a href={landingPathOf[language]} className="lp-brand">
          <LogoMark size={32} />
          <Wordmark />
        </a>
        <div className="lp-header-end">
          <LanguageMenu language={language} />
          <a href="#get-app" className="lp-pill" onClick={scrollToGetApp}>
            {copy.nav.getApp}
          </a>
        </div>
      </header>

      <main>
        <section className="lp-hero">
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
        </section>

        <section id="get-app" className="lp-section">
          <h2>{copy.getApp.title}</h2>
          <p className="lp-lead">{copy.getApp.lead}</p>
          <PlatformCards language={language} platform={platform} />
        </section>

        <section className="lp-section lp-closing">
          <h2>{copy.closing.title}</h2>
          <p className="lp-lead">{copy.closing.lead}</p>
          <div className="lp-actions">
            <StartButton language={language} label={copy.nav.start} />
            <GetAppButton language={language} platform={platform} />
          </div>
        </section>
      </main>

      <footer className="lp-footer">
        <a href={landingPathOf[language]} className="lp-brand">
          <LogoMark size={30} />
          <Wordmark />
        </a>
        {siteConfig.whatsapp ? (
          <a href={`https://wa.me/${siteConfig.whatsapp.replace(/\D/g, "")}`}>{copy.footer.whatsapp}</a>
        ) : null}
        <nav className="lp-footer-links">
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
        <p className="lp-small">© {siteConfig.year} {siteConfig.name}</p>
      </footer>

      {landingJsonLd(language).map((value, i) => (
        <script key={i} type="application/ld+json" dangerouslySetInnerHTML={{ __html: jsonLdText(value) }} />
      ))}
    </div>
  );
}
