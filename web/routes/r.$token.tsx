// The public receipt page behind a receipt link: loaded anonymously, shown in English or
// Kiswahili, printable as a page. It never retries by itself; the customer reloads.
import { useEffect, useState } from "react";
import { useParams } from "react-router";
import { isLanguage, loadDictionary, translate, type Language } from "../lib/i18n";
import { getStoredLanguage } from "../lib/i18n/store";
import { printPage } from "../printing/print";
import { fetchPublicReceipt, type PublicReceipt } from "../printing/public-receipt";
import { Button } from "../ui/kit";
import { PublicReceiptCard } from "../ui/receipt-page/PublicReceiptCard";
import "../ui/receipt-page/receipt-page.css";

type State = { kind: "loading" } | { kind: "missing" } | { kind: "error" } | { kind: "ready"; receipt: PublicReceipt };

function firstLanguage(): Language {
  const stored = getStoredLanguage();
  if (stored && isLanguage(stored)) return stored;
  const browser = typeof navigator === "undefined" ? "" : navigator.language ?? "";
  return browser.toLowerCase().startsWith("sw") ? "sw" : "en";
}

export default function PublicReceiptPage() {
  const { token = "" } = useParams();
  const [language, setLanguage] = useState<Language>("en");
  const [, setLoaded] = useState(0);
  const [state, setState] = useState<State>({ kind: "loading" });

  useEffect(() => {
    setLanguage(firstLanguage());
  }, []);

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
    setState({ kind: "loading" });
    fetchPublicReceipt(token).then(
      (receipt) => live && setState(receipt ? { kind: "ready", receipt } : { kind: "missing" }),
      () => live && setState({ kind: "error" }),
    );
    return () => {
      live = false;
    };
  }, [token]);

  const t = (key: string, vars?: Record<string, string | number>) => translate(language, key, vars);
  return (
    <main className="pubr-page" lang={language}>
      <div className="pubr-languages">
        <Button kind={language === "en" ? "primary" : "secondary"} aria-pressed={language === "en"} onClick={() => setLanguage("en")}>
          English
        </Button>
        <Button kind={language === "sw" ? "primary" : "secondary"} aria-pressed={language === "sw"} onClick={() => setLanguage("sw")}>
          Kiswahili
        </Button>
      </div>
      {state.kind === "loading" ? <p className="pubr-state" aria-busy="true">…</p> : null}
      {state.kind === "missing" ? <p className="pubr-state pubr-message" role="status">{t("pubMissing")}</p> : null}
      {state.kind === "error" ? <p className="pubr-state pubr-message" role="alert">{t("pubError")}</p> : null}
      {state.kind === "ready" ? (
        <>
          <PublicReceiptCard receipt={state.receipt} t={t} language={language} />
          <div className="pubr-after">
            <Button onClick={printPage}>{t("printOrPdf")}</Button>
            <p className="pubr-muted">{t("pubPoweredBy")}</p>
          </div>
        </>
      ) : null}
    </main>
  );
}
