import { describe, expect, it } from "vitest";
import { refusalBelongsToRows, refusedByRule } from "./adapter";

// Which refusals hold back only the rows that caused them (the push sends the rest of the
// batch) and which fail a table as a whole (splitting would only repeat the refusal per row).
describe("refusalBelongsToRows", () => {
  it.each([
    [400, "PGRST204", "Could not find the 'colour' column of 'products' in the schema cache", true],
    [400, "42703", "column products.colour does not exist", true],
    [400, "22P02", 'invalid input syntax for type numeric: "abc"', true],
    [400, "23514", 'new row for relation "sales" violates check constraint', true],
    [400, "22023", "out_of_bounds", true],
    [400, "23502", 'null value in column "updated_at" violates not-null constraint', true],
    [409, "23505", "duplicate key value violates unique constraint", true],
    [403, "42501", 'new row violates row-level security policy for table "products"', true],
    [403, "42501", "not_allowed", true],
    [403, "42501", "owner_only", true],
    [403, "42501", "suspended", false],
    [403, "42501", "not_owner", false],
    [401, "PGRST301", "JWT expired", false],
    [400, "PGRST102", "Empty or invalid json", false],
    [400, "21000", "ON CONFLICT DO UPDATE command cannot affect row a second time", false],
    [413, "PGRST413", "Request body too large", false],
    [503, "PGRST000", "The database could not be reached", false],
    [504, "57014", "canceling statement due to statement timeout", false],
    [0, "", "TypeError: fetch failed", false],
  ])("%i %s %s: %s", (status, code, message, rows) => {
    expect(refusalBelongsToRows(status, code, message)).toBe(rows);
  });
});

// Which row refusals the backend's rules make for good (a row sent again is refused again), and
// which may pass once the backend can read the row.
describe("refusedByRule", () => {
  it.each([
    [403, "42501", "not_allowed", true],
    [403, "42501", "owner_only", true],
    [409, "23505", "receipt_token_taken", true],
    [400, "22023", "out_of_bounds", true],
    [400, "22023", "cannot extract elements from a scalar", false],
    [403, "42501", "out_of_bounds", false],
    [409, "23505", "duplicate key value violates unique constraint", false],
    [403, "42501", 'new row violates row-level security policy for table "sales"', false],
    [403, "42501", "not_owner", false],
    [400, "PGRST204", "Could not find the 'colour' column of 'products' in the schema cache", false],
  ])("%i %s %s: %s", (status, code, message, byRule) => {
    expect(refusedByRule(status, code, message)).toBe(byRule);
  });
});
