import { viewSession } from "../view-session";
import { supabasePublishableKey, supabaseUrl } from "./config";

/** An anonymous RPC call's answer status, for callers that build their own failure text. */
export class AnonymousCallError extends Error {
  readonly status: number;

  constructor(status: number, message: string) {
    super(message);
    this.name = "AnonymousCallError";
    this.status = status;
  }
}

/**
 * An RPC function called without a session: a plain POST with the publishable key, for calls
 * made before sign-in, on public pages and for usage reports. A status other than 2xx throws
 * an `AnonymousCallError` with `status`; callers turn it into their own text. Extra headers
 * (the usage report's bearer token) are added as given; keep-alive lets a call made as the page
 * goes away still reach the backend.
 */
export async function callAnonymousRpc<T = unknown>(
  name: string,
  args: Record<string, unknown> = {},
  headers: Record<string, string> = {},
  keepAlive = false,
): Promise<T> {
  // A viewing copy never talks to the backend, with or without a session.
  if (viewSession()) throw new AnonymousCallError(403, "view_only");
  const response = await fetch(`${supabaseUrl()}/rest/v1/rpc/${encodeURIComponent(name)}`, {
    method: "POST",
    keepalive: keepAlive,
    headers: { ...headers, apikey: supabasePublishableKey(), "content-type": "application/json" },
    body: JSON.stringify(args),
  });
  if (!response.ok) throw new AnonymousCallError(response.status, `${name} failed: ${response.status}`);
  const text = await response.text();
  return (text === "" ? null : JSON.parse(text)) as T;
}
