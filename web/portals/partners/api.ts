// What a partner asks the backend, and what the portal makes of the answers: the application's
// checks before it is sent, the refusals' texts and the post a partner shares.
import { ownValue } from "../../lib/own";
import { cleanCode, isPlausibleCode } from "../referrals/codes";
import { kenyanPhone } from "../referrals/phone";
import { partnerSession } from "./session";

export type PartnerStatus = "pending" | "active" | "paused" | "rejected";

export interface Partner {
  name: string;
  phone: string;
  code: string;
  channel: string;
  audience: string;
  status: PartnerStatus;
  signups: number;
  shops: { n: number; claimed_at: string }[];
}

export interface Application {
  name: string;
  phone: string;
  code: string;
  channel: string;
  audience: string;
}

async function call<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const { data, error } = await (await partnerSession()).rpc(name, args);
  if (error) throw new Error(error.message);
  return data as T;
}

export const partnerApi = {
  me: () => call<Partner | null>("partner_me"),
  /** "applied", or the code of what was wrong. */
  apply: (a: Application) =>
    call<string>("partner_apply", { p_name: a.name.trim(), p_phone: kenyanPhone(a.phone), p_code: cleanCode(a.code), p_channel: a.channel, p_audience: a.audience }),
  /** "saved", or the code of what was wrong. */
  setPhone: (phone: string) => call<string>("partner_set_phone", { p_phone: kenyanPhone(phone) }),
};

export const partnerMessages: Record<string, string> = {
  bad_name: "Enter your name or brand name.",
  bad_phone: "Enter a Safaricom M-Pesa number, for example 0712 345 678.",
  bad_code: "Your code must be 4 to 12 letters and numbers.",
  code_taken: "That code is taken. Try another one.",
  already_partner: "You are already a partner.",
  partner_rejected: "This partner account was not approved, so its M-Pesa number cannot be changed.",
};

export function partnerMessage(code: string): string {
  return ownValue(partnerMessages, code) ?? "Something went wrong. Try again.";
}

/** The first thing wrong with an application, as its refusal code; null when it may be sent. */
export function applicationProblem(a: Application): keyof typeof partnerMessages | null {
  if (a.name.trim().length < 2) return "bad_name";
  if (!kenyanPhone(a.phone)) return "bad_phone";
  if (!isPlausibleCode(a.code)) return "bad_code";
  return null;
}

export function sharePost(link: string, code: string): string {
  return `I use and recommend Tellimoro for keeping customers, debts and stock on your phone, even without internet. Start free with my link: ${link} (code ${code})`;
}
