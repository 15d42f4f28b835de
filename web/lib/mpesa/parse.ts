// Reading an M-Pesa confirmation SMS. The text is outside input: it is only matched against
// patterns here, never evaluated or shown as markup.

export type MpesaChannel = "pochi" | "till" | "personal";

export interface MpesaMessage {
  /** The 10-character transaction code, upper case. */
  code: string;
  amount: number;
  /** The other party's name; may be empty. */
  name: string;
  /** The other party's number as printed, digits possibly masked with asterisks; may be empty. */
  phone: string;
  incoming: boolean;
  channel: MpesaChannel;
  /** When the message says the payment was made, epoch ms; null when it says nothing readable. */
  at: number | null;
}

const PHONE = String.raw`\+?[0-9*]{9,13}`;
const CODE = /(?<![A-Za-z0-9_])([A-Za-z0-9]{10}) (?:confirmed|imethibitishwa)\b/i;
const AMOUNT = /Ksh\.? ?([0-9,]+(?:\.[0-9]{1,2})?)/i;

// Tried in this order; the first that matches gives the name and the phone.
const PARTIES: { re: RegExp; name: number; phone: number }[] = [
  { re: new RegExp(String.raw`received from +(${PHONE}) +([^.]*)\.`, "i"), phone: 1, name: 2 },
  { re: new RegExp(String.raw`\bfrom +(.+?) *- *(${PHONE})\b`, "i"), name: 1, phone: 2 },
  { re: new RegExp(String.raw`\bfrom +(.+?) +(${PHONE})\b`, "i"), name: 1, phone: 2 },
  { re: new RegExp(String.raw`kutoka kwa +(.+?) +(${PHONE})\b`, "i"), name: 1, phone: 2 },
  { re: /\bfrom +(\p{L}[\p{L}'. -]*?) +on\b/iu, name: 1, phone: 0 },
];

const INCOMING = /\b(?:received|umepokea)\b/i;
const OUTGOING = /\b(?:sent to|paid to|withdraw|umetuma|umelipa|umetoa)\b/i;
const TILL = new RegExp(String.raw`received from +${PHONE} |account balance`, "i");
const WHEN = /\b(?:on|tarehe) +([0-9]{1,2})\/([0-9]{1,2})\/([0-9]{2,4}) +(?:at|saa) +([0-9]{1,2}):([0-9]{2})(?: *(AM|PM))?/i;

/** East Africa Time, in which the messages give their times, is UTC+3 all year. */
const EAT_OFFSET_HOURS = 3;

function readAmount(text: string): number | null {
  const m = AMOUNT.exec(text);
  if (!m) return null;
  const n = Number(m[1].replace(/,/g, ""));
  return Number.isFinite(n) && n > 0 ? n : null;
}

function readParties(text: string): { name: string; phone: string } {
  for (const p of PARTIES) {
    const m = p.re.exec(text);
    if (!m) continue;
    const name = m[p.name].trim().replace(/ *-$/, "").trim();
    return { name, phone: p.phone ? m[p.phone].trim() : "" };
  }
  return { name: "", phone: "" };
}

function readTime(text: string): number | null {
  const m = WHEN.exec(text);
  if (!m) return null;
  const [day, month, rawYear, rawHour, minute] = m.slice(1, 6).map(Number);
  const year = rawYear < 100 ? 2000 + rawYear : rawYear;
  let hour = rawHour;
  const half = m[6]?.toUpperCase();
  if (half === "PM" && hour < 12) hour += 12;
  if (half === "AM" && hour === 12) hour = 0;
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59) return null;
  const local = new Date(Date.UTC(year, month - 1, day, hour, minute));
  // Date.UTC reads years 0-99 as 1900s; set the year itself so that what was read is kept.
  local.setUTCFullYear(year, month - 1, day);
  if (local.getUTCFullYear() !== year || local.getUTCMonth() !== month - 1 || local.getUTCDate() !== day) return null;
  const at = local.getTime() - EAT_OFFSET_HOURS * 3_600_000;
  return Number.isFinite(at) ? at : null;
}

/** The payment an M-Pesa confirmation message describes; null without a code or an amount. */
export function parseMpesaSms(message: string): MpesaMessage | null {
  const text = String(message ?? "").replace(/\s+/g, " ").trim();
  const code = CODE.exec(text)?.[1].toUpperCase();
  const amount = readAmount(text);
  if (!code || amount === null) return null;
  const { name, phone } = readParties(text);
  const incoming = INCOMING.test(text) && !OUTGOING.test(text);
  const channel: MpesaChannel = /pochi/i.test(text) ? "pochi" : TILL.test(text) ? "till" : "personal";
  return { code, amount, name, phone, incoming, channel, at: readTime(text) };
}
