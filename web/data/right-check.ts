// The writers' own check of a helper's rights, so that no screen, stale page or script writes
// what the owner has not allowed; the backend holds the same rule for what it stores.
import { currentBusiness } from "./business";
import { getMeta } from "./db";
import { rightsUserId } from "./device-user";
import { rightsOf, type Right } from "./rights";

export const NOT_ALLOWED = "not_allowed";

export async function deviceMayDo(right: Right): Promise<boolean> {
  if ((await getMeta("role")) !== "helper") return true;
  return rightsOf(await currentBusiness(), await rightsUserId())[right];
}

/** Throws "not_allowed" when the person on this device is a helper without the right. */
export async function requireRight(right: Right): Promise<void> {
  if (!(await deviceMayDo(right))) throw new Error(NOT_ALLOWED);
}
