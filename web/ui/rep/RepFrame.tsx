// The portal's page: a header bar (name, EN / SW, sign-out) over one column.
import type { ReactNode } from "react";
import { Button } from "../kit";
import type { RepLanguage, RepT } from "./copy";
import "./rep.css";

export function RepFrame({ lang, t, choose, onSignOut, children }: { lang: RepLanguage; t: RepT; choose: (l: RepLanguage) => void; onSignOut?: () => void; children: ReactNode }) {
  return (
    <div className="rep-page" lang={lang}>
      <header className="rep-header">
        <span className="rep-brand">
          <span className="wordmark">Tellimoro</span>
          <span className="rep-header-label">{t("portal")}</span>
        </span>
        <span className="rep-languages" role="group" aria-label="Language / Lugha">
          {(["en", "sw"] as const).map((l) => (
            <button key={l} type="button" className={`chip ${lang === l ? "tone-on" : "tone-plain"}`} aria-pressed={lang === l} onClick={() => choose(l)}>
              {l.toUpperCase()}
            </button>
          ))}
        </span>
        {onSignOut ? (
          <Button kind="secondary" className="btn-small" onClick={onSignOut}>
            {t("signOut")}
          </Button>
        ) : null}
      </header>
      <main className="rep-main">{children}</main>
    </div>
  );
}
