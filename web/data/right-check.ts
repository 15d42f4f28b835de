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

export const OWNER_ONLY = "owner_only";

/**
 * Throws "owner_only" when the person on this device is a helper: cancelling sales, correcting
 * payments and stock, purchases, cards given away and the like are the owner's work whatever
 * screen or script asks.
 */
export async function requireOwner(): Promise<void> {
  if ((await getMeta("role")) === "helper") throw new Error(OWNER_ONLY);
}
