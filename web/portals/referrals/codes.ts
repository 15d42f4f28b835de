// Referral codes: their clean form, the link that carries one, and a shop's claim of the code
// that brought it.
import { getMeta } from "../../data/db";
import { getSupabase } from "../../data/remote/client";
import { siteOrigin } from "../../native/host";

/** Letters and digits only, upper-cased. */
export function cleanCode(code: string): string {
  return String(code ?? "").replace(/[^A-Za-z0-9]/g, "").toUpperCase();
}

export function isPlausibleCode(code: string): boolean {
  const clean = cleanCode(code);
  return clean.length >= 4 && clean.length <= 12;
}

/** `<site>/join/<code>`; empty when the page knows no site to point at. */
export function inviteLink(code: string, origin: string = safeOrigin()): string {
  const site = origin.replace(/\/+$/, "");
  return site && site !== "null" ? `${site}/join/${encodeURIComponent(code)}` : "";
}

function safeOrigin(): string {
  try {
    return siteOrigin();
  } catch {
    return "";
  }
}

export type ClaimAnswer = "claimed" | "not_found" | "own_code" | "already_claimed" | (string & {});

/**
 * Claims a code for the device's shop: a shop's or partner's code first, then a sales rep's. A
 * failure of the first call is thrown; the rep's call refused counts as not found, but its
 * failing for want of the network or a working backend is thrown, so that the code is kept.
 */
export async function claimCode(code: string): Promise<ClaimAnswer> {
  const client = await getSupabase();
  const args = { p_business: await getMeta("business_id"), p_code: code };
  const first = await client.rpc("claim_referral", args);
  if (first.error) throw new Error(first.error.message);
  if (String(first.data) !== "not_found") return String(first.data);
  const rep = await client.rpc("claim_rep_code", args);
  if (rep.error && (rep.status === 0 || rep.status === 408 || rep.status === 429 || rep.status >= 500)) {
    throw new Error(rep.error.message || `Claim failed: ${rep.status}`);
  }
  return rep.error ? "not_found" : String(rep.data);
}

export interface ReferralInfo {
  code: string;
  invited: number;
  referred_by: string | null;
}

/** The shop's own code, how many shops it brought, and the code it came with. */
export async function referralInfo(businessId: string): Promise<ReferralInfo> {
  const client = await getSupabase();
  const { data, error } = await client.rpc("get_referral_code", { p_business: businessId });
  if (error) throw new Error(error.message);
  const row = (data ?? {}) as Record<string, unknown>;
  return {
    code: String(row.code ?? ""),
    invited: Number(row.invited) || 0,
    referred_by: typeof row.referred_by === "string" && row.referred_by ? row.referred_by : null,
  };
}

/**
 * The sharing message once its link is filled in: without a link, the colon and blanks left
 * before "(code …" become one blank.
 */
export function withoutEmptyLink(text: string, link: string): string {
  return link ? text : text.replace(/\s*:\s*\(/, " (");
}
