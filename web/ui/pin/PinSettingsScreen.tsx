// App lock settings: choose or change the PIN, fingerprint unlock where the phone has it, and
// removing the PIN, which only the owner may do. Changing or removing a PIN asks for the current
// one, so that nobody holding the unlocked phone can lock its owner out.
import { useEffect, useState } from "react";
import { useMeta, useRole } from "../../data/live";
import { fingerprintConfirm, fingerprintStatus, isValidPin, pinWaitUntil, removePin, setBiometricUnlock, setPin, type FingerprintStatus, type UnlockResult } from "../../data/pin";
import { useT } from "../../lib/i18n/useT";
import { Button, Field, SwitchRow, toast } from "../kit";
import { PageHeader } from "../page-header";
import "./pin.css";

const digitsOnly = (v: string) => v.replace(/[^0-9]/g, "").slice(0, 4);

export function PinSettingsScreen() {
  const t = useT();
  const pin = useMeta("pin");
  const bioOn = useMeta("biometric_unlock") === true;
  const role = useRole();
  const [current, setCurrent] = useState("");
  const [first, setFirst] = useState("");
  const [second, setSecond] = useState("");
  const [error, setError] = useState("");
  const [currentError, setCurrentError] = useState("");
  const [status, setStatus] = useState<FingerprintStatus | undefined>();
  const hasPin = !!pin;

  useEffect(() => {
    let live = true;
    void fingerprintStatus().then((s) => live && setStatus(s));
    return () => {
      live = false;
    };
  }, []);

  /** False, with the reason shown under the current PIN, when it was not accepted. */
  const currentAccepted = async (result: UnlockResult): Promise<boolean> => {
    if (result === "ok") return true;
    setCurrent("");
    if (result === "wrong") setCurrentError(t("pinWrong"));
    else setCurrentError(t("pinWait", { seconds: Math.max(1, Math.ceil(((await pinWaitUntil()) - Date.now()) / 1000)) }));
    return false;
  };

  const submit = async () => {
    if (hasPin && !isValidPin(current)) return setCurrentError(t("pinFourDigits"));
    if (!isValidPin(first)) return setError(t("pinFourDigits"));
    if (first !== second) return setError(t("pinMismatch"));
    if (!(await currentAccepted(await setPin(first, current)))) return;
    setCurrent("");
    setFirst("");
    setSecond("");
    toast.success(t("pinSaved"));
  };

  const remove = async () => {
    if (!isValidPin(current)) return setCurrentError(t("pinFourDigits"));
    if (!(await currentAccepted(await removePin(current)))) return;
    setCurrent("");
    toast.success(t("pinRemoved"));
  };

  const switchBio = async (on: boolean) => {
    if (!on) return setBiometricUnlock(false);
    if (status !== "ready") return void toast.error(t("bioNotSetUp"));
    if ((await fingerprintConfirm(t("bioUnlock"), t("cancel"))) !== "ok") return;
    await setBiometricUnlock(true);
    toast.success(t("bioTurnedOn"));
  };

  const numeric = { inputMode: "numeric" as const, maxLength: 4, autoComplete: "off" };
  return (
    <section className="page pin-settings">
      <PageHeader title={t("appLock")} back="/more" />
      <p>{t("appLockIntro")}</p>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        {hasPin && (
          <Field
            label={t("currentPin")}
            type="password"
            {...numeric}
            value={current}
            error={currentError || undefined}
            onChange={(v) => {
              setCurrent(digitsOnly(v));
              setCurrentError("");
            }}
          />
        )}
        <Field
          label={t(hasPin ? "newPin" : "choosePin")}
          type="password"
          {...numeric}
          value={first}
          onChange={(v) => {
            setFirst(digitsOnly(v));
            setError("");
          }}
        />
        <Field
          label={t("repeatPin")}
          type="password"
          {...numeric}
          value={second}
          error={error || undefined}
          onChange={(v) => {
            setSecond(digitsOnly(v));
            setError("");
          }}
        />
        <Button type="submit">{t(hasPin ? "changePin" : "turnOnLock")}</Button>
      </form>
      {hasPin && status !== undefined && status !== "unavailable" && (
        <SwitchRow label={t("bioUnlock")} hint={t("bioUnlockHint")} checked={bioOn} onChange={(on) => void switchBio(on)} />
      )}
      {hasPin &&
        (role === "owner" ? (
          <Button kind="danger" onClick={() => void remove()}>
            {t("removePin")}
          </Button>
        ) : (
          <p className="notice">{t("pinOwnerRemoves")}</p>
        ))}
    </section>
  );
}
