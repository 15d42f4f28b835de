import { useId, useState, type FormEvent } from "react";
import { useT } from "../../lib/i18n/useT";
import { useOnline } from "../../data/live";
import { EmailTakenError, isLongEnoughPassword, isValidEmail, sendPasswordReset, signInWithEmail, signUpWithEmail } from "../../data/account";

export type AccountFormMode = "signup" | "signin";

export interface AccountFormProps {
  initialMode?: AccountFormMode;
  initialEmail?: string;
  onSignedIn?: () => void;
}

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/** Sign-up and sign-in, with the forgotten-password link in sign-in mode. */
export function AccountForm({ initialMode = "signup", initialEmail = "", onSignedIn }: AccountFormProps) {
  const t = useT();
  const online = useOnline();
  const id = useId();
  const [mode, setMode] = useState<AccountFormMode>(initialMode);
  const [email, setEmail] = useState(initialEmail);
  const [password, setPassword] = useState("");
  const [error, setError] = useState("");
  const [notice, setNotice] = useState("");
  const [busy, setBusy] = useState(false);

  function switchTo(next: AccountFormMode) {
    setMode(next);
    setError("");
  }

  function start(): boolean {
    setError("");
    setNotice("");
    if (!isValidEmail(email)) {
      setError(t("emailInvalid"));
      return false;
    }
    return true;
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy || !online || !start()) return;
    if (!isLongEnoughPassword(password)) {
      setError(t("passwordTooShort"));
      return;
    }
    setBusy(true);
    try {
      if (mode === "signup") {
        const result = await signUpWithEmail(email, password);
        if (result === "confirm-email") {
          setNotice(t("confirmEmailNotice", { email: email.trim() }));
          switchTo("signin");
        } else {
          onSignedIn?.();
        }
      } else {
        await signInWithEmail(email, password);
        onSignedIn?.();
      }
    } catch (e) {
      if (e instanceof EmailTakenError) {
        switchTo("signin");
        setError(t("emailTaken"));
      } else {
        setError(messageOf(e));
      }
    } finally {
      setBusy(false);
    }
  }

  async function forgot() {
    if (busy || !online || !start()) return;
    setBusy(true);
    try {
      await sendPasswordReset(email);
      setNotice(t("resetSent", { email: email.trim() }));
    } catch (e) {
      setError(messageOf(e));
    } finally {
      setBusy(false);
    }
  }

  const signingUp = mode === "signup";
  return (
    <form className="account-form" onSubmit={submit} noValidate>
      <div className="choice-group" role="group">
        <button type="button" className="chip" aria-pressed={signingUp} onClick={() => switchTo("signup")}>
          {t("createAccount")}
        </button>
        <button type="button" className="chip" aria-pressed={!signingUp} onClick={() => switchTo("signin")}>
          {t("signIn")}
        </button>
      </div>
      {!online && (
        <p className="notice" role="status">
          {t("needsNetwork")}
        </p>
      )}
      <div className="field">
        <label htmlFor={`${id}-email`}>{t("emailLabel")}</label>
        <input
          id={`${id}-email`}
          type="email"
          inputMode="email"
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          autoComplete="email"
          value={email}
          onChange={(e) => setEmail(e.target.value)}
        />
      </div>
      <div className="field">
        <label htmlFor={`${id}-password`}>{t("passwordLabel")}</label>
        <input
          id={`${id}-password`}
          type="password"
          autoComplete={signingUp ? "new-password" : "current-password"}
          aria-describedby={signingUp ? `${id}-hint` : undefined}
          value={password}
          onChange={(e) => setPassword(e.target.value)}
        />
        {signingUp && (
          <p id={`${id}-hint`} className="hint">
            {t("passwordHint")}
          </p>
        )}
      </div>
      {error && (
        <p className="field-error" role="alert">
          {error}
        </p>
      )}
      {notice && (
        <p className="notice" role="status">
          {notice}
        </p>
      )}
      <button type="submit" className="btn btn-primary" disabled={busy || !online}>
        {signingUp ? t("createAccount") : t("signIn")}
      </button>
      {!signingUp && (
        <button type="button" className="btn btn-secondary" disabled={busy || !online} onClick={forgot}>
          {t("forgotPassword")}
        </button>
      )}
    </form>
  );
}
