// Phone numbers as the shop's country writes them and as they are stored (calling code and
// national number, digits only).
import { countryList, countryOf, type Country } from "./countries";
import { currentCountry } from "./current-country";

/** A country given as a code or a record; none means the device's current country. */
export type CountryArg = string | Country | null | undefined;

function resolve(country: CountryArg): Country {
  if (!country) return currentCountry();
  return typeof country === "string" ? countryOf(country) : country;
}

// E.164 allows at most 15 digits; anything longer is not a phone number, whatever its prefix.
const MAX_DIGITS = 15;

/**
 * The number in stored form: the calling code and the national number, digits only.
 * Numbers of other countries are taken only with "+" or "00" in front.
 */
export function normalizePhone(text: string | null | undefined, country?: CountryArg): string | undefined {
  const trimmed = (text ?? "").trim();
  const digits = trimmed.replace(/\D/g, "");
  if (!digits) return undefined;
  const c = resolve(country);
  let result: string | undefined;
  if (trimmed.startsWith("+")) {
    result = digits.length >= 8 ? digits : undefined;
  } else if (digits.startsWith("00")) {
    result = digits.length >= 10 ? digits.slice(2) : undefined;
  } else if (digits.startsWith(c.dial) && digits.length === c.dial.length + c.nsn) {
    result = digits;
  } else if (c.trunk) {
    if (digits.startsWith("0")) result = digits.length === c.nsn + 1 ? c.dial + digits.slice(1) : undefined;
    else result = digits.length === c.nsn ? c.dial + digits : undefined;
  } else {
    result = digits.length === c.nsn ? c.dial + digits : undefined;
  }
  return result && result.length <= MAX_DIGITS ? result : undefined;
}

/** The stored digits as the user writes them: national form at home, else "+" and the digits. */
export function localPhone(digits: string | null | undefined, country?: CountryArg): string {
  if (!digits) return "";
  const c = resolve(country);
  if (digits.startsWith(c.dial) && digits.length === c.dial.length + c.nsn) {
    return (c.trunk ? "0" : "") + digits.slice(c.dial.length);
  }
  return `+${digits}`;
}

export function telLink(text: string | null | undefined, country?: CountryArg): string | undefined {
  const digits = normalizePhone(text, country);
  return digits ? `tel:+${digits}` : undefined;
}

const EXAMPLE_DIGITS = "7123456789";

/** A national subscriber number as it is written: three digits, three more, then the rest. */
function grouped(subscriber: string): string {
  return [subscriber.slice(0, 3), subscriber.slice(3, 6), subscriber.slice(6)].filter(Boolean).join(" ");
}

/** The placeholder of phone fields, e.g. "0712 345 678" in Kenya. */
export function examplePhone(country?: CountryArg): string {
  const c = resolve(country);
  const digits = EXAMPLE_DIGITS.padEnd(c.nsn, "0").slice(0, c.nsn);
  return (c.trunk ? "0" : "") + grouped(digits);
}

/**
 * A phone number as people of the country write it, for reading rather than editing: a home
 * number in its national groups ("0722 111 222" in Kenya), another country's with its calling
 * code apart ("+234 803 123 4567"). A text that reads as no number (two numbers, a word) is
 * shown as it was typed.
 */
export function formatPhone(text: string | null | undefined, country?: CountryArg): string {
  const typed = (text ?? "").trim();
  const c = resolve(country);
  const digits = normalizePhone(typed, c);
  if (!digits) return typed;
  if (digits.startsWith(c.dial) && digits.length === c.dial.length + c.nsn) return (c.trunk ? "0" : "") + grouped(digits.slice(c.dial.length));
  const home = countryList.find((k) => digits.startsWith(k.dial) && digits.length === k.dial.length + k.nsn);
  return home ? `+${home.dial} ${grouped(digits.slice(home.dial.length))}` : `+${digits}`;
}
