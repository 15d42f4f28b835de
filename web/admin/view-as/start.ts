// Opening a user's app on a copy: the backend's copy written to a database of its own, its
// session stored for this tab, an earlier copy and old copies deleted.
import { fillViewCopy, openViewCopy, type CopyAnswer } from "../../data/view-copy";
import { adminFunction } from "../api";

export async function startViewAs(userId: string, businessId?: string | null, startedAt = Date.now()): Promise<CopyAnswer> {
  const answer = await adminFunction<CopyAnswer>("admin-view", businessId ? { user_id: userId, business_id: businessId } : { user_id: userId });
  const session = await fillViewCopy(answer, startedAt);
  await openViewCopy(session);
  return answer;
}
