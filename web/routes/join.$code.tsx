// The page behind an invite link: it keeps the code on this device for the shop to claim, says
// whose it is, and sends the visitor on to start the app. Offered in English and Kiswahili.
import { useEffect, useState } from "react";
import { useParams } from "react-router";
import { isLanguage, loadDictionary, translate, type Language } from "../lib/i18n";
import { getStoredLanguage, setLanguage as storeLanguage } from "../lib/i18n/store";
import { landOnCode, quickJoinState, type JoinState } from "../portals/referrals/landing";
import { Button } from "../ui/kit";
import { LogoMark } from "../ui/splash";
import "../ui/join/join.css";

function firstLanguage(): Language {
  const stored = getStoredLanguage();
  if (stored && isLanguage(stored)) return stored;
  const browser = typeof navigator === "undefined" ? "" : (navigator.language ?? "");
  return browser.toLowerCase().startsWith("sw") ? "sw" : "en";
}

function message(state: JoinState, t: (key: string, vars?: Record<string, string>) => string): string {
  if (state.kind === "bad") return t("joinBad");
  if (state.kind === "unknown") return t("joinUnknown", { code: state.code });
  const { kind, name } = state.answer;
  return (kind === "partner" || kind === "rep") && name ? t("joinByName", { name, code: state.code }) : t("joinByShop", { code: state.code });
}

export default function JoinPage() {
  const { code = "" } = useParams();
  const [language, setLanguage] = useState<Language>(firstLanguage);
  const [, setLoaded] = useState(0);
  const [state, setState] = useState<JoinState | null>(() => quickJoinState(code));

  useEffect(() => {
    let live = true;
    loadDictionary(language).then(
      () => live && setLoaded((n) => n + 1),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [language]);

  useEffect(() => {
    let live = true;
    setState(quickJoinState(code));
    void landOnCode(code).then((next) => live && setState(next));
    return () => {
      live = false;
    };
  }, [code]);

  const t = (key: string, vars?: Record<string, string>) => translate(language, key, vars);
  const choose = (l: Language) => {
    setLanguage(l);
    storeLanguage(l);
  };
  return (
    <main className="join-page" lang={language}>
      <div className="join-languages">
        {(["en", "sw"] as const).map((l) => (
          <Button key={l} kind={language === l ? "primary" : "secondary"} className="btn-small" aria-pressed={language === l} onClick={() => choose(l)}>
            {l === "en" ? "English" : "Kiswahili"}
          </Button>
        ))}
      </div>
      <div className="join-brand">
        <LogoMark size={56} animated />
        <span className="wordmark">Tellimoro</span>
      </div>
      <h1>{t("joinInvited")}</h1>
      {state === null ? (
        <p className="join-checking" aria-busy="true">
          …
        </p>
      ) : (
        <div className="card join-card" role="status" data-state={state.kind}>
          <p>{message(state, t)}</p>
          {state.kind !== "bad" ? <p className="hint">{t("joinNext")}</p> : null}
          {/* A whole page load: the app's own start-up (sign-in, sync) runs only from its paths. */}
          <a href="/app" className="btn btn-primary">
            {t("joinStart")}
          </a>
        </div>
      )}
    </main>
  );
}
