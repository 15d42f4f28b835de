// The new-password dialog after a recovery link. Opened on a locked app it also takes the PIN
// off, but only for the owner's account of the device's shop.
import { useState } from "react";
import { linkMembership } from "../../data/account/membership";
import { endRecovery, useAccount, useRecoveryMode } from "../../data/account/session";
import { setNewPassword } from "../../data/account/sign-in";
import { clearPin, isOwnerHere, lockedNow } from "../../data/pin";
import { MIN_PASSWORD } from "../../data/account/checks";
import { useT } from "../../lib/i18n/useT";
import { Button, Dialog, Field } from "../kit";
import "./pin.css";

function online(): boolean {
  return (globalThis as { navigator?: Navigator }).navigator?.onLine !== false;
}

function RecoveryForm() {
  const t = useT();
  const account = useAccount();
  const [password, setPassword] = useState("");
  const [again, setAgain] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState<{ message: string } | null>(null);

  if (!account) {
    return (
      <>
        <p>{t("recExpired")}</p>
        <Button onClick={endRecovery}>{t("done")}</Button>
      </>
    );
  }
  if (done) {
    return (
      <>
        <h2>{t("recDoneTitle")}</h2>
        <p>{t("recDoneBody", { email: account.email })}</p>
        {done.message && <p role="status">{done.message}</p>}
        <Button onClick={endRecovery}>{t("done")}</Button>
      </>
    );
  }

  const save = async () => {
    setError("");
    if (password.length < MIN_PASSWORD) return setError(t("recTooShort"));
    if (password !== again) return setError(t("recMismatch"));
    if (!online()) return setError(t("recOffline"));
    setBusy(true);
    try {
      await setNewPassword(password);
    } catch (e) {
      setBusy(false);
      return setError(e instanceof Error && e.message ? e.message : t("recOffline"));
    }
    let message = "";
    if (lockedNow()) {
      const owner = await isOwnerHere().catch(() => false);
      if (owner) {
        await clearPin();
        await linkMembership().catch(() => undefined);
        message = t("recPinRemoved", { where: `${t("navMore")} > ${t("appLock")}` });
      } else message = t("pinNotOwner");
    } else await linkMembership().catch(() => undefined);
    setBusy(false);
    setDone({ message });
  };

  return (
    <form
      className="pin-forgot"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <h2>{t("recTitle")}</h2>
      <p>{t("recIntro", { email: account.email })}</p>
      <Field label={t("recPassword")} type="password" hint={t("recHint")} value={password} onChange={setPassword} autoComplete="new-password" />
      <Field label={t("recAgain")} type="password" value={again} onChange={setAgain} autoComplete="new-password" error={error || undefined} />
      <Button type="submit" disabled={busy}>
        {t("recSave")}
      </Button>
      <Button kind="secondary" onClick={endRecovery}>
        {t("recLater")}
      </Button>
    </form>
  );
}

export function RecoveryPasswordDialog() {
  const t = useT();
  const on = useRecoveryMode();
  if (!on) return null;
  return (
    <Dialog open className="pin-recovery" onOpenChange={(open) => !open && endRecovery()} title={t("recTitle")}>
      <RecoveryForm />
    </Dialog>
  );
}
