// The partner portal's own sign-in: a client of the backend whose session lives under its own
// storage key, so that a partner's account never mixes with a shop's or the console's on one
// device.
import type { SupabaseClient } from "@supabase/supabase-js";
import { useSyncExternalStore } from "react";
import { isAlreadyRegistered } from "../../data/account/checks";
import { createAccountClient, PARTNER_AUTH_STORAGE_KEY } from "../../data/remote/client";

export interface PartnerUser {
  id: string;
  email: string;
}

let client: Promise<SupabaseClient> | null = null;
/** undefined until first read, null when signed out. */
let state: PartnerUser | null | undefined;
const listeners = new Set<() => void>();

function announce(): void {
  for (const l of [...listeners]) l();
}

function userOf(session: { user?: { id: string; email?: string } } | null): PartnerUser | null {
  return session?.user ? { id: session.user.id, email: session.user.email ?? "" } : null;
}

/** The portal's client, made once per page; it reads sessions from confirmation and reset links. */
export function partnerSession(): Promise<SupabaseClient> {
  if (!client) {
    const made = createAccountClient(PARTNER_AUTH_STORAGE_KEY).then(async (c) => {
      c.auth.onAuthStateChange((_event, session) => {
        const next = userOf(session);
        if (state === undefined || next?.id !== state?.id || next?.email !== state?.email) state = next;
        announce();
      });
      state = userOf((await c.auth.getSession()).data.session);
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
  void partnerSession().catch(() => undefined);
  return () => listeners.delete(listener);
}

export function usePartnerUser(): PartnerUser | null | undefined {
  return useSyncExternalStore(subscribe, () => state, () => undefined);
}

const EMAIL = /^\S+@\S+\.\S+$/;
export const isEmail = (email: string) => EMAIL.test(email.trim());

function backHere(): string {
  return `${window.location.origin}/partners`;
}

export async function partnerSignIn(email: string, password: string): Promise<void> {
  const { error } = await (await partnerSession()).auth.signInWithPassword({ email: email.trim(), password });
  if (error) throw new Error(error.message);
}

/** True when the account is signed in at once; false when a confirmation e-mail went out. */
export async function partnerSignUp(email: string, password: string): Promise<boolean> {
  const { data, error } = await (await partnerSession()).auth.signUp({ email: email.trim(), password, options: { emailRedirectTo: backHere() } });
  // An e-mail with an account already comes back without a session, as from a hosted project:
  // the card turns to signing in.
  if (isAlreadyRegistered(error)) return false;
  if (error) throw new Error(error.message);
  return !!data.session;
}

export async function partnerResetPassword(email: string): Promise<void> {
  const { error } = await (await partnerSession()).auth.resetPasswordForEmail(email.trim(), { redirectTo: backHere() });
  if (error) throw new Error(error.message);
}

export async function partnerSignOut(): Promise<void> {
  await (await partnerSession()).auth.signOut({ scope: "local" });
  state = null;
  announce();
}
