import { currentCurrency } from "../region/current";

/**
 * Rounds to cents, halves towards positive infinity, judged on the amount as it is written:
 * the shortest decimal form that reads back as the same double. 4.015 is stored just below
 * 4.015, yet a shop means 4.015 and expects 4.02; -1.005 gives -1.
 */
export function roundMoney(x: number): number {
  const scaled = x * 100;
  const fraction = scaled - Math.floor(scaled);
  // Away from a half cent the binary error cannot change the outcome; Math.round already
  // sends halves towards positive infinity. Infinities and NaN fail this test too, and the
  // test is kept this small so that balance loops can take it inline.
  if (Math.abs(fraction - 0.5) > 1e-6 + Math.abs(scaled) * 1e-12) {
    const cents = Math.round(scaled);
    return cents === 0 ? 0 : cents / 100; // never -0, which would show as "-0"
  }
  return Number.isFinite(x) ? roundFromDecimal(x) : x;
}

function roundFromDecimal(x: number): number {
  const negative = x < 0;
  const text = String(Math.abs(x));
  const match = /^(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/.exec(text);
  if (!match) return Math.round(x * 100) / 100;
  const fraction = match[2] ?? "";
  const digits = BigInt(match[1] + fraction);
  // |x| = digits × 10^exponent; cents = |x| × 100.
  const exponent = Number(match[3] ?? 0) - fraction.length + 2;
  let cents: bigint;
  if (exponent >= 0) {
    cents = digits * 10n ** BigInt(exponent);
  } else {
    const divisor = 10n ** BigInt(-exponent);
    cents = digits / divisor;
    const twiceRest = (digits % divisor) * 2n;
    // A positive half goes up; a negative half goes up too, that is towards zero.
    if (negative ? twiceRest > divisor : twiceRest >= divisor) cents += 1n;
  }
  if (cents === 0n) return 0;
  return Number(`${negative ? "-" : ""}${cents}e-2`);
}

/**
 * Quantities are not money: weighed and measured goods are sold by the gram and the millilitre
 * (0.125 kg), so a quantity keeps six decimals, enough for any unit a shop sells in, and loses
 * only the binary noise of adding them (0.1 + 0.2).
 */
export function roundQuantity(x: number): number {
  const rounded = Math.round(x * 1e6) / 1e6;
  return rounded === 0 ? 0 : rounded; // never -0
}

const PLAIN = /^(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
// One to three digits, a point and three digits: 1.25 to an English eye, 1250 to a French or
// Portuguese one. A factor of a thousand is too much to guess.
const POINT_OR_GROUPS = /^[1-9]\d{0,2}\.\d{3}$/;
const COMMA_GROUPS = /^[1-9]\d{0,2}(?:,\d{3})+(?:\.\d*)?$/;
const POINT_GROUPS = /^[1-9]\d{0,2}(?:\.\d{3})+(?:,\d*)?$/;
const COMMA_DECIMAL = /^(?:\d+,\d*|,\d+)$/;

/** The text as the standard number conversion reads it, or "" when it has no one reading. */
function normalizeAmount(body: string): string {
  if (POINT_OR_GROUPS.test(body)) return "";
  if (PLAIN.test(body)) return body;
  // Commas group thousands (1,250 and 1,250.50), as the shop's own figures are shown.
  if (COMMA_GROUPS.test(body)) return body.replace(/,/g, "");
  // Points group thousands before a decimal comma (1.250,50) or in twos and more (1.250.000).
  if (POINT_GROUPS.test(body)) return body.replace(/\./g, "").replace(",", ".");
  // A lone comma that does not group thousands is a decimal comma (12,50 and 0,125).
  if (COMMA_DECIMAL.test(body)) return body.replace(",", ".");
  return "";
}

/**
 * Reads an amount typed by a user: 0 for an empty field, NaN for anything unreadable or
 * negative. Both ways of writing numbers that the shop's languages use are read — 1,250.50
 * and 1.250,50, 12,50 as twelve and a half — and a text that could mean two different
 * amounts (1.250) is refused rather than guessed.
 */
export function parseAmount(text: string): number {
  const compact = String(text ?? "").replace(/\s+/g, "");
  if (compact === "") return 0;
  const sign = compact[0] === "-" || compact[0] === "+" ? compact[0] : "";
  const normal = normalizeAmount(compact.slice(sign.length));
  if (!normal) return NaN;
  const value = Number(sign + normal);
  if (!Number.isFinite(value) || value < 0) return NaN;
  return value === 0 ? 0 : value;
}

// A mark before exactly three digits, as in 2.500 or 2,500. In an amount it is refused or read
// as a thousands group; in a quantity it is the language's decimal mark, since weighed goods
// are typed to the gram.
const MARK_AND_THREE = /^([1-9]\d{0,2})([.,])(\d{3})$/;

/** The languages whose numbers have a decimal comma; the others write a decimal point. */
const COMMA_LANGUAGES: ReadonlySet<string> = new Set(["fr", "pt"]);

export function decimalMark(language: string | null | undefined): "." | "," {
  return language != null && COMMA_LANGUAGES.has(language) ? "," : ".";
}

/**
 * Reads a quantity typed by a user as `parseAmount` reads an amount, except that 2.500 in a
 * language that writes a decimal point, and 2,500 in one that writes a decimal comma, is two
 * and a half: a shop weighs to the gram. The other mark before three digits keeps the
 * amount's reading (2,500 in English is 2500; 2.500 in French is refused as two readings).
 */
export function parseQuantity(text: string, language: string | null | undefined): number {
  const compact = String(text ?? "").replace(/\s+/g, "");
  const sign = compact[0] === "-" || compact[0] === "+" ? compact[0] : "";
  const m = MARK_AND_THREE.exec(compact.slice(sign.length));
  if (!m || m[2] !== decimalMark(language)) return parseAmount(text);
  if (sign === "-") return NaN;
  return Number(`${m[1]}.${m[3]}`);
}

// Money is grouped the Kenyan way whatever the interface language, so figures look the same on
// every phone of a shop.
const wholeFormat = new Intl.NumberFormat("en-KE", { maximumFractionDigits: 0 });
const centsFormat = new Intl.NumberFormat("en-KE", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

export function formatAmount(x: number): string {
  const rounded = roundMoney(x);
  return Number.isInteger(rounded) ? wholeFormat.format(rounded) : centsFormat.format(rounded);
}

/** Without a currency code, the currency of the device's current country. */
export function formatMoney(x: number, currency?: string | null): string {
  return `${currency || currentCurrency()} ${formatAmount(x)}`;
}
