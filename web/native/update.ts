// The update client of the native shells: it asks the backend for a newer interface bundle,
// downloads it from public storage, hands it to the shell to install and queue, offers a
// reload, and at every start reports that the running bundle works. In a plain browser none
// of this runs.
import { useSyncExternalStore } from "react";
import { toast } from "sonner";
import { getStoredLanguage } from "../lib/i18n/store";
import { translate } from "../lib/i18n/translate";
import { AnonymousCallError, callAnonymousRpc } from "../data/remote/anonymous";
import { supabaseUrl } from "../data/remote/config";
import { getAppInfo, invokeDesktop } from "./desktop";
import { bundleInfoFrom, type BundleInfo } from "./bundle-info";
import { blobToBase64 } from "./files";
import { isDesktopShell, isMobileShell, isNativeShell } from "./host";
import { callMobilePlugin, mobileRuntime } from "./mobile";

export const CHECK_EVERY_MS = 1_800_000;
export const FORCED_CHECK_AFTER_MS = 20_000;
export const REQUEST_TIMEOUT_MS = 15_000;
/** A download that brings no new bytes for this long is given up, so that it cannot hold the single-flight check for good. */
export const DOWNLOAD_STALL_MS = 30_000;
export const BUNDLE_BUCKET = "app-bundles";
export const STORAGE_KEY = "tellimoro.ota";
export const TOAST_ID = "app-update";
const RESULT_MAX = 120;

/** The running bundle's own version and code, fixed when the interface is built. */
export const bundleInfo: BundleInfo = bundleInfoFrom(import.meta.env);

// ---- backend access -------------------------------------------------------------------------

export function bundleUrl(path: string): string {
  return `${supabaseUrl()}/storage/v1/object/public/${BUNDLE_BUCKET}/${path}`;
}

// ---- stored state ---------------------------------------------------------------------------

export interface UpdateState {
  lastCheckAt: number | null;
  lastResult: string;
  pending: { version: string; id: string } | null;
  failed: string | null;
  resetOnStart: boolean;
  appNeeded: boolean;
  appCode: number | null;
}

const DEFAULTS: UpdateState = Object.freeze({
  lastCheckAt: null,
  lastResult: "",
  pending: null,
  failed: null,
  resetOnStart: false,
  appNeeded: false,
  appCode: null,
});

let state: UpdateState | null = null;
const listeners = new Set<() => void>();

/** The state, read from storage once per page. */
export function loadUpdateState(): UpdateState {
  if (state) return state;
  let stored: unknown = null;
  try {
    const text = window.localStorage.getItem(STORAGE_KEY);
    stored = text === null ? null : JSON.parse(text);
  } catch {
    stored = null;
  }
  state = stored && typeof stored === "object" && !Array.isArray(stored) ? { ...DEFAULTS, ...(stored as Partial<UpdateState>) } : { ...DEFAULTS };
  return state;
}

export function getUpdateState(): UpdateState {
  return loadUpdateState();
}

export function setUpdateState(change: Partial<UpdateState>): void {
  state = { ...loadUpdateState(), ...change };
  try {
    window.localStorage.setItem(STORAGE_KEY, JSON.stringify(state));
  } catch {
    // Storage that cannot be written: the state lives in memory for this page.
  }
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The update state, kept current, for the version block of the More page. */
export function useUpdateState(): UpdateState {
  return useSyncExternalStore(subscribe, getUpdateState, getUpdateState);
}

// ---- the answer and the decision -------------------------------------------------------------

export interface UpdateOffer {
  version: string;
  code: number;
  path: string;
  sha256: string;
  size: number;
}

export interface UpdateAnswer {
  update: UpdateOffer | null;
  withdrawn: boolean;
  appNeeded: boolean;
}

const SAFE_PATH = /^[A-Za-z0-9_./-]+$/;
const SHA256 = /^[0-9a-f]{64}$/;

function readOffer(value: unknown): UpdateOffer | null {
  if (!value || typeof value !== "object") return null;
  const { version, code, path, sha256, size } = value as Record<string, unknown>;
  if (typeof version !== "string" || version === "") return null;
  if (typeof code !== "number") return null;
  if (typeof path !== "string" || !SAFE_PATH.test(path) || path.includes("..")) return null;
  if (typeof sha256 !== "string" || !SHA256.test(sha256)) return null;
  return { version, code, path, sha256, size: typeof size === "number" ? size : 0 };
}

export function parseUpdateAnswer(answer: unknown): UpdateAnswer {
  const a = answer && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
  return { update: readOffer(a.update), withdrawn: a.withdrawn === true, appNeeded: a.app_needed === true };
}

export type UpdateDecision = { action: "download"; offer: UpdateOffer } | { action: "reset" } | { action: "none"; reason: string };

/** A newer update wins over a withdrawal in the same answer. */
export function decideUpdate(answer: UpdateAnswer, runningCode: number, pendingVersion: string | null, failedVersion: string | null): UpdateDecision {
  const offer = answer.update;
  if (offer && offer.code > runningCode) {
    if (offer.version === failedVersion) return { action: "none", reason: `skipped ${offer.version}` };
    if (offer.version === pendingVersion) return { action: "none", reason: `waiting ${offer.version}` };
    return { action: "download", offer };
  }
  if (answer.withdrawn) return { action: "reset" };
  return { action: "none", reason: "up to date" };
}

export async function fetchUpdate(appCode: number): Promise<UpdateAnswer> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timedOut = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error("update check timed out")), REQUEST_TIMEOUT_MS);
  });
  try {
    const answer = await Promise.race([
      callAnonymousRpc("get_app_update", { p_app_code: appCode, p_bundle_code: bundleInfo.code }),
      timedOut,
    ]);
    return parseUpdateAnswer(answer);
  } catch (error) {
    if (error instanceof AnonymousCallError) throw new Error(`update check ${error.status}`);
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

// ---- the shell's side ------------------------------------------------------------------------

export interface AppBuild {
  name: string;
  code: number;
}

function numberOr0(value: unknown): number {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

/** The shell's own build; any failure gives an empty name and code 0. */
export async function appBuild(): Promise<AppBuild> {
  try {
    if (isDesktopShell()) {
      const info = await getAppInfo();
      return { name: typeof info?.name === "string" ? info.name : "", code: numberOr0(info?.code) };
    }
    if (isMobileShell()) {
      const info = await callMobilePlugin<{ version?: unknown; build?: unknown }>("App", "getInfo");
      return { name: typeof info?.version === "string" ? info.version : "", code: numberOr0(info?.build) };
    }
  } catch {
    // fall through
  }
  return { name: "", code: 0 };
}

export interface Updater {
  download(offer: UpdateOffer): Promise<{ id: string }>;
  next(id: string): Promise<void>;
  set(id: string): Promise<void>;
  reload(): Promise<void>;
  reset(): Promise<void>;
  ready(): Promise<void>;
  queued(): Promise<{ id: string } | null>;
}

/** The whole body, given up when no bytes arrive for DOWNLOAD_STALL_MS. */
async function downloadBytes(url: string): Promise<Uint8Array> {
  const controller = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  let giveUp: (error: Error) => void = () => {};
  const stalled = new Promise<never>((_, reject) => (giveUp = reject));
  const arm = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      const error = new Error("download stalled");
      controller.abort(error);
      giveUp(error);
    }, DOWNLOAD_STALL_MS);
  };
  const read = async () => {
    const response = await fetch(url, { signal: controller.signal });
    if (!response.ok) throw new Error(`download ${response.status}`);
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks: Uint8Array[] = [];
    let total = 0;
    for (;;) {
      arm();
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      total += value.length;
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  };
  arm();
  try {
    // The race also ends a transfer whose fetch does not honour the abort.
    return await Promise.race([read(), stalled]);
  } finally {
    clearTimeout(timer);
  }
}

export const desktopUpdater: Updater = {
  async download(offer) {
    const bytes = await downloadBytes(bundleUrl(offer.path));
    const installed = await invokeDesktop<{ id?: unknown }>("ota_install", {
      version: offer.version,
      sha256: offer.sha256,
      // Read by the browser off the page's script thread: a large bundle must not stall the page.
      data: await blobToBase64(new Blob([bytes as BlobPart])),
    });
    if (typeof installed?.id !== "string") throw new Error("install gave no id");
    return { id: installed.id };
  },
  next: async (id) => void (await invokeDesktop("ota_next", { id })),
  set: async (id) => void (await invokeDesktop("ota_apply", { id })),
  reload: async () => void (await invokeDesktop("ota_apply", {})),
  reset: async () => void (await invokeDesktop("ota_reset")),
  ready: async () => void (await invokeDesktop("ota_ready")),
  async queued() {
    const s = await invokeDesktop<{ next?: unknown }>("ota_state");
    return typeof s?.next === "string" ? { id: s.next } : null;
  },
};

const UPDATER_PLUGIN = "CapacitorUpdater";

function mobile<T = unknown>(operation: string, options?: unknown): Promise<T> {
  return callMobilePlugin<T>(UPDATER_PLUGIN, operation, options);
}

export const mobileUpdater: Updater = {
  async download(offer) {
    const bundle = await mobile<{ id?: unknown }>("download", { url: bundleUrl(offer.path), version: offer.version, checksum: offer.sha256 });
    if (typeof bundle?.id !== "string") throw new Error("download gave no id");
    return { id: bundle.id };
  },
  next: async (id) => void (await mobile("next", { id })),
  set: async (id) => void (await mobile("set", { id })),
  reload: async () => void (await mobile("reload")),
  reset: async () => void (await mobile("reset")),
  ready: async () => void (await mobile("notifyAppReady")),
  async queued() {
    const bundle = await mobile<{ id?: unknown } | null>("getNextBundle");
    return typeof bundle?.id === "string" ? { id: bundle.id } : null;
  },
};

export async function updaterFor(): Promise<Updater> {
  return isDesktopShell() ? desktopUpdater : mobileUpdater;
}

// ---- checking ------------------------------------------------------------------------------

function failureText(error: unknown): string {
  return `failed: ${error instanceof Error ? error.message : "error"}`;
}

let running: Promise<string> | null = null;

async function runCheck(): Promise<string> {
  let result: string;
  try {
    const build = await appBuild();
    const answer = await fetchUpdate(build.code);
    const now = getUpdateState();
    const decision = decideUpdate(answer, bundleInfo.code, now.pending?.version ?? null, now.failed);
    if (decision.action === "download") {
      const updater = await updaterFor();
      const { id } = await updater.download(decision.offer);
      await updater.next(id);
      setUpdateState({ pending: { version: decision.offer.version, id }, resetOnStart: false });
      offerReload();
      result = `downloaded ${decision.offer.version}`;
    } else if (decision.action === "reset") {
      setUpdateState({ resetOnStart: true });
      result = "withdrawn";
    } else {
      result = decision.reason;
    }
    setUpdateState({ appNeeded: answer.appNeeded });
  } catch (error) {
    result = failureText(error);
  }
  result = result.slice(0, RESULT_MAX);
  setUpdateState({ lastCheckAt: Date.now(), lastResult: result });
  return result;
}

/** One check; unforced checks keep 30 minutes from the last one, and concurrent callers share a running check. */
export function checkForUpdate(force = false): Promise<string> {
  if (!isNativeShell()) return Promise.resolve("not the store app");
  const s = loadUpdateState();
  if (!force && s.lastCheckAt !== null && Date.now() - s.lastCheckAt < CHECK_EVERY_MS) return Promise.resolve("checked recently");
  if (typeof navigator !== "undefined" && navigator.onLine === false) {
    setUpdateState({ lastResult: "offline" });
    return Promise.resolve("offline");
  }
  running ??= runCheck().finally(() => {
    running = null;
  });
  return running;
}

function offerReload(): void {
  if (typeof document === "undefined" || document.visibilityState !== "visible") return;
  const language = getStoredLanguage() ?? "en";
  toast(translate(language, "appUpdated"), {
    id: TOAST_ID,
    duration: Infinity,
    action: {
      label: translate(language, "appReload"),
      onClick: () => {
        reloadToUpdate().catch((error) => console.error("update reload", error));
      },
    },
  });
}

/** Switches to the pending bundle now; without one (or when the shell refuses it) just reloads. */
export async function reloadToUpdate(): Promise<void> {
  const { pending } = loadUpdateState();
  const updater = await updaterFor();
  if (pending) {
    try {
      await updater.set(pending.id);
      return;
    } catch {
      setUpdateState({ pending: null, failed: pending.version });
    }
  }
  await updater.reload();
}

// ---- start-up ------------------------------------------------------------------------------

let started = false;
let removeChecks: (() => void) | null = null;

function installChecks(): void {
  const timed = () => void checkForUpdate(false);
  const desktopShell = isDesktopShell();
  if (desktopShell) {
    window.addEventListener("focus", timed);
  } else {
    try {
      const app = mobileRuntime()?.Plugins?.App as { addListener?: (event: string, listener: () => void) => unknown } | undefined;
      void app?.addListener?.("resume", timed);
    } catch {
      // no app events: the other triggers still run
    }
  }
  window.addEventListener("online", timed);
  const every = setInterval(timed, CHECK_EVERY_MS);
  const forced = setTimeout(() => void checkForUpdate(true), FORCED_CHECK_AFTER_MS);
  removeChecks = () => {
    if (desktopShell) window.removeEventListener("focus", timed);
    window.removeEventListener("online", timed);
    clearInterval(every);
    clearTimeout(forced);
  };
}

/** Once per page in a native shell: report ready, settle the bookkeeping of the last update, then start the checks. */
export async function startUpdates(): Promise<void> {
  if (started || !isNativeShell()) return;
  started = true;
  try {
    loadUpdateState();
    const updater = await updaterFor();
    await updater.ready();
    const build = await appBuild();
    if (build.code !== getUpdateState().appCode) {
      // A new shell forgets the bundle bookkeeping of the old one.
      setUpdateState({ appCode: build.code, pending: null, failed: null, resetOnStart: false });
    }
    const s = getUpdateState();
    if (s.resetOnStart) {
      setUpdateState({ resetOnStart: false, pending: null });
      await updater.reset();
      return;
    }
    if (s.pending && s.pending.version === bundleInfo.version) {
      setUpdateState({ pending: null, failed: null });
    } else if (s.pending) {
      let queued: { id: string } | null = null;
      try {
        queued = await updater.queued();
      } catch {
        queued = null;
      }
      // Not queued any more: it was used at this start and failed, or was dropped.
      if (!queued || queued.id !== s.pending.id) setUpdateState({ pending: null, failed: s.pending.version });
    }
  } catch {
    return;
  }
  installChecks();
}

export function resetUpdatesForTests(): void {
  removeChecks?.();
  removeChecks = null;
  state = null;
  running = null;
  started = false;
  listeners.clear();
}
