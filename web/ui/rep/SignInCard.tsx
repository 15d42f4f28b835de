// Signing in to the portal or, with an invite, making the rep's account; a new account may
// first need its e-mail confirmed.
import { useEffect, useState, type FormEvent } from "react";
import { Button, Field } from "../kit";
import { repApi } from "../../portals/rep/api";
import { isRepEmail, repResetPassword, repSignIn, repSignUp } from "../../portals/rep/session";
import type { RepT } from "./copy";

type Invite = { kind: "none" } | { kind: "checking" } | { kind: "found"; name: string; email: string } | { kind: "used" };
type Note = { text: string; error: boolean } | null;

function useInvite(token: string): Invite {
  const [invite, setInvite] = useState<Invite>(token.length >= 32 ? { kind: "checking" } : { kind: "none" });
  useEffect(() => {
    if (token.length < 32) return setInvite({ kind: "none" });
    let live = true;
    const check = () => repApi.inviteCheck(token);
    check()
      .catch(check)
      .then(
        (found) => live && setInvite(found ? { kind: "found", name: found.name, email: found.email } : { kind: "used" }),
        () => live && setInvite({ kind: "none" }),
      );
    return () => {
      live = false;
    };
  }, [token]);
  return invite;
}

export function SignInCard({ t, token }: { t: RepT; token: string }) {
  const invite = useInvite(token);
  const [mode, setMode] = useState<"sign-in" | "sign-up">("sign-in");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [note, setNote] = useState<Note>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (invite.kind !== "found") return;
    setMode("sign-up");
    setEmail((e) => e || invite.email);
  }, [invite]);

  async function submit(e: FormEvent) {
    e.preventDefault();
    if (!isRepEmail(email)) return setNote({ text: t("badEmail"), error: true });
    if (password.length < 8) return setNote({ text: t("shortPassword"), error: true });
    setBusy(true);
    setNote(null);
    try {
      if (mode === "sign-in") await repSignIn(email, password);
      else if ((await repSignUp(email, password)) === "confirm-email") {
        setNote({ text: t("confirmSent", { email: email.trim() }), error: false });
        setMode("sign-in");
      }
    } catch (error) {
      setNote({ text: error instanceof Error ? error.message : String(error), error: true });
    } finally {
      setBusy(false);
    }
  }

  async function forgot() {
    if (!isRepEmail(email)) return setNote({ text: t("badEmail"), error: true });
    try {
      await repResetPassword(email);
      setNote({ text: t("resetSent", { email: email.trim() }), error: false });
    } catch (error) {
      setNote({ text: error instanceof Error ? error.message : String(error), error: true });
    }
  }

  const signUp = mode === "sign-up";
  return (
    <section className="card rep-card" aria-labelledby="rep-sign-in-title">
      <h1 id="rep-sign-in-title">{invite.kind === "found" ? t("welcome", { name: invite.name }) : t("signIn")}</h1>
      <p>{invite.kind === "found" ? t("welcomeIntro") : invite.kind === "used" ? t("inviteUsed") : t("signInIntro")}</p>
      <form className="form" onSubmit={(e) => void submit(e)} noValidate>
        <Field label={t("email")} type="email" autoComplete="email" value={email} onChange={setEmail} />
        <Field
          label={t("password")}
          type="password"
          autoComplete={signUp ? "new-password" : "current-password"}
          hint={signUp ? t("passwordHint") : undefined}
          value={password}
          onChange={setPassword}
        />
        {note ? (
          <p className={note.error ? "field-error" : "notice"} role={note.error ? "alert" : "status"}>
            {note.text}
          </p>
        ) : null}
        <Button type="submit" disabled={busy}>
          {signUp ? t("createAccount") : t("signIn")}
        </Button>
      </form>
      <div className="rep-links">
        {!signUp ? (
          <button type="button" className="rep-link" onClick={() => void forgot()}>
            {t("forgot")}
          </button>
        ) : null}
        {invite.kind === "found" ? (
          <button type="button" className="rep-link" onClick={() => setMode(signUp ? "sign-in" : "sign-up")}>
            {signUp ? t("haveAccount") : t("iAmNew")}
          </button>
        ) : null}
      </div>
    </section>
  );
}

export function NewPasswordCard({ t, onSave }: { t: RepT; onSave: (password: string) => Promise<void> }) {
  const [password, setPassword] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  async function submit(e: FormEvent) {
    e.preventDefault();
    if (password.length < 8) return setError(t("shortPassword"));
    setBusy(true);
    try {
      await onSave(password);
    } catch (err) {
      setError(err instanceof Error ? err.message : String(err));
    } finally {
      setBusy(false);
    }
  }
  return (
    <section className="card rep-card" aria-labelledby="rep-new-password">
      <h1 id="rep-new-password">{t("newPasswordTitle")}</h1>
      <form className="form" onSubmit={(e) => void submit(e)} noValidate>
        <Field label={t("newPassword")} type="password" autoComplete="new-password" hint={t("passwordHint")} error={error || undefined} value={password} onChange={setPassword} />
        <Button type="submit" disabled={busy}>
          {t("save")}
        </Button>
      </form>
    </section>
  );
}
