// Signing in to the partner portal, or making its account; a new account may first need its
// e-mail confirmed.
import { useState, type FormEvent } from "react";
import { Button, Field } from "../kit";
import { isEmail, partnerResetPassword, partnerSignIn, partnerSignUp } from "../../portals/partners/session";

type Note = { text: string; error: boolean } | null;

export function AccountCard() {
  const [mode, setMode] = useState<"create" | "sign-in">("create");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [note, setNote] = useState<Note>(null);
  const [busy, setBusy] = useState(false);

  async function submit(e: FormEvent) {
    e.preventDefault();
    if (!isEmail(email)) return setNote({ text: "Enter a valid email address.", error: true });
    if (password.length < 8) return setNote({ text: "The password must be at least 8 characters.", error: true });
    setBusy(true);
    setNote(null);
    try {
      if (mode === "sign-in") await partnerSignIn(email, password);
      else if (!(await partnerSignUp(email, password))) {
        setNote({ text: `We sent a confirmation link to ${email.trim()}. Open it, then sign in here.`, error: false });
        setMode("sign-in");
      }
    } catch (error) {
      setNote({ text: error instanceof Error ? error.message : String(error), error: true });
    } finally {
      setBusy(false);
    }
  }

  async function forgot() {
    if (!isEmail(email)) return setNote({ text: "Enter your email address first.", error: true });
    try {
      await partnerResetPassword(email);
      setNote({ text: `We sent a password reset link to ${email.trim()}.`, error: false });
    } catch (error) {
      setNote({ text: error instanceof Error ? error.message : String(error), error: true });
    }
  }

  const creating = mode === "create";
  return (
    <section className="card partner-card" aria-labelledby="partner-account-title">
      <h2 id="partner-account-title">{creating ? "Create your partner account" : "Sign in"}</h2>
      <form onSubmit={(e) => void submit(e)} noValidate>
        <Field label="Email" type="email" autoComplete="email" value={email} onChange={setEmail} />
        <Field
          label="Password"
          type="password"
          autoComplete={creating ? "new-password" : "current-password"}
          hint={creating ? "At least 8 characters." : undefined}
          value={password}
          onChange={setPassword}
        />
        {note ? (
          <p className={note.error ? "field-error" : "notice"} role={note.error ? "alert" : "status"}>
            {note.text}
          </p>
        ) : null}
        <Button type="submit" disabled={busy}>
          {creating ? "Create your partner account" : "Sign in"}
        </Button>
      </form>
      <div className="partner-links">
        {!creating ? (
          <button type="button" className="partner-link" onClick={() => void forgot()}>
            Forgot password?
          </button>
        ) : null}
        <button
          type="button"
          className="partner-link"
          onClick={() => {
            setMode(creating ? "sign-in" : "create");
            setNote(null);
          }}
        >
          {creating ? "Already a partner? Sign in" : "New partner? Create an account"}
        </button>
      </div>
    </section>
  );
}
