// The gateway's settings. Keys and the JWT secret always come from here, never from code.
import crypto from "node:crypto";
import type { SignInLimits } from "./auth/limits";

export interface GatewaySettings {
  /** Public address of the gateway, as clients and e-mail links use it (no trailing slash). */
  publicUrl: string;
  /** The publishable key: sent by the interface as `apikey`; calls with it run as `anon`. */
  publishableKey: string;
  /** The secret key: calls with it run as `service_role` (server functions, operators). */
  secretKey: string;
  /** HS256 secret for access tokens. */
  jwtSecret: string;
  /** Lifetime of an access token in seconds. */
  jwtExpiry: number;
  /** Whether sign-ups and e-mail changes need the e-mailed link first. */
  confirmEmail: boolean;
  /** Origins allowed by CORS (the desktop view and the web dev server). */
  corsOrigins: string[];
  /** Addresses e-mail links may return to (origins or prefixes); others fall back to siteUrl. */
  redirectAllowList: string[];
  /** Default return address of e-mail links. */
  siteUrl: string;
  outboxDir: string;
  storageDir: string;
  functionsDir: string;
  /** Values passed to server functions besides the backend's own address and keys. */
  functionEnv: Record<string, string>;
  /** Password sign-in tries per e-mail and per network address (default DEFAULT_SIGN_IN_LIMITS). */
  signInLimits?: SignInLimits;
  /** Database connection for the request roles (authenticator) and the sign-in service. */
  db: { host: string; port: number; database: string };
}

export const DEFAULT_CORS_ORIGINS = [
  "zembro://localhost",
  "http://localhost:5173",
  "http://127.0.0.1:5173",
];

const KEY_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

function randomText(n: number): string {
  const bytes = crypto.randomBytes(n);
  let out = "";
  for (let i = 0; i < n; i++) out += KEY_ALPHABET[bytes[i] % KEY_ALPHABET.length];
  return out;
}

/** A new publishable key in the hosted platform's form: its prefix and 31 characters. */
export function newPublishableKey(): string {
  return "sb_publishable_" + randomText(31);
}

export function newSecretKey(): string {
  return "sb_secret_" + randomText(31);
}

export function newJwtSecret(): string {
  return crypto.randomBytes(48).toString("base64url");
}
