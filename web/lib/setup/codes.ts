// Set-up codes (a shop's, a sales rep's or a partner's): their cleaning, the code waiting on the
// device until the shop claims it, and the check of a code with the backend before sign-in.
import { supabasePublishableKey, supabaseUrl } from "../../data/remote/config";
import { readStored, writeStored } from "../i18n/storage";

export const PENDING_CODE_KEY = "tellimoro.pending-referral";

/** Letters and digits only, upper-cased. */
export function cleanCode(text: string | null | undefined): string {
  return (text ?? "").replace(/[^A-Za-z0-9]/g, "").toUpperCase();
}

export function isPlausibleCode(text: string | null | undefined): boolean {
  const code = cleanCode(text);
  return code.length >= 4 && code.length <= 12;
}

export function getPendingCode(): string | null {
  const code = cleanCode(readStored(PENDING_CODE_KEY));
  return code || null;
}

export function savePendingCode(text: string): void {
  const code = cleanCode(text);
  writeStored(PENDING_CODE_KEY, code || null);
}

export function clearPendingCode(): void {
  writeStored(PENDING_CODE_KEY, null);
}

export interface CodeAnswer {
  kind: string;
  name: string;
}

type Fetch = (input: string, init: RequestInit) => Promise<Response>;

function answerOf(body: unknown): CodeAnswer | null {
  const row = Array.isArray(body) ? body[0] : body;
  if (!row || typeof row !== "object") return null;
  const { kind, name } = row as Record<string, unknown>;
  if (typeof kind !== "string" || !kind) return null;
  return { kind, name: typeof name === "string" ? name : "" };
}

/** A failure that says nothing about the code: the network, or the backend itself failing. */
export class CodeCheckUnavailable extends Error {}

function unavailable(status: number): boolean {
  return status === 0 || status === 408 || status === 429 || status >= 500;
}

async function askBackend(fn: string, code: string, fetcher: Fetch): Promise<CodeAnswer | null> {
  const key = supabasePublishableKey();
  let res: Response;
  try {
    res = await fetcher(`${supabaseUrl()}/rest/v1/rpc/${fn}`, {
      method: "POST",
      headers: { apikey: key, authorization: `Bearer ${key}`, "content-type": "application/json" },
      body: JSON.stringify({ p_code: code }),
    });
  } catch {
    throw new CodeCheckUnavailable("Code check failed: 0");
  }
  if (!res.ok) {
    const message = `Code check failed: ${res.status}`;
    throw unavailable(res.status) ? new CodeCheckUnavailable(message) : new Error(message);
  }
  const text = await res.text();
  return text ? answerOf(JSON.parse(text)) : null;
}

/**
 * Who a code belongs to: a partner or shop, else a sales rep; null when nobody. Throws when
 * the first check could not be made (offline, or the backend refused), and when the second
 * could not be made for want of the network or a working backend: an unanswered question
 * never makes a good code look invalid. A definite refusal of the second counts as nobody.
 */
export async function checkCode(text: string, fetcher: Fetch = (i, init) => fetch(i, init)): Promise<CodeAnswer | null> {
  const code = cleanCode(text);
  const found = await askBackend("check_referral_code", code, fetcher);
  if (found) return found;
  try {
    return await askBackend("check_rep_code", code, fetcher);
  } catch (e) {
    if (e instanceof CodeCheckUnavailable) throw e;
    return null;
  }
}
