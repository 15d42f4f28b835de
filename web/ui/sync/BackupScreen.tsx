// The backup screen: without an account, the way to create one or sign in again; with one, the
// state of the backup, a button to back up now and signing out on this device.
import { useEffect, useState } from "react";
import { initAuth, linkMembership, needsSignInAgain, signOutHere, useAccount } from "../../data/account";
import { useBusiness, useMeta, useOnline, useRole } from "../../data/live";
import { useBackupState } from "../../data/backup-state";
import { useRemoteConfig } from "../../data/remote-config";
import { LAST_SYNCED_KEY, requestSync } from "../../data/scheduler";
import { SUSPENDED, syncRefusalKey, useSyncStatus } from "../../data/scheduler/status";
import { formatDateTime } from "../../lib/i18n/format";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { currentDeviceKind } from "../../lib/setup/device";
import { isInstalledApp } from "../../native/host";
import { AccountForm } from "../account";
import { Button, PageSkeleton, StatusPill, toast, type Tone } from "../kit";
import { PageHeader } from "../page-header";
import { MemberRefusals } from "./MemberRefusals";
import { RefusedRecords, UndoneChanges } from "./RefusedRecords";
import "./backup.css";

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/**
 * What the backend refused, on a device without an account: it syncs under a session of its
 * own (a helper who joined by code), and its refused records are as much on it alone.
 */
function Refusals() {
  const backup = useBackupState();
  if (!backup || (backup.notBackedUp.length === 0 && backup.undone.length === 0)) return null;
  return (
    <div className="backup-refusals">
      {backup.notBackedUp.length > 0 && <RefusedRecords refused={backup.notBackedUp} />}
      {backup.undone.length > 0 && <UndoneChanges undone={backup.undone} />}
    </div>
  );
}

function NoAccount() {
  const t = useT();
  const business = useBusiness();
  const role = useRole();
  const signedOut = needsSignInAgain();
  const owner = role === "owner";
  const setUpBy = business?.settings?.set_up_by;
  const ownerEmail = owner ? (business?.settings?.owner?.email ?? "") : "";

  const signedIn = async () => {
    try {
      await linkMembership();
      await requestSync();
      toast.success(t("signedIn"));
    } catch (e) {
      toast.error(messageOf(e));
    }
  };

  return (
    <>
      <Refusals />
      <MemberRefusals />
      {owner && setUpBy?.role === "helper" && !signedOut && (
        <p className="notice" role="note">
          {t("setUpByHelperNote", { helper: setUpBy.name, owner: business?.settings?.owner?.name || t("roleOwner") })}
        </p>
      )}
      <p className="backup-intro">{signedOut ? t("backupSignedOut") : ownerEmail ? t("accountIntroEmail", { email: ownerEmail }) : t("accountIntro")}</p>
      <AccountForm initialMode={signedOut ? "signin" : "signup"} initialEmail={ownerEmail} onSignedIn={() => void signedIn()} />
    </>
  );
}

function SignedIn({ email }: { email: string }) {
  const t = useT();
  const language = useLanguage();
  const online = useOnline();
  const { status, error } = useSyncStatus();
  const backup = useBackupState();
  const lastSynced = useMeta<number>(LAST_SYNCED_KEY);
  const config = useRemoteConfig();
  const [leaving, setLeaving] = useState(false);
  const suspended = !!config?.suspended || error === SUSPENDED;

  // Nothing is said of the changes waiting until they are counted: "everything is backed up"
  // would be a guess, wrong while a sale still waits. It is said only when nothing waits and
  // nothing the backend refused is left on this phone alone.
  const [label, tone]: [string, Tone] | [null, null] =
    status === "syncing"
      ? [t("syncing"), "neutral"]
      : status === "error"
        ? [t("syncFailed"), "bad"]
        : backup === undefined
          ? [null, null]
          : backup.notBackedUp.length > 0
            ? [t("syncNotBackedUp", { count: backup.notBackedUp.length }), "bad"]
            : backup.waiting > 0
              ? [t("syncPending", { count: backup.waiting }), "warn"]
              : [t("syncDone"), "good"];

  const signOut = async () => {
    setLeaving(true);
    try {
      await signOutHere();
      toast.success(t("signedOut"));
    } catch (e) {
      toast.error(messageOf(e));
    } finally {
      setLeaving(false);
    }
  };

  return (
    <>
      <p className="backup-account">{t("signedInAs", { email })}</p>
      <div className="card backup-status">
        <div className="backup-status-row">
          <span className="label">{t("syncStatus")}</span>
          <span data-testid="backup-state">{label !== null && <StatusPill tone={tone}>{label}</StatusPill>}</span>
        </div>
        {status === "error" && !suspended && error && (
          <p className="field-error" role="alert">
            {syncRefusalKey(error) ? t(syncRefusalKey(error)!) : error}
          </p>
        )}
        {backup && backup.notBackedUp.length > 0 && <RefusedRecords refused={backup.notBackedUp} />}
        {typeof lastSynced === "number" && <p className="hint">{t("lastSynced", { when: formatDateTime(lastSynced, language) })}</p>}
        {!online && <p className="hint">{t("syncWhenOnline")}</p>}
        <Button disabled={!online || status === "syncing"} onClick={() => void requestSync().catch(() => {})}>
          {t("syncNow")}
        </Button>
      </div>
      {backup && backup.undone.length > 0 && <UndoneChanges undone={backup.undone} />}
      <MemberRefusals />
      <div className="backup-leave">
        <Button kind="secondary" disabled={leaving} onClick={() => void signOut()}>
          {t("signOut")}
        </Button>
        <p className="hint">{t("signOutHint")}</p>
      </div>
      {currentDeviceKind() === "ios" && !isInstalledApp() && <p className="notice">{t("iosAccountNote")}</p>}
    </>
  );
}

export function BackupScreen() {
  const t = useT();
  const business = useBusiness();
  const role = useRole();
  const account = useAccount();
  // The form's mode (sign in again or create) is chosen when it is first drawn: wait for the
  // restored session. initAuth is the start-up's own promise, made once per page.
  const [restored, setRestored] = useState(false);
  useEffect(() => {
    let live = true;
    void initAuth().finally(() => live && setRestored(true));
    return () => {
      live = false;
    };
  }, []);
  const known = business !== undefined && role !== undefined && restored;
  return (
    <section className="page backup-page">
      <PageHeader title={t("backupAndSync")} back="/more" />
      {!known ? <PageSkeleton /> : account ? <SignedIn email={account.email} /> : <NoAccount />}
    </section>
  );
}
