import { describe, expect, it } from "vitest";
import { expiryBadge } from "./expiry-days";

// Expiry dates are stored as the chosen day at 23:59:59 local time.
const endOf = (y: number, m: number, d: number) => new Date(y, m, d, 23, 59, 59).getTime();
const at = (y: number, m: number, d: number, h: number, min = 0) => new Date(y, m, d, h, min).getTime();

describe("expiry badge by local days", () => {
  it.each([
    ["expires tonight, just after midnight", endOf(2026, 2, 10), at(2026, 2, 10, 0, 1), { kind: "soon", days: 0 }],
    ["expires tonight, late evening", endOf(2026, 2, 10), at(2026, 2, 10, 23, 59), { kind: "soon", days: 0 }],
    ["expired last night, just after midnight", endOf(2026, 2, 9), at(2026, 2, 10, 0, 0), { kind: "expired" }],
    ["expires tomorrow, late evening today", endOf(2026, 2, 11), at(2026, 2, 10, 23, 30), { kind: "soon", days: 1 }],
    ["30 days ahead", endOf(2026, 3, 9), at(2026, 2, 10, 9), { kind: "soon", days: 30 }],
    ["31 days ahead", endOf(2026, 3, 10), at(2026, 2, 10, 9), null],
    ["across a clock change", endOf(2026, 9, 27), at(2026, 9, 24, 12), { kind: "soon", days: 3 }],
  ])("%s", (_why, expires, now, want) => {
    expect(expiryBadge(expires, now)).toEqual(want);
  });
});
