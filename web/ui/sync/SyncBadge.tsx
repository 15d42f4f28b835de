import { Link } from "react-router";
import { ClockAlert, CloudAlert, CloudCheck, CloudUpload } from "lucide-react";
import { useAccount } from "../../data/account";
import { needsSignInAgain } from "../../data/account";
import { useOnline } from "../../data/live";
import { useBackupState } from "../../data/backup-state";
import { useClockStatus, useSyncStatus } from "../../data/scheduler/status";
import { useT } from "../../lib/i18n/useT";
import { ACCOUNT_PAGE, SignInPill } from "../account";

/**
 * The header's view of the backup: the sign-in pill for a device that lost its account;
 * without an account, only records the backend refused; otherwise whether the last run failed, records the backend
 * refused exist on this device only, the device's clock is far off the backend's, changes
 * wait, changes were refused and undone, or everything is backed up. Offline, the word for it
 * instead.
 */
export function SyncBadge() {
  const t = useT();
  const online = useOnline();
  const signInAgain = needsSignInAgain();
  const account = useAccount();
  const { status } = useSyncStatus();
  const clock = useClockStatus();
  const backup = useBackupState();
  if (!online) return <span className="sync-offline">{t("offline")}</span>;
  if (signInAgain) return <SignInPill />;
  const refused = backup?.notBackedUp.length ?? 0;
  const waiting = backup?.waiting ?? 0;
  const undone = backup?.undone.length ?? 0;
  // A device without an account (a helper who joined by code) syncs too: what the backend
  // refused it is told of all the same, and nothing else.
  if (!account && refused === 0 && undone === 0) return null;
  const clockOff = clock === "ahead" || clock === "behind";
  // Until the changes waiting are counted (the first moments of a page) nothing is said of
  // them: "everything is backed up" would be a guess, wrong while a sale still waits.
  if (backup === undefined && status !== "error" && !clockOff) return null;
  const [Icon, label, tone] =
    !account
      ? refused > 0
        ? [CloudAlert, t("syncNotBackedUp", { count: refused }), "tone-bad"]
        : [CloudAlert, t("syncUndone", { count: undone }), "tone-warn"]
      : status === "error"
      ? [CloudAlert, t("syncFailed"), "tone-bad"]
      : refused > 0
        ? [CloudAlert, t("syncNotBackedUp", { count: refused }), "tone-bad"]
        : clockOff
          ? [ClockAlert, t(clock === "ahead" ? "syncClockAhead" : "syncClockBehind"), "tone-warn"]
          : waiting > 0
            ? [CloudUpload, t("syncPending", { count: waiting }), "tone-warn"]
            : undone > 0
              ? [CloudAlert, t("syncUndone", { count: undone }), "tone-warn"]
              : [CloudCheck, t("syncDone"), "tone-good"];
  return (
    <Link to={ACCOUNT_PAGE} className={`icon-button sync-badge ${tone}`} aria-label={label} title={label}>
      <Icon aria-hidden="true" />
      <span className="sync-badge-text" aria-hidden="true">
        {label}
      </span>
    </Link>
  );
}
