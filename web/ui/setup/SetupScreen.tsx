// The first run on a device without a business: set one up as its owner (or for the owner),
// join one as a helper, or sign in to an account whose shop is then downloaded. The gate
// leaves this screen by itself once the business record exists; nothing here navigates.
import { CloudOff, NotebookPen, Package } from "lucide-react";
import { useState, type FormEvent, type ReactNode } from "react";
import { acceptInvite, ensureSession, linkMembership, signOutHere, useAccount } from "../../data/account";
import { useOnline } from "../../data/live";
import { requestSync, syncRefusalKey, useSyncStatus } from "../../data/scheduler";
import { useT } from "../../lib/i18n/useT";
import { backFromNew, currentDeviceKind, joinFailureKey } from "../../lib/setup";
import { isInstalledApp, isNativeShell } from "../../native/host";
import { AccountForm } from "../account";
import { Button, Field } from "../kit";
import { LogoMark } from "../splash";
import { NewBusiness } from "./NewBusiness";
import "./setup.css";

export type SetupStep = "choose" | "homescreen" | "who" | "helper" | "helperJoin" | "new" | "signin" | "join" | "loading";

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

function Frame({ children }: { children: ReactNode }) {
  const t = useT();
  return (
    <main className="setup-screen">
      <div className="setup-inner">
        <div className="setup-brand">
          <LogoMark size={56} animated />
          <span className="wordmark">{t("appName")}</span>
          <p className="setup-tagline">{t("setupTagline")}</p>
        </div>
        {children}
      </div>
    </main>
  );
}

function Choice({ title, hint, onClick }: { title: string; hint: string; onClick: () => void }) {
  return (
    <button type="button" className="setup-choice" onClick={onClick}>
      <strong>{title}</strong>
      <span>{hint}</span>
    </button>
  );
}

/** The invite code as typed: upper-cased, never completed by the browser. */
function CodeField({ label, value, onChange }: { label: string; value: string; onChange: (v: string) => void }) {
  return (
    <Field
      label={label}
      autoComplete="off"
      autoCapitalize="characters"
      autoCorrect="off"
      spellCheck={false}
      value={value}
      onChange={(v) => onChange(v.toUpperCase())}
    />
  );
}

function Choose({ go }: { go: (s: SetupStep) => void }) {
  const t = useT();
  const ios = currentDeviceKind() === "ios";
  const installed = isNativeShell() || isInstalledApp();
  return (
    <>
      <ul className="setup-features">
        <li>
          <NotebookPen aria-hidden="true" /> {t("featureDeni")}
        </li>
        <li>
          <Package aria-hidden="true" /> {t("featureStock")}
        </li>
        <li>
          <CloudOff aria-hidden="true" /> {t("featureOffline")}
        </li>
      </ul>
      <Button onClick={() => go(ios && !installed ? "homescreen" : "who")}>{t("startNewBusiness")}</Button>
      <Button kind="secondary" onClick={() => go("signin")}>
        {t("haveAccount")}
      </Button>
      {ios && installed && <p className="hint">{t("iosAppSignInHint")}</p>}
    </>
  );
}

function HomeScreen({ go }: { go: (s: SetupStep) => void }) {
  const t = useT();
  return (
    <>
      <h1>{t("iosFirstTitle")}</h1>
      <p className="setup-lead">{t("iosFirstBody")}</p>
      <ol className="setup-steps">
        <li>{t("iosFirstStep1")}</li>
        <li>{t("iosFirstStep2")}</li>
        <li>{t("iosFirstStep3")}</li>
      </ol>
      <p className="hint">{t("iosFirstNote")}</p>
      <Button onClick={() => go("who")}>{t("iosFirstContinue")}</Button>
      <Button kind="secondary" onClick={() => go("choose")}>
        {t("back")}
      </Button>
    </>
  );
}

/** Joining with an invite code: the helper's path (no e-mail) or an account without a shop. */
function JoinForm({ helperPath, onJoined, onAlready }: { helperPath: boolean; onJoined: () => void; onAlready: () => void }) {
  const t = useT();
  const online = useOnline();
  const [code, setCode] = useState("");
  const [name, setName] = useState("");
  const [failure, setFailure] = useState("");
  const [already, setAlready] = useState(false);
  const [busy, setBusy] = useState(false);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy) return;
    setFailure("");
    setAlready(false);
    if (!code.trim() || !name.trim()) return setFailure(t("joinFieldsRequired"));
    if (helperPath && !online) return setFailure(t("helperJoinOffline"));
    setBusy(true);
    try {
      if (helperPath && !(await ensureSession())) return setFailure(t("helperJoinFailed"));
      await acceptInvite(code.trim(), name.trim());
      onJoined();
    } catch (e) {
      const message = messageOf(e);
      const key = joinFailureKey(message, helperPath);
      if (key === "helperJoinAlready") setAlready(true);
      else setFailure(key ? t(key) : message);
    } finally {
      setBusy(false);
    }
  }

  return (
    <form className="setup-form" onSubmit={submit} noValidate>
      {helperPath && !online && (
        <p className="notice tone-warning" role="status">
          {t("helperJoinOffline")}
        </p>
      )}
      <CodeField label={t("inviteCode")} value={code} onChange={setCode} />
      <Field label={helperPath ? t("helperYourName") : t("yourName")} autoComplete="name" value={name} onChange={setName} />
      {failure && (
        <p className="field-error" role="alert">
          {failure}
        </p>
      )}
      {already && (
        <div className="notice tone-warning" role="alert">
          <div className="notice-text">
            <p>{t("helperJoinAlready")}</p>
            <Button kind="secondary" onClick={onAlready}>
              {t("emailTakenSignIn")}
            </Button>
          </div>
        </div>
      )}
      <Button type="submit" disabled={busy}>
        {busy ? t("settingUp") : t("joinBusiness")}
      </Button>
    </form>
  );
}

function Loading() {
  const t = useT();
  const { status, error } = useSyncStatus();
  const failed = status === "error";
  return (
    <div className="setup-status" role="status">
      {failed ? (
        <>
          <strong>{t("syncFailed")}</strong>
          <p className="field-error">{syncRefusalKey(error) ? t(syncRefusalKey(error)!) : error}</p>
          <Button onClick={() => void requestSync().catch(() => {})}>{t("tryAgain")}</Button>
        </>
      ) : (
        <>
          <span className="splash-bar" aria-hidden="true">
            <span />
          </span>
          <p>{t("gettingRecords")}</p>
        </>
      )}
    </div>
  );
}

function SignIn({ email, go }: { email: string; go: (s: SetupStep) => void }) {
  const t = useT();
  const [failure, setFailure] = useState("");
  async function signedIn() {
    setFailure("");
    try {
      const linked = await linkMembership();
      if (linked.kind === "needs-business") return go("join");
      go("loading");
      void requestSync().catch(() => {});
    } catch (e) {
      setFailure(messageOf(e));
    }
  }
  return (
    <>
      <AccountForm initialMode="signin" initialEmail={email} onSignedIn={() => void signedIn()} />
      {failure && (
        <p className="field-error" role="alert">
          {failure}
        </p>
      )}
      <Button kind="secondary" onClick={() => go("choose")}>
        {t("back")}
      </Button>
    </>
  );
}

function joined(go: (s: SetupStep) => void): void {
  go("loading");
  void requestSync().catch(() => {});
}

export function SetupScreen() {
  const t = useT();
  const account = useAccount();
  const [step, setStep] = useState<SetupStep>("choose");
  const [byHelper, setByHelper] = useState(false);
  const [email, setEmail] = useState("");
  const go = (next: SetupStep) => {
    setStep(next);
    window.scrollTo?.({ top: 0 });
  };
  const startNew = (helper: boolean) => {
    setByHelper(helper);
    go("new");
  };

  let body: ReactNode;
  switch (step) {
    case "choose":
      body = <Choose go={go} />;
      break;
    case "homescreen":
      body = <HomeScreen go={go} />;
      break;
    case "who":
      body = (
        <>
          <h1>{t("whoTitle")}</h1>
          <p className="setup-lead">{t("whoHint")}</p>
          <Choice title={t("whoOwner")} hint={t("whoOwnerHint")} onClick={() => startNew(false)} />
          <Choice title={t("whoHelper")} hint={t("whoHelperHint")} onClick={() => go("helper")} />
          <Button kind="secondary" onClick={() => go("choose")}>
            {t("back")}
          </Button>
        </>
      );
      break;
    case "helper":
      body = (
        <>
          <h1>{t("helperWhichTitle")}</h1>
          <Choice title={t("helperJoinOption")} hint={t("helperJoinOptionHint")} onClick={() => go("helperJoin")} />
          <Choice title={t("helperSetUpOption")} hint={t("helperSetUpOptionHint")} onClick={() => startNew(true)} />
          <Button kind="secondary" onClick={() => go("who")}>
            {t("back")}
          </Button>
        </>
      );
      break;
    case "helperJoin":
      body = (
        <>
          <h1>{t("helperJoinOption")}</h1>
          <p className="setup-lead">{t("helperJoinIntro")}</p>
          <JoinForm helperPath onJoined={() => joined(go)} onAlready={() => go("signin")} />
          <Button kind="secondary" onClick={() => go("helper")}>
            {t("back")}
          </Button>
        </>
      );
      break;
    case "new":
      body = (
        <NewBusiness
          byHelper={byHelper}
          onLeave={() => go(backFromNew(!!account, byHelper))}
          onSignIn={(typed) => {
            setEmail(typed);
            go("signin");
          }}
        />
      );
      break;
    case "signin":
      body = <SignIn email={email} go={go} />;
      break;
    case "join":
      body = (
        <>
          <p className="setup-lead">{t("joinIntro")}</p>
          <JoinForm helperPath={false} onJoined={() => joined(go)} onAlready={() => go("signin")} />
          <Button kind="secondary" onClick={() => startNew(false)}>
            {t("startNewBusiness")}
          </Button>
          <Button
            kind="secondary"
            onClick={() =>
              void signOutHere()
                .catch(() => {})
                .finally(() => go("choose"))
            }
          >
            {t("signOut")}
          </Button>
        </>
      );
      break;
    case "loading":
      body = <Loading />;
      break;
  }
  return <Frame>{body}</Frame>;
}
