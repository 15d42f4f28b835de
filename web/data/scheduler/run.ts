import { currentUser, ensureSession } from "../account";
import { currentDb, getMeta, setMeta } from "../db";
import { deviceUserId, keepDeviceUser } from "../device-user";
import { createRemote } from "../remote/adapter";
import { getSupabase } from "../remote/client";
import { cachedRemoteConfig, loadRemoteConfig, type RemoteConfig } from "../remote-config";
import { connectSyncScheduler } from "../sync-hook";
import { pulledActNotes, syncDatabase, unsettledFailures } from "../sync";
import { viewSession } from "../view-session";
import { startSyncFollowUps } from "./follow-ups";
import { setClockOffset, setSyncStatus, SUSPENDED } from "./status";
import { browserHost, CHANGE_DEBOUNCE_MS, createScheduler, type SchedulerHost } from "./timing";

export const LAST_SYNCED_KEY = "last_synced_at";

export function isOnline(): boolean {
  const nav = (globalThis as { navigator?: Navigator }).navigator;
  return typeof nav?.onLine === "boolean" ? nav.onLine : true;
}

function messageOf(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

async function cachedOrNull(): Promise<RemoteConfig | null> {
  try {
    return await cachedRemoteConfig();
  } catch {
    return null;
  }
}

/**
 * One synchronisation run of the current shop. Stops early, leaving the status as it was,
 * while viewing a copy, offline, without a business or without a session. A suspended
 * business pushes and pulls nothing.
 */
export async function runSync(): Promise<void> {
  if (viewSession()) return;
  const db = currentDb();
  const stored = await getMeta("business_id", db);
  if (!isOnline()) return;
  // While suspended the cache is never trusted: lifting the suspension takes effect at once.
  const cached = await cachedOrNull();
  const config = cached?.suspended ? await loadRemoteConfig(0) : await loadRemoteConfig();
  const businessId = typeof stored === "string" && stored ? stored : null;
  if (!businessId) return;
  if (!currentUser() && !(await ensureSession())) return;
  if (config?.suspended) {
    setSyncStatus("error", SUSPENDED);
    return;
  }
  setSyncStatus("syncing");
  const remote = createRemote(await getSupabase());
  try {
    const result = await syncDatabase(remote, businessId, db, pulledActNotes);
    setClockOffset(remote.clockOffset?.());
    // Records the backend refused for good are noted on the device and shown as not backed up
    // (web/data/refusals.ts); they no more fail the run than they would pass at the next one.
    const failed = unsettledFailures(result.failed);
    if (failed.length) {
      setSyncStatus("error", failed[0].message);
      return;
    }
    await setMeta(LAST_SYNCED_KEY, Date.now(), db);
    // The session's user is a member here: devices that joined before the user was kept with
    // the role learn it now.
    const user = currentUser()?.user_id;
    if (user && (await deviceUserId(db)) !== user) await keepDeviceUser(user, db);
    setSyncStatus("idle");
  } catch (e) {
    setSyncStatus("error", messageOf(e));
    return;
  }
  // A new shop's run asks before its business reaches the backend, which only then composes
  // the business's own configuration: ask again now that it is there.
  if (config?.business_id !== businessId) await loadRemoteConfig();
  startSyncFollowUps();
}

const scheduler = createScheduler(runSync);

/** Starts a run, or asks for one more after the running one; settles when no further run is asked for. */
export function requestSync(): Promise<void> {
  return scheduler.requestSync();
}

/** Restarts the single pending timer; the last call decides the delay. */
export function scheduleSync(delayMs: number = CHANGE_DEBOUNCE_MS): void {
  scheduler.scheduleSync(delayMs);
}

/** Installs the triggers, once per page; never while a viewing copy is open. */
export function startSyncScheduler(host: SchedulerHost = browserHost()): void {
  if (viewSession() || scheduler.started()) return;
  connectSyncScheduler((ms) => scheduler.scheduleSync(ms));
  scheduler.start(host);
}
