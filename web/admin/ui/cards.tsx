// The console's cards before its pages: sign-in and sign-up, a new password, no access.
import { useState, type FormEvent } from "react";
import { toast } from "sonner";
import { Button, Field } from "../../ui/kit";
import { adminErrorText } from "../api";
import { adminResetPassword, adminSetPassword, adminSignIn, adminSignUp, isAdminEmail, setAdminRecovery } from "../session";

function Card({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <main className="admin-card-page">
      <div className="card admin-card">
        <p className="admin-logo">Tellimoro Admin</p>
        <h1>{title}</h1>
        {children}
      </div>
    </main>
  );
}

export function SignInCard() {
  const [mode, setMode] = useState<"sign-in" | "sign-up">("sign-in");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [message, setMessage] = useState<{ text: string; error: boolean } | null>(null);
  const [busy, setBusy] = useState(false);

  async function submit(e: FormEvent) {
    e.preventDefault();
    if (!isAdminEmail(email)) return setMessage({ text: "Enter a valid email address.", error: true });
    if (password.length < 8) return setMessage({ text: "The password must be at least 8 characters.", error: true });
    setBusy(true);
    setMessage(null);
    try {
      if (mode === "sign-in") await adminSignIn(email, password);
      else {
        const outcome = await adminSignUp(email, password);
        const shown = email.trim();
        if (outcome === "confirm-email") {
          setMessage({ text: `We sent a confirmation link to ${shown}. Open it, then sign in here.`, error: false });
          setMode("sign-in");
        } else if (outcome === "already-registered") {
          setPassword("");
          setMessage({ text: `${shown} already has an account, so no email was sent. Sign in with its password, or tap Forgot password to choose a new one.`, error: false });
          setMode("sign-in");
        }
      }
    } catch (error) {
      setMessage({ text: adminErrorText(error), error: true });
    } finally {
      setBusy(false);
    }
  }

  async function forgot() {
    if (!isAdminEmail(email)) return setMessage({ text: "Enter your email address first.", error: true });
    try {
      await adminResetPassword(email);
      setMessage({ text: `If ${email.trim()} has an account, a link to choose a new password is on its way. Open it on this device.`, error: false });
    } catch (error) {
      setMessage({ text: adminErrorText(error), error: true });
    }
  }

  return (
    <Card title={mode === "sign-in" ? "Sign in" : "Create an account"}>
      <form onSubmit={(e) => void submit(e)} noValidate>
        <Field label="Email" type="email" autoComplete="email" value={email} onChange={setEmail} />
        <Field label="Password" type="password" autoComplete={mode === "sign-in" ? "current-password" : "new-password"} value={password} onChange={setPassword} />
        {message ? (
          <p className={message.error ? "field-error" : "notice"} role={message.error ? "alert" : "status"}>
            {message.text}
          </p>
        ) : null}
        <Button type="submit" disabled={busy}>
          {mode === "sign-in" ? "Sign in" : "Create an account"}
        </Button>
      </form>
      <div className="admin-card-links">
        {mode === "sign-in" ? (
          <button type="button" className="admin-link" onClick={() => void forgot()}>
            Forgot password?
          </button>
        ) : null}
        <button type="button" className="admin-link" onClick={() => (setMode(mode === "sign-in" ? "sign-up" : "sign-in"), setMessage(null))}>
          {mode === "sign-in" ? "No account yet? Create one" : "Already have an account? Sign in"}
        </button>
      </div>
      <p className="hint">Only accounts that a Super Admin has added can open the console.</p>
    </Card>
  );
}

export function PasswordCard({ email }: { email: string }) {
  const [one, setOne] = useState("");
  const [two, setTwo] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  async function save(e: FormEvent) {
    e.preventDefault();
    if (one.length < 8) return setError("The password must be at least 8 characters.");
    if (one !== two) return setError("The two passwords are not the same.");
    setBusy(true);
    try {
      await adminSetPassword(one);
      toast.success("Password changed");
    } catch (err) {
      setError(adminErrorText(err));
    } finally {
      setBusy(false);
    }
  }
  return (
    <Card title="Choose a new password">
      <p className="hint">For {email}. You will use it the next time you sign in.</p>
      <form onSubmit={(e) => void save(e)} noValidate>
        <Field label="New password" type="password" autoComplete="new-password" hint="At least 8 characters." value={one} onChange={setOne} />
        <Field label="New password again" type="password" autoComplete="new-password" value={two} onChange={setTwo} />
        {error ? (
          <p className="field-error" role="alert">
            {error}
          </p>
        ) : null}
        <Button type="submit" disabled={busy}>
          Save password
        </Button>
        <Button kind="secondary" onClick={() => setAdminRecovery(false)}>
          Not now
        </Button>
      </form>
    </Card>
  );
}

export function NoAccessCard({ email, onCheck, onSignOut }: { email: string; onCheck: () => void; onSignOut: () => void }) {
  return (
    <Card title="No admin access">
      <p>You are signed in as {email}, but this account has not been added to the admin team.</p>
      <p className="hint">Ask a Super Admin to add this email under Admin team, then check again.</p>
      <div className="admin-actions">
        <Button onClick={onCheck}>Check again</Button>
        <Button kind="secondary" onClick={onSignOut}>
          Sign out
        </Button>
      </div>
    </Card>
  );
}

export function AccessErrorCard({ message, onRetry, onSignOut }: { message: string; onRetry: () => void; onSignOut: () => void }) {
  return (
    <Card title="Checking access…">
      <p className="field-error" role="alert">
        {message}
      </p>
      <div className="admin-actions">
        <Button onClick={onRetry}>Try again</Button>
        <Button kind="secondary" onClick={onSignOut}>
          Sign out
        </Button>
      </div>
    </Card>
  );
}
