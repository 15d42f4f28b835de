import { roundMoney } from "../../data/basics/amounts";
import { BOUNDS, isShowableNumber, NO_VALUE } from "../../data/basics/bounds";
import { currentCurrency } from "../region/current";

// The roundings are the floor's own (web/data/basics/amounts.ts): the live data and the shop
// list work figures out with them too.
export { roundMoney, roundQuantity } from "../../data/basics/amounts";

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
  // Beyond what a record may hold, a typed figure is no amount a shop means.
  if (!Number.isFinite(value) || value < 0 || value > BOUNDS.number) return NaN;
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

// French, Kiswahili and Portuguese shops write thousands apart with a blank (12 500, the blank
// often a no-break or a narrow no-break space); English ones with a comma.
const BLANK_GROUP_LANGUAGES: ReadonlySet<string> = new Set(["fr", "sw", "pt"]);

/** Whether the language's shops write a blank between the thousands of an amount. */
export function blankGroupsThousands(language: string | null | undefined): boolean {
  return language != null && BLANK_GROUP_LANGUAGES.has(language);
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

/**
 * An amount or quantity with digit grouping; a value no record holds (not a number, not
 * finite, past every bound: a row an older backend let in, or a sum of one) as a dash, so that
 * a screen shows the bad figure rather than failing or showing "Infinity".
 */
export function formatAmount(x: number): string {
  if (!isShowableNumber(x)) return NO_VALUE;
  const rounded = roundMoney(x);
  return Number.isInteger(rounded) ? wholeFormat.format(rounded) : centsFormat.format(rounded);
}

/** Without a currency code, the currency of the device's current country; a bad amount as a dash alone. */
export function formatMoney(x: number, currency?: string | null): string {
  if (!isShowableNumber(x)) return NO_VALUE;
  return `${currency || currentCurrency()} ${formatAmount(x)}`;
}
