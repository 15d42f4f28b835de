// The admin console's own sign-in: a second client of the backend whose session lives under
// its own storage key, so that the console and the shop app never share a session.
import type { SupabaseClient } from "@supabase/supabase-js";
import { useSyncExternalStore } from "react";
import { isAlreadyRegistered } from "../data/account/checks";
import { ADMIN_AUTH_STORAGE_KEY, createAccountClient } from "../data/remote/client";

export interface AdminUser {
  id: string;
  email: string;
}

let client: Promise<SupabaseClient> | null = null;
/** undefined until first read, null when signed out. */
let state: AdminUser | null | undefined;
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

/** The console's client, made once per page; it reads sessions from confirmation and recovery links. */
export function adminSession(): Promise<SupabaseClient> {
  if (!client) {
    // Read before the client takes the session out of the address.
    if (recoveryInAddress()) recovery = true;
    const made = createAccountClient(ADMIN_AUTH_STORAGE_KEY).then(async (c) => {
      c.auth.onAuthStateChange((event, session) => {
        const next = session?.user ? { id: session.user.id, email: session.user.email ?? "" } : null;
        if (event === "PASSWORD_RECOVERY") recovery = true;
        if (!next) recovery = false;
        if (next?.id !== state?.id || next?.email !== state?.email || state === undefined) state = next;
        announce();
      });
      const { data } = await c.auth.getSession();
      state = data.session?.user ? { id: data.session.user.id, email: data.session.user.email ?? "" } : null;
      announce();
      return c;
    });
    made.catch(() => {
      if (client === made) client = null;
    });
    client = made;
  }
  return client;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  void adminSession().catch(() => undefined);
  return () => listeners.delete(listener);
}

export function useAdminUser(): AdminUser | null | undefined {
  return useSyncExternalStore(subscribe, () => state, () => undefined);
}

export function useAdminRecovery(): boolean {
  return useSyncExternalStore(subscribe, () => recovery, () => false);
}

export function setAdminRecovery(on: boolean): void {
  recovery = on;
  announce();
}

const EMAIL = /^\S+@\S+\.\S+$/;
export const isAdminEmail = (email: string) => EMAIL.test(email.trim());

function redirectTo(): string {
  return `${window.location.origin}/admin`;
}

export async function adminSignIn(email: string, password: string): Promise<void> {
  const { error } = await (await adminSession()).auth.signInWithPassword({ email: email.trim(), password });
  if (error) throw new Error(error.message);
}

export async function adminSignUp(email: string, password: string): Promise<"signed-in" | "already-registered" | "confirm-email"> {
  const { data, error } = await (await adminSession()).auth.signUp({ email: email.trim(), password, options: { emailRedirectTo: redirectTo() } });
  if (isAlreadyRegistered(error)) return "already-registered";
  if (error) throw new Error(error.message);
  if (data.session) return "signed-in";
  if (data.user && Array.isArray(data.user.identities) && data.user.identities.length === 0) return "already-registered";
  return "confirm-email";
}

export async function adminResetPassword(email: string): Promise<void> {
  const { error } = await (await adminSession()).auth.resetPasswordForEmail(email.trim(), { redirectTo: redirectTo() });
  if (error) throw new Error(error.message);
}

export async function adminSetPassword(password: string): Promise<void> {
  const { error } = await (await adminSession()).auth.updateUser({ password });
  if (error) throw new Error(error.message);
  setAdminRecovery(false);
}

/** Ends the console's session; the view-as copies on this device go first. */
export async function adminSignOut(beforeSignOut: () => Promise<void>): Promise<void> {
  await beforeSignOut().catch(() => undefined);
  await (await adminSession()).auth.signOut({ scope: "local" });
  state = null;
  recovery = false;
  announce();
}
