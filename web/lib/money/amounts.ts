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

const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
const DECIMAL_COMMA = /,(\d{1,2})$/;

/**
 * Reads an amount typed by a user: 0 for an empty field, NaN for anything unreadable or
 * negative. Commas are thousands separators ("1,500"), except a comma before one or two final
 * digits in a text without a point, which French and Portuguese users type as the decimal
 * separator ("12,50").
 */
export function parseAmount(text: string): number {
  let compact = String(text ?? "").replace(/\s+/g, "");
  if (!compact.includes(".")) compact = compact.replace(DECIMAL_COMMA, ".$1");
  compact = compact.replace(/,/g, "");
  if (compact === "") return 0;
  if (!DECIMAL.test(compact)) return NaN;
  const value = Number(compact);
  if (!Number.isFinite(value) || value < 0) return NaN;
  return value === 0 ? 0 : value;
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
