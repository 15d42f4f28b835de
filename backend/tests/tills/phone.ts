// A helper's phone in the backend tests: the app's database signed in as the helper, with the
// shop pulled, as the app leaves it after joining.
import { expect } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { setUserFromSession } from "../../../web/data/account/session";
import { currentDb, DEVICE_USER_KEY, setMeta } from "../../../web/data/db";
import { createRemote, type Remote } from "../../../web/data/remote/adapter";
import { pullAll, pushOutbox } from "../../../web/data/sync";
import { resetDataForTests } from "../../../web/data/testing/reset";

/**
 * `push` sends the outbox and answers what the backend said; `sync` sends it and expects
 * everything taken.
 */
export async function helperPhone(who: { client: SupabaseClient; userId: string }, shop: string, name: string, remote: Remote = createRemote(who.client)) {
  await resetDataForTests();
  const db = currentDb();
  await setMeta("business_id", shop, db);
  await setMeta("role", "helper", db);
  await setMeta("user_name", name, db);
  await setMeta(DEVICE_USER_KEY, who.userId, db);
  await setMeta("device_code", name.slice(0, 2).toUpperCase(), db);
  setUserFromSession((await who.client.auth.getSession()).data.session);
  await pullAll(remote, shop, db);
  const push = () => pushOutbox(remote, db);
  const sync = async () => {
    const pushed = await push();
    expect(pushed.failed).toEqual([]);
    expect(await db.outbox.count()).toBe(0);
  };
  return { db, remote, push, sync };
}
