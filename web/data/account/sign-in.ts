// Sign-up, sign-in and password recovery through the shop's backend client.
import { getSupabase } from "../remote/client";
import { isAlreadyRegistered } from "./checks";
import { siteOrigin } from "../../native/host";
import { currentUser, ensureSession, readSession, setUserFromSession } from "./session";

export type SignUpResult = "signed-in" | "confirm-email";

/** The e-mail belongs to an account already; the form offers to sign in instead. */
export class EmailTakenError extends Error {
  constructor() {
    super("This email already has an account. Sign in instead.");
    this.name = "EmailTakenError";
  }
}

interface AuthFailure {
  message?: string;
  code?: string;
}

export function signUpFailure(error: AuthFailure): Error {
  if (isAlreadyRegistered(error)) return new EmailTakenError();
  return new Error(error.message || "Sign-up failed");
}

/**
 * Where links in e-mails return: the site's application page. Without a known origin the
 * backend's own default is used.
 */
export function authRedirectUrl(): string | undefined {
  try {
    const origin = siteOrigin();
    return origin && origin !== "null" ? `${origin}/app` : undefined;
  } catch {
    return undefined;
  }
}

const FRAGMENT_SIGNS = /(^|[#&])(access_token|error_description|error_code)=/;
const QUERY_SIGNS = ["code", "token_hash", "error_description"];

/**
 * `base` with the location's query and fragment when they carry a sign-in answer from an
 * e-mail link, else undefined: a link that lands on the site's root still reaches the app.
 */
export function authReturnUrl(base: string, location: { search: string; hash: string }): string | undefined {
  const hash = location.hash ?? "";
  const search = location.search ?? "";
  const query = new URLSearchParams(search.replace(/^\?/, ""));
  if (!FRAGMENT_SIGNS.test(hash) && !QUERY_SIGNS.some((k) => query.has(k))) return undefined;
  return `${base}${search}${hash}`;
}

/**
 * Creates the account. An anonymous user is upgraded in place, keeping its id and therefore
 * the shop it already backs up.
 */
export async function signUpWithEmail(email: string, password: string): Promise<SignUpResult> {
  const client = await getSupabase();
  const address = email.trim();
  const redirect = authRedirectUrl();
  if (currentUser()?.anonymous) {
    const { data, error } = await client.auth.updateUser({ email: address, password }, redirect ? { emailRedirectTo: redirect } : undefined);
    if (error) throw signUpFailure(error);
    await readSession(client);
    const u = data.user;
    return u && u.is_anonymous !== true && !!u.email ? "signed-in" : "confirm-email";
  }
  const { data, error } = await client.auth.signUp({ email: address, password, options: redirect ? { emailRedirectTo: redirect } : undefined });
  if (error) throw signUpFailure(error);
  await readSession(client);
  return data.session ? "signed-in" : "confirm-email";
}

/** Sign-up from the first-run set-up: the device's anonymous user, if it can get one, is upgraded. */
export async function signUp(email: string, password: string): Promise<SignUpResult> {
  await ensureSession();
  return signUpWithEmail(email, password);
}

export async function signInWithEmail(email: string, password: string): Promise<void> {
  const client = await getSupabase();
  const { data, error } = await client.auth.signInWithPassword({ email: email.trim(), password });
  if (error) throw new Error(error.message);
  setUserFromSession(data.session);
}

export async function sendPasswordReset(email: string): Promise<void> {
  const client = await getSupabase();
  const redirect = authRedirectUrl();
  const { error } = await client.auth.resetPasswordForEmail(email.trim(), redirect ? { redirectTo: redirect } : undefined);
  if (error) throw new Error(error.message);
}

/** Sets the signed-in user's password (after a recovery link) and reloads the session. */
export async function setNewPassword(password: string): Promise<void> {
  const client = await getSupabase();
  const { error } = await client.auth.updateUser({ password });
  if (error) throw new Error(error.message);
  const refreshed = await client.auth.refreshSession();
  if (!refreshed.error) setUserFromSession(refreshed.data.session);
  await readSession(client);
}
