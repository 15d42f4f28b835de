// Two devices of one shop in one test: each its own database, the writers writing to the one
// chosen. `syncAll` leaves on every device what a synchronisation through the backend leaves
// (the backend's own rules are tried against the real backend in backend/tests).
import { addShopDb, resetDbsForTests, SHOP_KEY, ShopDatabase, syncTables, type SyncRecord } from "../../../data/db";
import { writeLocal } from "../../../data/storage";
import { addNotedKeys, pulledActNotes } from "../../../data/sync/notes";

export const DEVICE_A = "pembrix";
export const DEVICE_B = "tellimoro-shop-second-phone";

/** From now on the writers write to the database of `name`, as on that device. */
export async function onDevice(name: string): Promise<void> {
  await resetDbsForTests();
  if (name !== DEVICE_A) addShopDb(name);
  writeLocal(SHOP_KEY, name);
}

/** A second device of the shop: everything the first holds, its own user and device code. */
export async function secondDevice(userName: string, deviceCode: string): Promise<void> {
  await resetDbsForTests();
  const a = new ShopDatabase(DEVICE_A);
  const b = new ShopDatabase(DEVICE_B);
  for (const table of syncTables) await b.syncTable(table).bulkPut(await a.syncTable(table).toArray());
  await b.meta.bulkPut([...(await a.meta.toArray()).filter((m) => !m.key.startsWith("counter:")), { key: "user_name", value: userName }, { key: "device_code", value: deviceCode }]);
  a.close();
  b.close();
}

/**
 * Every device ends with the newest copy of each record (the first copy of an activity entry,
 * as the backend keeps it), nothing left to send, and the records the pulled rows name noted
 * as a pull notes them. Answers how many rows the devices took in.
 */
export async function syncAll(names: readonly string[] = [DEVICE_A, DEVICE_B]): Promise<number> {
  await resetDbsForTests();
  const dbs = names.map((n) => new ShopDatabase(n));
  let taken = 0;
  for (const table of syncTables) {
    const kept = new Map<string, SyncRecord>();
    for (const db of dbs) {
      for (const row of await db.syncTable(table).toArray()) {
        const had = kept.get(row.id);
        if (!had || (table !== "activity_log" && row.updated_at > had.updated_at)) kept.set(row.id, row);
      }
    }
    for (const db of dbs) {
      const mine = new Map((await db.syncTable(table).toArray()).map((r) => [r.id, JSON.stringify(r)]));
      const news = [...kept.values()].filter((r) => mine.get(r.id) !== JSON.stringify(r));
      if (!news.length) continue;
      taken += news.length;
      await db.syncTable(table).bulkPut(news);
      for (const notes of pulledActNotes) {
        const noted = news.map((r) => notes.note(table, r as never)).filter((k): k is string => !!k);
        if (noted.length) await db.transaction("rw", db.meta, () => addNotedKeys(db, notes.key, noted));
      }
    }
  }
  for (const db of dbs) {
    await db.outbox.clear();
    db.close();
  }
  return taken;
}
