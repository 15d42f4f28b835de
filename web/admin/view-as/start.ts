// Opening a user's app on a copy: the backend's copy written to a database of its own, its
// session stored for this tab, an earlier copy and old copies deleted.
import { fillViewCopy, openViewCopy, type CopyAnswer } from "../../data/view-copy";
import { adminFunction } from "../api";

// One copy at a time per tab: a page drawn twice must not leave two copies behind.
let inFlight: { key: string; run: Promise<CopyAnswer> } | null = null;

export function startViewAs(userId: string, businessId?: string | null, startedAt?: number): Promise<CopyAnswer> {
  const key = `${userId}\n${businessId ?? ""}`;
  if (inFlight?.key === key) return inFlight.run;
  const run = (async () => {
    const answer = await adminFunction<CopyAnswer>("admin-view", businessId ? { user_id: userId, business_id: businessId } : { user_id: userId });
    const session = await fillViewCopy(answer, startedAt ?? Date.now());
    await openViewCopy(session);
    return answer;
  })();
  const entry = { key, run };
  inFlight = entry;
  const clear = () => {
    if (inFlight === entry) inFlight = null;
  };
  run.then(clear, clear);
  return run;
}
