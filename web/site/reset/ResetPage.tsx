// The page a new-password link opens: outside the site frame, in English or Kiswahili, and with
// a backend client of its own that keeps no session, so the shop's sign-in on this browser is
// never touched by someone choosing a password here.
import { useEffect, useState, type FormEvent } from "react";
import { getStoredLanguage } from "../../lib/i18n/store";
import { contentLanguage } from "../../lib/i18n/languages";
import { supabasePublishableKey, supabaseUrl } from "../../data/remote/config";
import { Button, Field } from "../../ui/kit";
import { LogoMark, Wordmark } from "../brand";
import { passwordProblem, readResetToken, resetTexts, type ResetLanguage, type ResetMessage } from "./logic";
import "./reset.css";

function firstLanguage(): ResetLanguage {
  const stored = getStoredLanguage();
  if (stored) return contentLanguage(stored);
  return (navigator.language ?? "").toLowerCase().startsWith("sw") ? "sw" : "en";
}

async function changePassword(token: string, password: string): Promise<ResetMessage | null> {
  const { createClient } = await import("@supabase/supabase-js");
  const client = createClient(supabaseUrl(), supabasePublishableKey(), {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });
  const verified = await client.auth.verifyOtp({ token_hash: token, type: "recovery" });
  if (verified.error || !verified.data.session) return "expired";
  const updated = await client.auth.updateUser({ password });
  if (updated.error) return { backend: updated.error.message };
  await client.auth.signOut({ scope: "local" });
  return null;
}

export function ResetPage() {
  const [language, setLanguage] = useState<ResetLanguage>("en");
  const [token, setToken] = useState<string | null>(null);
  const [password, setPassword] = useState("");
  const [again, setAgain] = useState("");
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState<ResetMessage | null>(null);
  const [done, setDone] = useState(false);
  const texts = resetTexts[language];

  useEffect(() => {
    setToken(readResetToken(window.location.hash));
    setLanguage(firstLanguage());
  }, []);
  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);

  async function save(e: FormEvent) {
    e.preventDefault();
    if (!token || saving) return;
    setMessage(null);
    const problem = passwordProblem(password, again);
    if (problem) return setMessage(problem);
    if (navigator.onLine === false) return setMessage("offline");
    setSaving(true);
    try {
      const failed = await changePassword(token, password);
      if (failed) return setMessage(failed);
      // The token is spent: the address no longer carries it, and Back does not bring it back.
      history.replaceState(history.state, "", window.location.pathname + window.location.search);
      setDone(true);
    } catch {
      setMessage("offline");
    } finally {
      setSaving(false);
    }
  }

  const shown = message === null ? null : typeof message === "string" ? texts[message] : message.backend;
  return (
    <div className="reset-page">
      <header className="reset-header">
        <span className="reset-brand">
          <LogoMark size={30} />
          <Wordmark />
        </span>
        <button type="button" className="btn btn-secondary reset-language" lang={language === "en" ? "sw" : "en"} onClick={() => setLanguage(language === "en" ? "sw" : "en")}>
          {texts.other}
        </button>
      </header>
      <main className="card reset-card">
        {done ? (
          <div role="status" className="reset-done">
            <h1>{texts.doneTitle}</h1>
            <p>{texts.doneBody}</p>
            <a href="/app" className="btn btn-primary">
              {texts.openApp}
            </a>
          </div>
        ) : token === "" ? (
          <>
            <h1>{texts.title}</h1>
            <p className="form-error" role="alert">
              {texts.incomplete}
            </p>
          </>
        ) : (
          <form onSubmit={save} noValidate>
            <h1>{texts.title}</h1>
            <p className="hint">{texts.intro}</p>
            <Field label={texts.password} type="password" value={password} onChange={setPassword} autoComplete="new-password" hint={texts.hint} maxLength={200} />
            <Field label={texts.again} type="password" value={again} onChange={setAgain} autoComplete="new-password" maxLength={200} />
            {shown ? (
              <p className="form-error" role="alert">
                {shown}
              </p>
            ) : null}
            <Button type="submit" disabled={token === null || saving}>
              {texts.save}
            </Button>
          </form>
        )}
      </main>
    </div>
  );
}
