// "Get the app": the Android download, the iPhone home-screen steps and the computer card with
// the Windows setup and the browser's own install.
import { useState, type MouseEvent, type ReactElement } from "react";
import { Download as DownloadIcon } from "lucide-react";
import { getStoredLanguage, setLanguage } from "../../lib/i18n/store";
import { trackAction } from "../usage";
import { promptInstall, useInstallPromptState } from "../install";
import { landingCopy, type LandingLanguage } from "./copy";
import { androidDownload, downloadApk, shownMb, windowsDownload, type Platform } from "./logic";

const cardClass = (mine: boolean) => (mine ? "lp-card lp-mine" : "lp-card");
const buttonClass = (strong: boolean) => (strong ? "lp-button lp-strong" : "lp-button");

export const fill = (text: string, values: Record<string, string | number>) =>
  text.replace(/\{(\w+)\}/g, (whole, key: string) => (key in values ? String(values[key]) : whole));

function AndroidButton({ language, strong }: { language: LandingLanguage; strong: boolean }) {
  const copy = landingCopy[language].getApp.android;
  const [state, setState] = useState<{ kind: "idle" | "busy" | "failed"; percent: number }>({ kind: "idle", percent: 0 });
  const click = (event: MouseEvent<HTMLAnchorElement>) => {
    if (state.kind === "busy") {
      event.preventDefault();
      return;
    }
    trackAction("get:android");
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
      <a href={androidDownload.path} download={androidDownload.fileName} className={buttonClass(strong)} onClick={click}>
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

export function PlatformCards({ language, platform }: { language: LandingLanguage; platform: Platform | null }) {
  const copy = landingCopy[language].getApp;
  const install = useInstallPromptState();
  const onWindows = platform === "windows";
  const onAndroid = platform === "android";
  const onIos = platform === "ios";
  const [installing, setInstalling] = useState(false);
  const cards: Record<"android" | "ios" | "other", ReactElement | null> = {
    android: androidDownload.path ? (
      <li key="android" className={cardClass(onAndroid)}>
        <h3>{copy.android.name}</h3>
        <AndroidButton language={language} strong={platform !== "ios" && platform !== "windows"} />
        <Steps steps={copy.android.steps} />
        <p className="lp-small">{copy.android.note}</p>
        <p className="lp-small">{copy.android.trouble}</p>
      </li>
    ) : null,
    ios: (
      <li key="ios" className={cardClass(onIos)}>
        <h3>{copy.ios.name}</h3>
        <p>{copy.ios.lead}</p>
        <Steps steps={copy.ios.steps} />
        <p className="lp-small">{copy.ios.note}</p>
      </li>
    ),
    other: (
      <li key="other" className={cardClass(onWindows)}>
        <h3>{copy.other.name}</h3>
        <p>{copy.other.lead}</p>
        {windowsDownload.path ? (
          <>
            <a
              href={windowsDownload.path}
              download={windowsDownload.fileName}
              className={buttonClass(onWindows)}
              onClick={() => trackAction("get:windows")}
            >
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
                className={buttonClass(onWindows && !windowsDownload.path)}
                disabled={installing}
                onClick={() => {
                  trackAction("get:browser-install");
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

