// What a record may hold and still be stored, shown and synchronised: the backend's limits
// (app_private.value_bounds() in backend/migrations/0080_value_bounds.sql, which refuses a
// row beyond them as `out_of_bounds`), kept here with the same figures and the same reading of
// a record's fields, so that the device's writers never queue a record the backend would
// refuse for good, and its screens show what lies beyond as a dash.

const DAY = 86_400_000;

export const BOUNDS = {
  /** Any amount, quantity, rate or count, either sign. */
  number: 1e12,
  /** Any number inside a nested value (a line, settings, details). */
  jsonNumber: 1e15,
  /** The earliest time, in epoch ms. */
  timeFrom: 0,
  /** How far past the backend's clock a time of something that happened may lie. */
  eventAhead: 366 * DAY,
  /** How far past it a time planned ahead may lie (a due date, an expiry, a booking). */
  planAhead: 36_525 * DAY,
  /** Characters of a text. */
  text: 10_000,
  /** Bytes of a record as JSON, and for tables whose records hold long lists. */
  row: 1_048_576,
  rowByTable: { stocktakes: 8_388_608 } as Readonly<Record<string, number>>,
  /** The fields that hold lists of lines, whose quantities and money must be numbers. */
  lines: {
    sales: ["items"],
    returns: ["items"],
    layaways: ["items"],
    purchases: ["items"],
    production_runs: ["materials"],
    stocktakes: ["result"],
  } as Readonly<Record<string, readonly string[]>>,
  lineNumbers: ["qty", "price", "line_total", "discount", "factor", "cost", "expected", "counted"] as readonly string[],
  lineTimes: ["warranty_until", "expires_at"] as readonly string[],
} as const;

/** What the writer throws for a record beyond the bounds, in the data layer's plain words. */
export const OUT_OF_BOUNDS = "A number, date or text is beyond what a record can hold";

/** What a screen shows in place of a figure or date beyond these bounds. */
export const NO_VALUE = "—";

/** An amount or quantity a record may hold: a finite number within the bound. */
export function isBoundedNumber(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && Math.abs(x) <= BOUNDS.number;
}

/**
 * A figure a screen shows: a finite number no larger than any a record holds anywhere (sums of
 * amounts among them). Past it, or not a number, it came from no writer of this app.
 */
export function isShowableNumber(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && Math.abs(x) <= BOUNDS.jsonNumber;
}

/** The latest time a date can name. */
const LATEST_DATE = 8.64e15;

/** A time any screen can show as a date: a finite epoch-ms number a date can hold. */
export function isShowableTime(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && Math.abs(x) <= LATEST_DATE;
}

type TimeKind = "stamp" | "event" | "plan";

/** How a field's number is judged, by its name, as the backend judges its column. */
function timeKind(field: string): TimeKind | null {
  if (field === "updated_at") return "stamp";
  if (field === "due_date" || field === "due_at" || field === "expires_at" || field === "starts_at" || field === "warranty_until") return "plan";
  if (field.endsWith("_at") || field === "at" || field === "day") return "event";
  return null;
}

function timeOutOfBounds(kind: TimeKind, t: number, now: number): string | null {
  if (t < BOUNDS.timeFrom) return "a time before 1970";
  if (kind === "stamp") return null;
  return t > now + (kind === "plan" ? BOUNDS.planAhead : BOUNDS.eventAhead) ? "a time too far ahead" : null;
}

/** Why a value nested in a record (a line, settings, details) is beyond the bounds, or null. */
function nestedOutOfBounds(value: unknown): string | null {
  if (typeof value === "number") return Number.isFinite(value) && Math.abs(value) <= BOUNDS.jsonNumber ? null : `a number beyond ${BOUNDS.jsonNumber}`;
  if (typeof value === "string") return value.length > BOUNDS.text ? `a text longer than ${BOUNDS.text} characters` : null;
  if (value && typeof value === "object") {
    for (const v of Array.isArray(value) ? value : Object.values(value)) {
      const why = nestedOutOfBounds(v);
      if (why) return why;
    }
  }
  return null;
}

function linesOutOfBounds(lines: readonly unknown[], now: number): string | null {
  for (const line of lines) {
    if (!line || typeof line !== "object" || Array.isArray(line)) continue;
    for (const [key, v] of Object.entries(line)) {
      const isNumber = BOUNDS.lineNumbers.includes(key);
      const isTime = BOUNDS.lineTimes.includes(key);
      if ((!isNumber && !isTime) || v == null) continue;
      if (typeof v !== "number") return `a line's ${key} that is not a number`;
      const why = isTime ? timeOutOfBounds("plan", v, now) : Math.abs(v) > BOUNDS.number ? `a line's ${key} beyond ${BOUNDS.number}` : null;
      if (why) return why;
    }
  }
  return null;
}

/** Why one field's value is beyond the bounds, or null. */
function fieldOutOfBounds(table: string, field: string, value: unknown, now: number): string | null {
  if (value == null) return null;
  if (typeof value === "number") {
    if (!Number.isFinite(value)) return "not a finite number";
    const kind = timeKind(field);
    if (kind) return timeOutOfBounds(kind, value, now);
    return Math.abs(value) > BOUNDS.number ? `a number beyond ${BOUNDS.number}` : null;
  }
  if (typeof value === "string") return value.length > BOUNDS.text ? `a text longer than ${BOUNDS.text} characters` : null;
  if (typeof value === "object") {
    const why = nestedOutOfBounds(value);
    if (why) return why;
    if (Array.isArray(value) && BOUNDS.lines[table]?.includes(field)) return linesOutOfBounds(value, now);
  }
  return null;
}

const SERVER_FIELDS = new Set(["server_updated_at", "owner_id"]);

function jsonSize(record: object): number {
  const text = JSON.stringify(record);
  // A character is at most three bytes of UTF-8 (a pair of surrogates, four for two).
  return text.length * 3 <= BOUNDS.row ? text.length : new TextEncoder().encode(text).length;
}

/**
 * Why a record of the table is beyond the bounds ("field: why"), or null, judged against this
 * device's clock. Given the stored copy it replaces, only the fields the write changes are
 * judged, and its size only when it grows, as the backend judges an update: a record pulled as
 * an older backend let it in can still be voided or deleted.
 */
export function recordOutOfBounds(table: string, record: object, stored?: object | null, now: number = Date.now()): string | null {
  const size = jsonSize(record);
  const max = BOUNDS.rowByTable[table] ?? BOUNDS.row;
  if (size > max && (!stored || size > jsonSize(stored))) return `row: larger than ${max} bytes`;
  const before = (stored ?? null) as Record<string, unknown> | null;
  for (const [field, value] of Object.entries(record)) {
    if (SERVER_FIELDS.has(field)) continue;
    if (before && field in before && sameValue(before[field], value)) continue;
    const why = fieldOutOfBounds(table, field, value, now);
    if (why) return `${field}: ${why}`;
  }
  return null;
}

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b || (typeof a === "number" && typeof b === "number" && Number.isNaN(a) && Number.isNaN(b))) return true;
  if (!a || !b || typeof a !== "object" || typeof b !== "object") return false;
  return JSON.stringify(a) === JSON.stringify(b);
}
