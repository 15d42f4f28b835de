// What a record may hold and still be stored, shown and synchronised: the backend's limits
// (app_private.value_bounds() in backend/migrations/0080_value_bounds.sql, which refuses a
// row beyond them as `out_of_bounds`), kept here with the same figures so that the device's
// writers and screens hold to them too.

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
} as const;

/** An amount or quantity a record may hold: a finite number within the bound. */
export function isBoundedNumber(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && Math.abs(x) <= BOUNDS.number;
}

/** The latest time a date shown or typed may name: what a device can show as a date at all. */
const LATEST_DATE = 8.64e15;

/** A time any screen can show as a date: a finite epoch-ms number a date can hold. */
export function isShowableTime(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && Math.abs(x) <= LATEST_DATE;
}

/**
 * A time planned ahead (a due date, an expiry, a booking) that a record may hold, judged by
 * this device's clock.
 */
export function isBoundedPlannedTime(x: unknown, now: number = Date.now()): x is number {
  return typeof x === "number" && Number.isFinite(x) && x >= BOUNDS.timeFrom && x <= now + BOUNDS.planAhead;
}
