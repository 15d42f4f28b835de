// The device's PIN lock: the stored record (salt and slow hash, never the PIN), the page's lock
// state with its relock after a long absence, the wait after repeated wrong PINs, and unlocking
// by fingerprint where the mobile shell offers it.
import { useSyncExternalStore } from "react";
import { hasAbility } from "../native/abilities";
import { callMobilePlugin } from "../native/mobile";
import { getSupabase } from "./remote/client";
import { currentUser } from "./account/session";
import { currentDb, getMeta, setDeviceMeta } from "./db";
import { viewSession } from "./view-session";

export interface PinRecord {
  salt: string;
  hash: string;
}

export const PIN_DIGITS = 4;
export const PIN_ITERATIONS = 100_000;
export const PIN_SALT_BYTES = 16;
export const RELOCK_AFTER_MS = 300_000;
export const WRONG_PIN_VIBRATION_MS = 120;
/** Wrong PINs allowed before each further try has to wait. */
export const FREE_TRIES = 5;
const FIRST_WAIT_MS = 30_000;
const LONGEST_WAIT_MS = 3_600_000;

const PIN_KEY = "pin";
const BIOMETRIC_KEY = "biometric_unlock";
/** Wrong tries in a row and until when the next must wait; device-wide like the PIN, so a reload or another shop does not clear it. */
const TRIES_KEY = "pin_tries";

interface PinTries {
  fails: number;
  until: number;
}

function toBase64(bytes: Uint8Array): string {
  let s = "";
  for (const b of bytes) s += String.fromCharCode(b);
  return btoa(s);
}

function fromBase64(text: string): Uint8Array {
  const s = atob(text);
  const out = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
  return out;
}

export function isValidPin(text: string): boolean {
  return /^[0-9]{4}$/.test(text);
}

export async function hashPin(pin: string, salt: Uint8Array): Promise<string> {
  const key = await crypto.subtle.importKey("raw", new TextEncoder().encode(pin), "PBKDF2", false, ["deriveBits"]);
  const bits = await crypto.subtle.deriveBits({ name: "PBKDF2", hash: "SHA-256", salt: salt as BufferSource, iterations: PIN_ITERATIONS }, key, 256);
  return toBase64(new Uint8Array(bits));
}

export async function makePinRecord(pin: string): Promise<PinRecord> {
  const salt = crypto.getRandomValues(new Uint8Array(PIN_SALT_BYTES));
  return { salt: toBase64(salt), hash: await hashPin(pin, salt) };
}

export async function checkPin(pin: string, record: PinRecord): Promise<boolean> {
  return (await hashPin(pin, fromBase64(record.salt))) === record.hash;
}

function isPinRecord(v: unknown): v is PinRecord {
  return !!v && typeof (v as PinRecord).salt === "string" && typeof (v as PinRecord).hash === "string";
}

async function storedPin(): Promise<PinRecord | undefined> {
  // A viewing copy is someone else's shop seen by the support staff; it never locks.
  if (viewSession()) return undefined;
  const v = await getMeta(PIN_KEY);
  return isPinRecord(v) ? v : undefined;
}

export async function hasPin(): Promise<boolean> {
  return (await storedPin()) !== undefined;
}

// ---- lock state of this page ----

let locked: boolean | undefined;
const listeners = new Set<() => void>();

function setLocked(value: boolean): void {
  if (locked === value) return;
  locked = value;
  for (const l of [...listeners]) l();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function lockedNow(): boolean | undefined {
  return locked;
}

export function useLocked(): boolean | undefined {
  return useSyncExternalStore(subscribe, lockedNow, lockedNow);
}

let started = false;
let hiddenAt = 0;

/** Locks again when the page comes back after more than the relock time hidden. */
export function onVisibilityChange(hidden: boolean, now = Date.now()): Promise<void> {
  if (hidden) {
    hiddenAt = now;
    return Promise.resolve();
  }
  if (hiddenAt === 0 || now - hiddenAt <= RELOCK_AFTER_MS) return Promise.resolve();
  return hasPin().then((pin) => {
    if (pin) setLocked(true);
  });
}

export function startPinLock(): Promise<void> {
  if (started) return Promise.resolve();
  started = true;
  const doc = (globalThis as { document?: Document }).document;
  doc?.addEventListener("visibilitychange", () => void onVisibilityChange(doc.visibilityState === "hidden"));
  return hasPin().then(
    (pin) => setLocked(pin),
    (error) => {
      // A database that cannot be read holds no PIN that could be checked either.
      console.error("PIN lock", error);
      setLocked(false);
    },
  );
}

// ---- wrong tries ----

function asTries(v: Partial<PinTries> | undefined): PinTries {
  return { fails: Number.isFinite(v?.fails) ? v!.fails! : 0, until: Number.isFinite(v?.until) ? v!.until! : 0 };
}

/** How long the try after `fails` wrong ones in a row has to wait: nothing at first, then doubling. */
export function waitAfter(fails: number): number {
  if (fails < FREE_TRIES) return 0;
  return Math.min(LONGEST_WAIT_MS, FIRST_WAIT_MS * 2 ** (fails - FREE_TRIES));
}

/**
 * The tries with their wait never ending later than one whole wait from `now`. A clock set back
 * (a network time fix, a flat battery) would otherwise make the wait last as long as the clock
 * went back; how much time really passed is unknown, so the wait starts again from now.
 */
function bounded(tries: PinTries, now: number): PinTries {
  const latest = now + waitAfter(tries.fails);
  return tries.until > latest ? { fails: tries.fails, until: latest > now ? latest : 0 } : tries;
}

/** The stored tries as the clock now reads, with a wait brought back within bounds kept so. */
async function readTries(now: number): Promise<PinTries> {
  const db = currentDb();
  const { tries, changed } = await db.transaction("rw", db.meta, async () => {
    const stored = asTries((await db.meta.get(TRIES_KEY))?.value as Partial<PinTries> | undefined);
    const tries = bounded(stored, now);
    if (tries === stored) return { tries, changed: false };
    await db.meta.put({ key: TRIES_KEY, value: tries });
    return { tries, changed: true };
  });
  if (changed) await setDeviceMeta(TRIES_KEY, tries, { othersOnly: true });
  return tries;
}

/** The time before which no PIN is checked; 0 when a try may be made now. */
export async function pinWaitUntil(now = Date.now()): Promise<number> {
  const { until } = await readTries(now);
  return until > now ? until : 0;
}

export type UnlockResult = "ok" | "wrong" | "wait";

// Checks on this page run one after another, so that their counts reach the other shops'
// databases in the order they were made.
let checking: Promise<unknown> = Promise.resolve();

function oneAtATime<T>(job: () => Promise<T>): Promise<T> {
  const run = checking.then(job, job);
  checking = run.catch(() => {});
  return run;
}

/**
 * Checks a PIN against the stored one and counts it when wrong. The slow hash is worked out
 * first; reading the wait and the count, comparing and writing the new count is then one
 * transaction, so wrong PINs tried at once (on this page or in another tab) are each counted.
 * "none" when no PIN is set.
 */
function checkAndCount(pin: string, now: number): Promise<UnlockResult | "none"> {
  return oneAtATime(async () => {
    const db = currentDb();
    for (;;) {
      const record = await storedPin();
      if (!record) return "none";
      if ((await readTries(now)).until > now) return "wait";
      const hash = await hashPin(pin, fromBase64(record.salt));
      const outcome = await db.transaction("rw", db.meta, async (): Promise<{ result: UnlockResult; tries?: PinTries | null } | "changed"> => {
        const stored = (await db.meta.get(PIN_KEY))?.value;
        if (!isPinRecord(stored) || stored.salt !== record.salt || stored.hash !== record.hash) return "changed";
        const tries = bounded(asTries((await db.meta.get(TRIES_KEY))?.value as Partial<PinTries> | undefined), now);
        if (tries.until > now) return { result: "wait" };
        if (hash === stored.hash) {
          if (tries.fails === 0 && tries.until === 0) return { result: "ok" };
          await db.meta.delete(TRIES_KEY);
          return { result: "ok", tries: null };
        }
        const fails = tries.fails + 1;
        const wait = waitAfter(fails);
        const next = { fails, until: wait > 0 ? now + wait : 0 };
        await db.meta.put({ key: TRIES_KEY, value: next });
        return { result: "wrong", tries: next };
      });
      // The PIN was changed or removed while this one was being worked out: check again.
      if (outcome === "changed") continue;
      if (outcome.tries !== undefined) await setDeviceMeta(TRIES_KEY, outcome.tries ?? undefined, { othersOnly: true });
      return outcome.result;
    }
  });
}

/** Like `unlockWithPin`, telling a wrong PIN apart from a try made during the wait (which is not checked). */
export async function tryPin(pin: string, now = Date.now()): Promise<UnlockResult> {
  const result = await checkAndCount(pin, now);
  if (result === "none" || result === "ok") {
    setLocked(false);
    return "ok";
  }
  return result;
}

export async function unlockWithPin(pin: string): Promise<boolean> {
  return (await tryPin(pin)) === "ok";
}

/**
 * Stores a new PIN device-wide; the lock holds from the next start or relock. Where a PIN is
 * set, only for someone who gives it: whoever holds an unlocked phone cannot lock its owner
 * out. The current PIN is checked and counted like a try at the lock.
 */
export async function setPin(pin: string, current = "", now = Date.now()): Promise<UnlockResult> {
  if (!isValidPin(pin)) throw new Error("The PIN must be 4 digits");
  const check = await checkAndCount(current, now);
  if (check === "wrong" || check === "wait") return check;
  await setDeviceMeta(PIN_KEY, await makePinRecord(pin));
  await setDeviceMeta(TRIES_KEY, undefined);
  return "ok";
}

/** Removes the PIN for someone who gives it, checked and counted like a try at the lock. */
export async function removePin(current: string, now = Date.now()): Promise<UnlockResult> {
  const check = await checkAndCount(current, now);
  if (check === "wrong" || check === "wait") return check;
  await clearPin();
  return "ok";
}

/** Takes the PIN off without asking for it: after the owner's password, or a recovery link. */
export async function clearPin(): Promise<void> {
  await setDeviceMeta(PIN_KEY, undefined);
  await setDeviceMeta(BIOMETRIC_KEY, undefined);
  await setDeviceMeta(TRIES_KEY, undefined);
  setLocked(false);
}

/**
 * Whether the signed-in account owns the device's business. Only the owner's account takes
 * the PIN off: a helper signing in with their own account must not open the owner's lock.
 */
export async function isOwnerHere(): Promise<boolean> {
  const u = currentUser();
  if (!u || u.anonymous) return false;
  const businessId = await getMeta("business_id");
  if (typeof businessId !== "string" || !businessId) return false;
  const client = await getSupabase();
  const { data, error } = await client.from("members").select("role").eq("user_id", u.user_id).eq("business_id", businessId).limit(1);
  if (error) throw new Error(error.message);
  return ((data ?? []) as { role?: unknown }[]).some((r) => r.role === "owner");
}

// ---- fingerprint or face ----

export type FingerprintStatus = "ready" | "none_enrolled" | "unavailable";

export async function isBiometricOn(): Promise<boolean> {
  return (await getMeta(BIOMETRIC_KEY)) === true;
}

export function setBiometricUnlock(on: boolean): Promise<void> {
  return setDeviceMeta(BIOMETRIC_KEY, on ? true : undefined);
}

export async function fingerprintStatus(): Promise<FingerprintStatus> {
  try {
    if (!(await hasAbility("biometric"))) return "unavailable";
    const answer = await callMobilePlugin<{ ready?: boolean; reason?: string }>("ZembroNative", "biometricStatus");
    if (answer?.ready === true) return "ready";
    return answer?.reason === "none_enrolled" ? "none_enrolled" : "unavailable";
  } catch {
    return "unavailable";
  }
}

export async function fingerprintConfirm(title: string, cancel: string): Promise<string> {
  try {
    const answer = await callMobilePlugin<{ ok?: boolean; reason?: string }>("ZembroNative", "biometricConfirm", { title, cancel });
    if (answer?.ok === true) return "ok";
    return typeof answer?.reason === "string" && answer.reason ? answer.reason : "error";
  } catch {
    return "error";
  }
}

export async function biometricReady(): Promise<boolean> {
  return (await isBiometricOn()) && (await fingerprintStatus()) === "ready";
}

export async function unlockWithBiometric(title: string, cancel: string): Promise<boolean> {
  if (!(await biometricReady())) return false;
  if ((await fingerprintConfirm(title, cancel)) !== "ok") return false;
  setLocked(false);
  return true;
}

export function resetPinLockForTests(): void {
  locked = undefined;
  started = false;
  hiddenAt = 0;
  listeners.clear();
}
