import { useState, type FormEvent } from "react";
import { useT } from "../../lib/i18n/useT";
import { useOnline } from "../../data/live";
import { Button, Field } from "../kit";
import { EmailTakenError, isLongEnoughPassword, isValidEmail, sendPasswordReset, signInWithEmail, signUpWithEmail } from "../../data/account";
import "./account.css";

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
      <Field
        label={t("emailLabel")}
        type="email"
        inputMode="email"
        autoCapitalize="none"
        autoCorrect="off"
        spellCheck={false}
        autoComplete="email"
        value={email}
        onChange={setEmail}
      />
      <Field
        label={t("passwordLabel")}
        type="password"
        autoComplete={signingUp ? "new-password" : "current-password"}
        hint={signingUp ? t("passwordHint") : undefined}
        value={password}
        onChange={setPassword}
      />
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
      <Button type="submit" disabled={busy || !online}>
        {signingUp ? t("createAccount") : t("signIn")}
      </Button>
      {!signingUp && (
        <Button kind="secondary" disabled={busy || !online} onClick={forgot}>
          {t("forgotPassword")}
        </Button>
      )}
    </form>
  );
}
