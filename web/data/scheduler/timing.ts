// When the current shop is synchronised: single flight with one re-run, a debounce timer, and
// the triggers (changes, network, visibility, a period). The run itself is given, so that the
// timing can be driven with any run.

/** After a queued change; also the default delay of `scheduleSync`. */
export const CHANGE_DEBOUNCE_MS = 3_000;
/** After the page comes back online or becomes visible. */
export const RETURN_DELAY_MS = 500;
/** After the scheduler starts. */
export const FIRST_RUN_MS = 1_000;
/** While the page is visible. */
export const PERIOD_MS = 180_000;

export interface SchedulerHost {
  /** Whether the page is shown (a page without a document counts as shown). */
  visible(): boolean;
  /** Listens to the browser's `online` event and to visibility changes. */
  onOnline(listener: () => void): void;
  onVisible(listener: () => void): void;
}

export interface Scheduler {
  requestSync(): Promise<void>;
  scheduleSync(delayMs?: number): void;
  /** Installs the triggers; a second call does nothing. */
  start(host: SchedulerHost): void;
  started(): boolean;
}

export function createScheduler(run: () => Promise<void>): Scheduler {
  let running: Promise<void> | null = null;
  let again = false;
  let pending: ReturnType<typeof setTimeout> | null = null;
  let isStarted = false;

  function requestSync(): Promise<void> {
    if (running) {
      again = true;
      return running;
    }
    const flight = (async () => {
      try {
        do {
          again = false;
          await run();
        } while (again);
      } finally {
        running = null;
      }
    })();
    running = flight;
    return flight;
  }

  function scheduleSync(delayMs: number = CHANGE_DEBOUNCE_MS): void {
    if (pending !== null) clearTimeout(pending);
    pending = setTimeout(() => {
      pending = null;
      // A run reports its own failures through the status.
      requestSync().catch(() => {});
    }, delayMs);
  }

  function start(host: SchedulerHost): void {
    if (isStarted) return;
    isStarted = true;
    host.onOnline(() => scheduleSync(RETURN_DELAY_MS));
    host.onVisible(() => {
      if (host.visible()) scheduleSync(RETURN_DELAY_MS);
    });
    setInterval(() => {
      if (host.visible()) requestSync().catch(() => {});
    }, PERIOD_MS);
    scheduleSync(FIRST_RUN_MS);
  }

  return { requestSync, scheduleSync, start, started: () => isStarted };
}

/** The page's own host: the window's `online` event and the document's visibility. */
export function browserHost(): SchedulerHost {
  const g = globalThis as { window?: Window; document?: Document };
  return {
    visible: () => g.document?.visibilityState !== "hidden",
    onOnline: (listener) => g.window?.addEventListener?.("online", listener),
    onVisible: (listener) => g.document?.addEventListener?.("visibilitychange", listener),
  };
}
