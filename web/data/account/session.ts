// The device's session with the backend's sign-in service: who is signed in (an anonymous
// user, an account, or nobody), the had-account mark, and recovery mode. Everything here is
// held in memory for the page and announced to subscribers on every change.
import type { Session, SupabaseClient } from "@supabase/supabase-js";
import { useSyncExternalStore } from "react";
import { setAccountUserId } from "../account-hook";
import { getSupabase, mayHaveSession } from "../remote/client";
import { readLocal, writeLocal } from "../storage";
import { viewSession } from "../view-session";

export interface SessionUser {
  user_id: string;
  /** Empty text when the user has none. */
  email: string;
  anonymous: boolean;
}

export interface Account {
  user_id: string;
  email: string;
}

export const HAD_ACCOUNT_KEY = "tellimoro.had-account";

let user: SessionUser | null = null;
let account: Account | null = null;
let recovery = false;
let subscribed = false;
let restored: Promise<void> | null = null;
let known = false;
const listeners = new Set<() => void>();

function announce(): void {
  for (const l of [...listeners]) l();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function sameUser(a: SessionUser | null, b: SessionUser | null): boolean {
  return a === b || (!!a && !!b && a.user_id === b.user_id && a.email === b.email && a.anonymous === b.anonymous);
}

/** The had-account mark: false while viewing a copy, and when storage cannot be read. */
export function hadAccount(): boolean {
  if (viewSession()) return false;
  return readLocal(HAD_ACCOUNT_KEY) === "1";
}

function setUser(next: SessionUser | null): void {
  if (next && !next.anonymous && !viewSession() && readLocal(HAD_ACCOUNT_KEY) !== "1") writeLocal(HAD_ACCOUNT_KEY, "1");
  if (sameUser(user, next)) return;
  user = next;
  // A new object only when the account itself changed, so that hooks do not re-render for
  // nothing.
  const nextAccount = next && !next.anonymous ? { user_id: next.user_id, email: next.email } : null;
  if (account?.user_id !== nextAccount?.user_id || account?.email !== nextAccount?.email) account = nextAccount;
  setAccountUserId(next?.user_id);
  announce();
}

export function userFromSession(session: Session | null | undefined): SessionUser | null {
  const u = session?.user;
  if (!u?.id) return null;
  return { user_id: u.id, email: u.email ?? "", anonymous: u.is_anonymous === true };
}

/** Sets the session user from the client's own answer (after a sign-in, sign-up, or link). */
export function setUserFromSession(session: Session | null | undefined): void {
  setUser(userFromSession(session));
}

export function currentUser(): SessionUser | null {
  return user;
}

export function currentAccount(): Account | null {
  return account;
}

function setRecovery(on: boolean): void {
  if (recovery === on) return;
  recovery = on;
  announce();
}

export function recoveryMode(): boolean {
  return recovery;
}

export function endRecovery(): void {
  setRecovery(false);
}

function fragmentParams(): URLSearchParams {
  try {
    const hash = (globalThis as { location?: Location }).location?.hash ?? "";
    return new URLSearchParams(hash.replace(/^#/, ""));
  } catch {
    return new URLSearchParams();
  }
}

/**
 * Reads the client's current session. The first time, it also follows the client's changes
 * for the life of the page (token refreshes, sign-outs in other tabs, e-mail links).
 */
export async function readSession(client?: SupabaseClient): Promise<SessionUser | null> {
  const c = client ?? (await getSupabase());
  if (!subscribed) {
    subscribed = true;
    c.auth.onAuthStateChange((event, session) => {
      // Only plain assignments here: the client waits for this callback to return.
      setUserFromSession(session);
      if (event === "PASSWORD_RECOVERY") setRecovery(true);
    });
  }
  const { data } = await c.auth.getSession();
  setUserFromSession(data.session);
  return user;
}

async function restore(): Promise<void> {
  const viewed = viewSession();
  if (viewed) {
    user = { user_id: viewed.user_id, email: viewed.email, anonymous: viewed.email === "" };
    account = user.anonymous ? null : { user_id: user.user_id, email: user.email };
    setAccountUserId(user.user_id);
    announce();
    return;
  }
  // Read before the client starts: it takes the session out of the address and clears it.
  if (fragmentParams().get("type") === "recovery") setRecovery(true);
  if (!mayHaveSession()) {
    setUser(null);
    return;
  }
  await readSession();
}

/** Restores the session, once per page. */
export function initAuth(): Promise<void> {
  if (!restored) {
    restored = restore().finally(() => {
      known = true;
      announce();
    });
  }
  return restored;
}

function online(): boolean {
  const nav = (globalThis as { navigator?: Navigator }).navigator;
  return typeof nav?.onLine === "boolean" ? nav.onLine : true;
}

/**
 * Makes sure the device has a session user: a new device gets an anonymous one, so that its
 * shop is backed up before anyone chooses a password. A device that has seen an account never
 * falls back to an anonymous user. Never fails: false when there is no session afterwards.
 */
export async function ensureSession(): Promise<boolean> {
  try {
    if (user) return true;
    if (viewSession()) return false;
    if (hadAccount() || !online()) return false;
    const client = await getSupabase();
    if (await readSession(client)) return true;
    if (hadAccount()) return false;
    const { data, error } = await client.auth.signInAnonymously();
    if (error || !data.user) return false;
    setUser(userFromSession(data.session) ?? { user_id: data.user.id, email: data.user.email ?? "", anonymous: true });
    return true;
  } catch {
    return false;
  }
}

/** Signs out on this device only; the records stay on the device. */
export async function signOutHere(): Promise<void> {
  const client = await getSupabase();
  const { error } = await client.auth.signOut({ scope: "local" });
  if (error) throw new Error(error.message);
  setUser(null);
}

export function useAccount(): Account | null {
  return useSyncExternalStore(subscribe, currentAccount, currentAccount);
}

export function useSessionUser(): SessionUser | null {
  return useSyncExternalStore(subscribe, currentUser, currentUser);
}

function signInAgainNeeded(): boolean {
  return known && account === null && hadAccount();
}

/**
 * Hook: no account is signed in although this device has seen one. False until the session
 * has been restored, so that a signed-in device does not flash the warning at every start.
 */
export function needsSignInAgain(): boolean {
  return useSyncExternalStore(subscribe, signInAgainNeeded, signInAgainNeeded);
}

export function useRecoveryMode(): boolean {
  return useSyncExternalStore(subscribe, recoveryMode, recoveryMode);
}

/** Forgets everything this module holds, as after a page load; for tests. */
export function resetAccountForTests(): void {
  user = null;
  account = null;
  recovery = false;
  subscribed = false;
  restored = null;
  known = false;
  setAccountUserId(null);
  announce();
}
