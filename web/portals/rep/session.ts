// The rep portal's own sign-in: a third client of the backend whose session lives under its own
// storage key, apart from the shop app's and the console's.
import type { SupabaseClient } from "@supabase/supabase-js";
import { useSyncExternalStore } from "react";
import { isAlreadyRegistered } from "../../data/account/checks";
import { createAccountClient, REP_AUTH_STORAGE_KEY } from "../../data/remote/client";

export interface RepUser {
  id: string;
  email: string;
}

let client: Promise<SupabaseClient> | null = null;
/** undefined until first read, null when signed out. */
let state: RepUser | null | undefined;
let recovery = false;
const listeners = new Set<() => void>();

function announce(): void {
  for (const l of [...listeners]) l();
}

function recoveryInAddress(): boolean {
  try {
    const { hash, search } = window.location;
    return new URLSearchParams(hash.replace(/^#/, "")).get("type") === "recovery" || new URLSearchParams(search).get("type") === "recovery";
  } catch {
    return false;
  }
}

const userOf = (u: { id: string; email?: string } | null | undefined): RepUser | null => (u ? { id: u.id, email: u.email ?? "" } : null);

/** The portal's client, made once per page; it reads sessions from confirmation and recovery links. */
export function repSession(): Promise<SupabaseClient> {
  if (!client) {
    if (recoveryInAddress()) recovery = true;
    const made = createAccountClient(REP_AUTH_STORAGE_KEY).then(async (c) => {
      c.auth.onAuthStateChange((event, session) => {
        const next = userOf(session?.user);
        if (event === "PASSWORD_RECOVERY") recovery = true;
        if (!next) recovery = false;
        if (next?.id !== state?.id || next?.email !== state?.email || state === undefined) state = next;
        announce();
      });
      const { data } = await c.auth.getSession();
      state = userOf(data.session?.user);
      announce();
      return c;
    });
    made.catch(() => {
      if (client === made) client = null;
      state = null;
      announce();
    });
    client = made;
  }
  return client;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  void repSession().catch(() => undefined);
  return () => listeners.delete(listener);
}

export function useRepUser(): RepUser | null | undefined {
  return useSyncExternalStore(subscribe, () => state, () => undefined);
}

export function useRepRecovery(): boolean {
  return useSyncExternalStore(subscribe, () => recovery, () => false);
}

const EMAIL = /^\S+@\S+\.\S+$/;
export const isRepEmail = (email: string) => EMAIL.test(email.trim());

const backHere = () => `${window.location.origin}/rep`;

export async function repSignIn(email: string, password: string): Promise<void> {
  const { error } = await (await repSession()).auth.signInWithPassword({ email: email.trim(), password });
  if (error) throw new Error(error.message);
}

/** "signed-in" when the backend gave a session straight away, else the confirmation mail is out. */
export async function repSignUp(email: string, password: string): Promise<"signed-in" | "confirm-email"> {
  const { data, error } = await (await repSession()).auth.signUp({ email: email.trim(), password, options: { emailRedirectTo: backHere() } });
  // An e-mail with an account already comes back without a session, as from a hosted project:
  // the card turns to signing in.
  if (isAlreadyRegistered(error)) return "confirm-email";
  if (error) throw new Error(error.message);
  return data.session ? "signed-in" : "confirm-email";
}

export async function repResetPassword(email: string): Promise<void> {
  const { error } = await (await repSession()).auth.resetPasswordForEmail(email.trim(), { redirectTo: backHere() });
  if (error) throw new Error(error.message);
}

export async function repSetPassword(password: string): Promise<void> {
  const { error } = await (await repSession()).auth.updateUser({ password });
  if (error) throw new Error(error.message);
  recovery = false;
  announce();
}

export async function repSignOut(): Promise<void> {
  await (await repSession()).auth.signOut({ scope: "local" });
  state = null;
  recovery = false;
  announce();
}
