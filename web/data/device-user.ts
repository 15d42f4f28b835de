// Whose role the device holds: the account that joined the shop or signed in to it, kept next to
// the role. A helper's rights are stored under their user id, and the session that names it is
// not always there: a phone that opens offline after its access token ran out has none, and
// without the id every right would fall away.
import { currentUser } from "./account/session";
import { currentDb, DEVICE_USER_KEY, getMeta, setMeta, type ShopDatabase } from "./db";

export async function deviceUserId(db: ShopDatabase = currentDb()): Promise<string | null> {
  const v = await getMeta(DEVICE_USER_KEY, db);
  return typeof v === "string" && v ? v : null;
}

/** Keeps the user the role was given to; nothing without one. */
export async function keepDeviceUser(userId: string | null | undefined, db: ShopDatabase = currentDb()): Promise<void> {
  if (userId) await setMeta(DEVICE_USER_KEY, userId, db);
}

/** The user whose rights apply on this device: the one kept with the role, else the session's. */
export async function rightsUserId(): Promise<string | null> {
  return (await deviceUserId()) ?? currentUser()?.user_id ?? null;
}
