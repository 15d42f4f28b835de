// A page that holds the account on its own, for browser tests: the session restored as the
// app's start-up restores it, the account form, and a plain new-password form while a
// recovery link is being handled (the app shows its own recovery dialog there).
import { StrictMode, useEffect, useState } from "react";
import { createRoot } from "react-dom/client";
import {
  endRecovery,
  ensureSession,
  initAuth,
  setNewPassword,
  signOutHere,
  useRecoveryMode,
  useSessionUser,
} from "../../../data/account";
import { AccountForm } from "../AccountForm";

function NewPassword() {
  const [password, setPassword] = useState("");
  const [error, setError] = useState("");
  return (
    <form
      onSubmit={(e) => {
        e.preventDefault();
        setNewPassword(password).then(endRecovery, (err: unknown) => setError(err instanceof Error ? err.message : String(err)));
      }}
    >
      <label>
        New password
        <input type="password" autoComplete="new-password" value={password} onChange={(e) => setPassword(e.target.value)} />
      </label>
      <button type="submit">Set new password</button>
      {error && <p data-testid="new-password-error">{error}</p>}
    </form>
  );
}

function Harness() {
  const user = useSessionUser();
  const recovery = useRecoveryMode();
  const [ready, setReady] = useState(false);
  const [signedIn, setSignedIn] = useState(0);
  useEffect(() => {
    void initAuth().then(() => setReady(true));
  }, []);
  if (!ready) return null;
  return (
    <main>
      <p data-testid="user">{JSON.stringify(user)}</p>
      <p data-testid="recovery">{recovery ? "on" : "off"}</p>
      <p data-testid="signed-in">{signedIn}</p>
      <button type="button" onClick={() => void ensureSession()}>
        Start as guest
      </button>
      <button type="button" onClick={() => void signOutHere()}>
        Sign out
      </button>
      {recovery ? <NewPassword /> : <AccountForm onSignedIn={() => setSignedIn((n) => n + 1)} />}
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Harness />
  </StrictMode>,
);
