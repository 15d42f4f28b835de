// The lock screen: the PIN pad (also typed on a keyboard), fingerprint unlock where it is set
// up, and the forgot-PIN view through the owner's account.
import { useCallback, useEffect, useRef, useState } from "react";
import { Delete, Fingerprint, LockKeyhole } from "lucide-react";
import { sendPasswordReset, signInWithEmail } from "../../data/account/sign-in";
import { useAccount } from "../../data/account/session";
import { useOnline } from "../../data/live";
import { biometricReady, clearPin, isOwnerHere, pinWaitUntil, PIN_DIGITS, tryPin, unlockWithBiometric, WRONG_PIN_VIBRATION_MS } from "../../data/pin";
import { useT } from "../../lib/i18n/useT";
import { Button, Field } from "../kit";
import "./pin.css";

const KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "del"] as const;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Seconds left of a wait that ends at `until`, ticking; 0 when there is none. */
function useWaitLeft(until: number, setUntil: (until: number) => void): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (until <= Date.now()) return;
    const id = setInterval(() => {
      setNow(Date.now());
      // Read again every second: a clock set back meanwhile brings the wait's end back to one wait from now.
      void pinWaitUntil().then(setUntil);
    }, 1000);
    return () => clearInterval(id);
  }, [until, setUntil]);
  return until > now ? Math.ceil((until - now) / 1000) : 0;
}

function PinPad({ onForgot }: { onForgot: () => void }) {
  const t = useT();
  const [digits, setDigits] = useState("");
  const [wrong, setWrong] = useState(0);
  const [shake, setShake] = useState(0);
  const [checking, setChecking] = useState(false);
  const [waitUntil, setWaitUntil] = useState(0);
  const [bio, setBio] = useState(false);
  const waitLeft = useWaitLeft(waitUntil, setWaitUntil);
  const busy = useRef(false);

  const askFingerprint = useCallback(() => void unlockWithBiometric(t("bioPromptTitle"), t("bioUsePin")), [t]);

  useEffect(() => {
    let live = true;
    void pinWaitUntil().then((u) => live && setWaitUntil(u));
    void biometricReady().then((ready) => {
      if (!live || !ready) return;
      setBio(true);
      askFingerprint();
    });
    return () => {
      live = false;
    };
    // The prompt opens once, when the screen opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const typed = useRef("");
  const show = (d: string) => {
    typed.current = d;
    setDigits(d);
  };
  const press = useCallback((key: string) => {
    if (busy.current) return;
    if (key === "del") {
      show(typed.current.slice(0, -1));
      return;
    }
    if (typed.current.length >= PIN_DIGITS) return;
    const next = typed.current + key;
    show(next);
    setWrong(0);
    if (next.length < PIN_DIGITS) return;
    busy.current = true;
    setChecking(true);
    void tryPin(next)
      .then(async (result) => {
        if (result === "ok") return;
        setWaitUntil(await pinWaitUntil());
        if (result === "wrong") {
          // A new count restarts the shake on every failed attempt.
          setShake((n) => n + 1);
          setWrong(1);
          navigator.vibrate?.(WRONG_PIN_VIBRATION_MS);
        }
        show("");
      })
      .finally(() => {
        busy.current = false;
        setChecking(false);
      });
  }, []);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const target = e.target as HTMLElement | null;
      if (target?.closest?.("input, textarea, [role=dialog]")) return;
      if (/^[0-9]$/.test(e.key)) press(e.key);
      else if (e.key === "Backspace") press("del");
      else return;
      e.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [press]);

  const blocked = checking || waitLeft > 0;
  return (
    <>
      <h2 className="pin-heading">{t("enterPin")}</h2>
      <div key={shake} className={wrong > 0 ? "pin-dots wrong" : "pin-dots"} data-testid="pin-dots" aria-hidden="true">
        {Array.from({ length: PIN_DIGITS }, (_, i) => (
          <span key={i} className={i < digits.length ? "pin-dot filled" : "pin-dot"} />
        ))}
      </div>
      <p className="pin-message" role="alert">
        {waitLeft > 0 ? t("pinWait", { seconds: waitLeft }) : wrong > 0 ? t("pinWrong") : ""}
      </p>
      <div className="pin-pad">
        {KEYS.map((key, i) =>
          key === "" ? (
            <span key={i} />
          ) : (
            <button
              key={i}
              type="button"
              className="pin-key"
              disabled={blocked}
              aria-label={key === "del" ? t("pinDeleteDigit") : key}
              onClick={() => press(key)}
            >
              {key === "del" ? <Delete aria-hidden="true" /> : key}
            </button>
          ),
        )}
      </div>
      {bio && (
        <Button kind="secondary" onClick={askFingerprint}>
          <Fingerprint aria-hidden="true" /> {t("bioUnlock")}
        </Button>
      )}
      <button type="button" className="pin-link" onClick={onForgot}>
        {t("forgotPin")}
      </button>
    </>
  );
}

function ForgotPin({ onBack }: { onBack: () => void }) {
  const t = useT();
  const account = useAccount();
  const online = useOnline();
  const [password, setPassword] = useState("");
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const [mailError, setMailError] = useState("");

  if (!account) {
    return (
      <>
        <p>{t("forgotPinNoAccount")}</p>
        <Button kind="secondary" onClick={onBack}>
          {t("back")}
        </Button>
      </>
    );
  }

  const submit = async () => {
    setMessage("");
    setBusy(true);
    try {
      await signInWithEmail(account.email, password);
      if (!(await isOwnerHere())) setMessage(t("pinNotOwner"));
      else await clearPin();
    } catch (error) {
      setMessage(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const sendReset = async () => {
    setMailError("");
    setSending(true);
    try {
      await sendPasswordReset(account.email);
      setSent(true);
    } catch (error) {
      setMailError(errorText(error));
    } finally {
      setSending(false);
    }
  };

  return (
    <form
      className="pin-forgot"
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <p>{t("forgotPinAccount", { email: account.email })}</p>
      <Field label={t("passwordLabel")} type="password" value={password} onChange={setPassword} autoComplete="current-password" error={message || undefined} />
      <Button type="submit" disabled={!password || busy}>
        {t("removePin")}
      </Button>
      {sent ? (
        <p role="status">{t("lockResetSent", { email: account.email })}</p>
      ) : !online ? (
        <p>{t("needsNetwork")}</p>
      ) : (
        <button type="button" className="pin-link" disabled={sending} onClick={() => void sendReset()}>
          {t("forgotPassword")}
        </button>
      )}
      {mailError && <p role="alert">{mailError}</p>}
      <Button kind="secondary" onClick={onBack}>
        {t("back")}
      </Button>
    </form>
  );
}

export function PinLockScreen() {
  const [forgot, setForgot] = useState(false);
  return (
    <main className="pin-lock">
      <div className="pin-brand">
        <LockKeyhole aria-hidden="true" className="pin-logo" />
        <h1>Tellimoro</h1>
      </div>
      {forgot ? <ForgotPin onBack={() => setForgot(false)} /> : <PinPad onForgot={() => setForgot(true)} />}
    </main>
  );
}
