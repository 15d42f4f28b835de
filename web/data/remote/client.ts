import type { SupabaseClient } from "@supabase/supabase-js";
import { viewSession } from "../view-session";
import { supabasePublishableKey, supabaseUrl } from "./config";

// Each kind of user has its own client and its own place in browser storage, so that signing
// in to the admin console or a portal never touches the shop's session.
export const AUTH_STORAGE_KEY = "pembrix.auth";
export const VIEW_AUTH_STORAGE_KEY = "tellimoro.view-auth";
export const ADMIN_AUTH_STORAGE_KEY = "pembrix.admin-auth";
export const REP_AUTH_STORAGE_KEY = "tellimoro.rep-auth";
export const PARTNER_AUTH_STORAGE_KEY = "tellimoro.partner-auth";

export const VIEW_ONLY = "view_only";

/**
 * The fetch of the viewing client: every request is answered here, without the network, as
 * forbidden. A viewing copy must never change, or read on behalf of, the user it shows.
 */
export async function refuseWhileViewing(input?: unknown, init?: unknown): Promise<Response> {
  void input;
  void init;
  return new Response(JSON.stringify({ error: VIEW_ONLY, message: VIEW_ONLY, code: VIEW_ONLY }), {
    status: 403,
    headers: { "content-type": "application/json" },
  });
}

type CreateClient = (typeof import("@supabase/supabase-js"))["createClient"];

/**
 * A client for one kind of user: its session persisted under `storageKey`, refreshed, and
 * picked up from the address after an e-mail link. The client library is loaded on first use.
 */
export async function createAccountClient(storageKey: string): Promise<SupabaseClient> {
  const { createClient } = await import("@supabase/supabase-js");
  return createClient(supabaseUrl(), supabasePublishableKey(), {
    auth: { storageKey, persistSession: true, autoRefreshToken: true, detectSessionInUrl: true },
  });
}

async function createViewingClient(createClient: CreateClient): Promise<SupabaseClient> {
  return createClient(supabaseUrl(), supabasePublishableKey(), {
    auth: { storageKey: VIEW_AUTH_STORAGE_KEY, persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    global: { fetch: refuseWhileViewing as typeof fetch },
  });
}

let client: Promise<SupabaseClient> | null = null;

/**
 * The shop application's backend client, made once per page on first use. While a viewing
 * copy is open it is the viewing client, which refuses every request.
 */
export function getSupabase(): Promise<SupabaseClient> {
  if (!client) {
    const made = (async () => {
      if (viewSession()) return createViewingClient((await import("@supabase/supabase-js")).createClient);
      return createAccountClient(AUTH_STORAGE_KEY);
    })();
    // A failed load (the library's chunk could not be fetched) is tried again on the next call.
    made.catch(() => {
      if (client === made) client = null;
    });
    client = made;
  }
  return client;
}

/** Forgets the page's client; for tests, which point pages at their own backends. */
export function resetSupabaseForTests(): void {
  client = null;
}

/**
 * Whether a session may exist, without loading the client library: a stored session, or an
 * address that carries one back from an e-mail link.
 */
export function mayHaveSession(): boolean {
  if (viewSession()) return false;
  try {
    const g = globalThis as { localStorage?: Storage; location?: Location };
    if (g.localStorage?.getItem(AUTH_STORAGE_KEY) != null) return true;
    const loc = g.location;
    if (!loc) return false;
    if ((loc.hash ?? "").includes("access_token=")) return true;
    return new URLSearchParams(loc.search ?? "").has("code");
  } catch {
    return false;
  }
}
