// The device judges a record as the backend judges its row (backend/migrations/0080_value_bounds.sql,
// whose figures backend/tests/bounds.test.ts holds equal to these).
import { describe, expect, it } from "vitest";
import { recordOutOfBounds } from "./bounds";

const now = Date.UTC(2026, 0, 1);
const DAY = 86_400_000;
const line = (extra: Record<string, unknown> = {}) => ({ product_id: null, name: "Sugar", unit: "kg", factor: 1, qty: 2, price: 100, line_total: 200, ...extra });

describe("recordOutOfBounds", () => {
  it.each([
    ["payments", { amount: 500, paid_at: now, updated_at: now }, null],
    ["payments", { amount: Infinity }, "amount: not a finite number"],
    ["payments", { amount: -1e12, paid_at: now + 366 * DAY }, null],
    ["payments", { amount: 1e12 + 1 }, "amount: a number beyond 1000000000000"],
    ["payments", { paid_at: now + 367 * DAY }, "paid_at: a time too far ahead"],
    ["payments", { paid_at: -1 }, "paid_at: a time before 1970"],
    ["activity_log", { at: 1e20 }, "at: a time too far ahead"],
    ["cash_ups", { day: 1e20 }, "day: a time too far ahead"],
    // A far stamp is the sync rule's to bring down; a time planned ahead may lie far off.
    ["expenses", { updated_at: 1e20 }, null],
    ["sales", { due_date: now + 99 * 365 * DAY }, null],
    ["sales", { due_date: now + 101 * 365 * DAY }, "due_date: a time too far ahead"],
    ["customers", { name: "x".repeat(10_000) }, null],
    ["customers", { name: "x".repeat(10_001) }, "name: a text longer than 10000 characters"],
    ["customers", { custom: { note: "x".repeat(10_001) } }, "custom: a text longer than 10000 characters"],
    ["activity_log", { details: { amount: 1e16 } }, "details: a number beyond 1000000000000000"],
    ["sales", { items: [line(), line({ name: "Infinity", serials: ["A1"] })] }, null],
    ["sales", { items: [line({ qty: "NaN" })] }, "items: a line's qty that is not a number"],
    ["sales", { items: [line({ price: 1e13 })] }, "items: a line's price beyond 1000000000000"],
    ["sales", { items: [line({ warranty_until: now + 102 * 365 * DAY })] }, "items: a time too far ahead"],
    // Lines are lines only where a table keeps them.
    ["customers", { custom: [{ qty: "many" }] }, null],
    ["customers", { custom: Object.fromEntries(Array.from({ length: 1_100 }, (_, i) => [`f${i}`, "x".repeat(1_000)])) }, "row: larger than 1048576 bytes"],
  ])("%s %j: %s", (table, record, why) => {
    expect(recordOutOfBounds(table, { id: "r1", business_id: "b1", ...record }, null, now)).toBe(why);
  });

  it("judges only what a write changes against the stored copy", () => {
    const stored = { id: "r1", amount: NaN, paid_at: 1e20, note: "" };
    expect(recordOutOfBounds("payments", { ...stored, note: "checked", deleted_at: now }, stored, now)).toBeNull();
    expect(recordOutOfBounds("payments", { ...stored, paid_at: 2e20 }, stored, now)).toBe("paid_at: a time too far ahead");
    expect(recordOutOfBounds("payments", { ...stored, paid_at: 2e20 }, null, now)).toBe("amount: not a finite number");
  });
});
