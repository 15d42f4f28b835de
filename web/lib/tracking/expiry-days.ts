// Days to an expiry date counted on the shop's calendar, not in 24-hour blocks: stock that
// expires tonight has 0 days left all day, and stock that expired last night is expired now.

const midnight = (t: number) => {
  const d = new Date(t);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
};

/** Local calendar days from `now` to `expiresAt`: 0 on the day itself, below 0 once past. */
export function daysToExpiry(expiresAt: number, now: number): number {
  // Rounding absorbs the hour a clock change adds to or takes from a day.
  return Math.round((midnight(expiresAt) - midnight(now)) / 86_400_000);
}

export type ExpiryBadge = { kind: "expired" } | { kind: "soon"; days: number } | null;

/** "Expired" once past, the days left within 30 days (today included), nothing further out. */
export function expiryBadge(expiresAt: number, now: number): ExpiryBadge {
  const days = daysToExpiry(expiresAt, now);
  if (days < 0) return { kind: "expired" };
  if (days <= 30) return { kind: "soon", days };
  return null;
}
