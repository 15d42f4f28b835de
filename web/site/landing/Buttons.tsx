// The landing page's two calls to action: Start (into the app) and Get the app (to its section).
import type { MouseEvent } from "react";
import { ArrowRight, Download as DownloadIcon, Smartphone } from "lucide-react";
import { getStoredLanguage, setLanguage } from "../../lib/i18n/store";
import { landingCopy, type LandingLanguage } from "./copy";
import { androidDownload, type Platform } from "./logic";

export function StartButton({ language, label, className = "lp-button lp-strong" }: { language: LandingLanguage; label: string; className?: string }) {
  const click = () => {
    if (language !== "en" && getStoredLanguage() === null) setLanguage(language);
  };
  return (
    <a href="/app" className={className} onClick={click}>
      {label} <ArrowRight size={18} aria-hidden="true" />
    </a>
  );
}

export function scrollToGetApp(event: MouseEvent<HTMLAnchorElement>) {
  const target = document.getElementById("get-app");
  if (!target) return;
  event.preventDefault();
  const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches;
  target.scrollIntoView({ behavior: reduced ? "auto" : "smooth" });
  history.replaceState(history.state, "", "#get-app");
}

export function GetAppButton({ language, platform }: { language: LandingLanguage; platform: Platform | null }) {
  const copy = landingCopy[language];
  const android = platform === "android" && !!androidDownload.path;
  return (
    <a href="#get-app" className="lp-button" onClick={scrollToGetApp}>
      {android ? <DownloadIcon size={18} aria-hidden="true" /> : <Smartphone size={18} aria-hidden="true" />}
      {android ? copy.getApp.android.button : copy.nav.getApp}
    </a>
  );
}

