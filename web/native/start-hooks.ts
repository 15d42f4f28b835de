// The start functions of the interface's other modules, in one place: sign-in, the sync
// scheduler with the work after its runs, the remote configuration, the update client, the
// usage reports and the mobile shell's own bridge. The start-up order in start.ts stays as it is.
import { setSyncFollowUps } from "../data/scheduler/follow-ups";
import { reportError, startUsageReports } from "../data/usage/start";
import { startFollowUps } from "../lib/after-sync";
import { applyIdentity, identityFor } from "../site/identity";
import { appRouter } from "../ui/app-router";
import { setScreenErrorReporter } from "../ui/error-pages";
import { listenForInstall } from "../site/install";
import { hasAbility } from "./abilities";
import { openFromNotification, startDeepLinks } from "./deep-links";
import { backButtonAction, watchKeyboard } from "./system-keys";
import { startUpdates } from "./update";

export interface StartHooks {
  /** Starts fetching the app gate's code so that it is ready when needed. */
  prefetchAppGate(): void;
  /** The stored colour theme, the browser's install events and the system's light/dark changes. */
  applyThemeAndInstallEvents(): void;
  /** Manifest links, touch icon and title: the admin console's or the app's. */
  setManifestLinks(admin: boolean): void;
  /** Applies the address switches notrack/track and says whether reports were just turned off or on. */
  startUsageReports(): "off" | "on" | null;
  loadRemoteConfig(): Promise<void>;
  startPinLock(): void;
  initAuth(): Promise<void>;
  startSyncScheduler(): void;
  /** The update client; in the desktop shell it reports the bundle ready at once. */
  startUpdates(): void;
  backButtonAction(): void;
  watchKeyboard(): void;
  startDeepLinks(): void;
  openFromNotification(): void;
}

/**
 * A start job nobody waits for. Its code is fetched on demand, and that fetch fails when the page
 * is left while it is under way (or the network drops): the failure is logged, never left as an
 * unhandled rejection of the page.
 */
function detached(what: string, job: () => Promise<unknown>): void {
  job().catch((error) => console.error(what, error));
}

export const startHooks: StartHooks = {
  prefetchAppGate() {},
  // The theme itself is applied by the root layout as it mounts.
  applyThemeAndInstallEvents() {
    listenForInstall();
  },
  setManifestLinks(admin) {
    applyIdentity(identityFor(admin ? "/admin" : "/app"));
  },
  startUsageReports() {
    setScreenErrorReporter((error) => reportError(error, "screen"));
    return startUsageReports(appRouter());
  },
  loadRemoteConfig: () =>
    import("../data/remote-config")
      .then((config) => config.loadRemoteConfig())
      .then(
        () => {},
        (error) => console.error("remote configuration", error),
      ),
  startPinLock() {
    detached("PIN lock", () => import("../data/pin").then((pin) => pin.startPinLock()));
  },
  initAuth: () => import("../data/account/session").then((account) => account.initAuth()),
  startSyncScheduler() {
    // A stock move that a closed page left between its two shops is finished now; its rows go
    // out with the next synchronisation like any other change.
    detached("pending stock moves", () => import("../lib/transfer/settle").then((moves) => moves.settlePendingTransfers()));
    // What follows a good run is the rules' work, which the scheduler below them does not know.
    setSyncFollowUps(startFollowUps);
    detached("sync scheduler", () => import("../data/scheduler/run").then((scheduler) => scheduler.startSyncScheduler()));
  },
  startUpdates() {
    void startUpdates();
  },
  backButtonAction,
  watchKeyboard() {
    watchKeyboard();
  },
  startDeepLinks() {
    void startDeepLinks();
  },
  openFromNotification() {
    void openFromNotification(() => hasAbility("notifications"));
  },
};

/** The shop's business record once known (the live query of the current business); nothing until then. */
export interface CurrentBusiness {
  preset?: string | null;
  settings?: { country?: string | null } | null;
}
export function useCurrentBusiness(): CurrentBusiness | null {
  return null;
}
