// Starting the usage reports once per page: the address switch that takes a device out of
// them, the route and input watchers, the timers that count active time and send the queue.
import { isInstalledApp } from "../../native/host";
import { callAnonymousRpc } from "../remote/anonymous";
import { readLocal, removeStored, writeLocal } from "../storage";
import { viewSession } from "../view-session";
import { addError, addEvent, addSeconds, clearQueue, DEVICE_KEY, flushQueue, loadQueue, MODEL_KEY, NO_USAGE_KEY, storeWaiting, type Sender, type UsageError } from "./queue";
import { maskPath, surfaceOf, trackParam } from "./shape";

export const TICK_MS = 15_000;
export const FLUSH_MS = 30_000;
export const FIRST_FLUSH_MS = 3_000;
export const ACTIVE_WINDOW_MS = 120_000;

/** What the usage reports read of the router: where it is and which route drew it. */
export interface UsageRouter {
  state: { location: { pathname: string }; matches: { route: { id?: string } }[] };
  subscribe(listener: (state: UsageRouter["state"]) => void): () => void;
}

let started = false;
let lastInput = 0;
let lastPath: string | null = null;

/** Who is signed in, read only when a report of the app is sent. */
const sender: Sender = {
  async account() {
    const { currentUser } = await import("../account/session");
    const user = currentUser();
    if (!user || user.anonymous) return null;
    const [{ getMeta }, { getSupabase }] = await Promise.all([import("../db"), import("../remote/client")]);
    const business = await getMeta<string>("business_id");
    const token = (await (await getSupabase()).auth.getSession()).data.session?.access_token;
    return typeof business === "string" && business && token ? { business, token } : null;
  },
};

function routeChanged(state: UsageRouter["state"]): void {
  const path = state.location.pathname;
  if (path === lastPath) return;
  lastPath = path;
  if (!surfaceOf(path)) return;
  const id = state.matches.at(-1)?.route.id;
  addEvent("page", id || maskPath(path));
}

/** Applies the address switch; answers what was applied, or nothing when storage refused it. */
function applyTrackParam(): "off" | "on" | null {
  const turned = trackParam(window.location.search);
  if (!turned) return null;
  if (turned === "off") {
    if (!writeLocal(NO_USAGE_KEY, "1")) return null;
    clearQueue();
  } else if (!removeStored("local", NO_USAGE_KEY)) return null;
  const device = readLocal(DEVICE_KEY);
  if (device) void callAnonymousRpc("track_exclude", { p_device: device, p_excluded: turned === "off" }, {}, true).catch(() => undefined);
  const url = new URL(window.location.href);
  url.searchParams.delete("notrack");
  url.searchParams.delete("track");
  window.history.replaceState(window.history.state, "", url.pathname + url.search + url.hash);
  return turned;
}

function askDeviceModel(): void {
  if (readLocal(MODEL_KEY) !== null) return;
  const hints = (navigator as Navigator & { userAgentData?: { getHighEntropyValues?: (h: string[]) => Promise<{ model?: string }> } }).userAgentData;
  if (!hints?.getHighEntropyValues) {
    writeLocal(MODEL_KEY, "");
    return;
  }
  hints.getHighEntropyValues(["model"]).then(
    (v) => writeLocal(MODEL_KEY, typeof v.model === "string" ? v.model : ""),
    () => writeLocal(MODEL_KEY, ""),
  );
}

export function flushUsage(keepAlive = false): Promise<void> {
  // Also when the page goes (hidden, closed): offline, nothing is sent, but nothing is lost.
  storeWaiting();
  return flushQueue(sender, isInstalledApp(), keepAlive).catch(() => undefined);
}

function tick(): void {
  if (document.visibilityState === "visible" && Date.now() - lastInput <= ACTIVE_WINDOW_MS) addSeconds(TICK_MS / 1000);
}

/** Starts the reports once per page; answers the address switch applied ("off", "on") or null. */
export function startUsageReports(router: UsageRouter | null): "off" | "on" | null {
  if (started || typeof window === "undefined" || viewSession()) return null;
  let turned: "off" | "on" | null = null;
  try {
    turned = applyTrackParam();
  } catch {
    turned = null;
  }
  if (readLocal(NO_USAGE_KEY) === "1" || !canReadStorage()) return turned;
  started = true;
  lastInput = Date.now();
  loadQueue();
  askDeviceModel();
  if (router) {
    routeChanged(router.state);
    router.subscribe(routeChanged);
  } else routeChanged({ location: { pathname: window.location.pathname }, matches: [] });

  const input = () => (lastInput = Date.now());
  for (const name of ["pointerdown", "keydown", "scroll", "touchstart"]) window.addEventListener(name, input, { passive: true, capture: true });
  setInterval(tick, TICK_MS);
  setInterval(() => void flushUsage(), FLUSH_MS);
  setTimeout(() => void flushUsage(), FIRST_FLUSH_MS);
  window.addEventListener("online", () => void flushUsage());
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") void flushUsage(true);
    else input();
  });
  window.addEventListener("pagehide", () => void flushUsage(true));
  window.addEventListener("appinstalled", () => {
    addEvent("install", "installed");
    void flushUsage();
  });
  window.addEventListener("error", (e) => reportError(e.error ?? e.message, "error"));
  window.addEventListener("unhandledrejection", (e) => reportError(e.reason, "promise"));
  return turned;
}

function canReadStorage(): boolean {
  try {
    return typeof localStorage !== "undefined" && localStorage !== null;
  } catch {
    return false;
  }
}

export function trackAction(name: string): void {
  if (started) addEvent("action", name, Date.now(), true);
}

export function reportError(error: unknown, kind: UsageError["k"] = "error"): void {
  if (started && addError(error, kind)) void flushUsage();
}

export function usageStarted(): boolean {
  return started;
}

export function resetUsageStartForTests(): void {
  started = false;
  lastPath = null;
}
