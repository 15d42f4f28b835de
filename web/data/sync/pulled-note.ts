import { getCursor, type ShopDatabase } from "../db";
import { refusalKey, refusals, waitingKeys } from "../refusals";
import type { Remote } from "../remote/adapter";

// The backend judges a helper's write by the shop's rules as the helper's device last pulled
// them (a right the owner took away, a price changed). So the device says which version of the
// business row it holds, but only once everything it wrote before holding it has been sent: a
// sale made offline under the old rules and still waiting must be judged by those.

export const PULLED_NOTE_KEY = "pulled_business";

interface PulledNote {
  /** The `server_updated_at` of the business row held. */
  stamp: string;
  /** The last outbox row written before it was held: once all up to it are sent, it is said. */
  seq: number;
  said: boolean;
}

function noteOf(v: unknown): PulledNote | null {
  const n = v as Partial<PulledNote> | undefined;
  return n && typeof n.stamp === "string" && typeof n.seq === "number" ? { stamp: n.stamp, seq: n.seq, said: n.said === true } : null;
}

/** After a pull: notes the version of the business row now held, with the outbox as it stands. */
export async function notePulledBusiness(db: ShopDatabase): Promise<void> {
  await db.transaction("rw", db.meta, db.outbox, async () => {
    const stamp = await getCursor("businesses", db);
    const note = noteOf((await db.meta.get(PULLED_NOTE_KEY))?.value);
    if (note?.stamp === stamp || !/^\d{4}-/.test(stamp) || stamp.startsWith("1970-")) return;
    const last = await db.outbox.orderBy("seq").last();
    await db.meta.put({ key: PULLED_NOTE_KEY, value: { stamp, seq: last?.seq ?? 0, said: false } satisfies PulledNote });
  });
}

/** Says the noted version to the backend once nothing written before it waits to be sent. */
export async function sayPulledBusiness(remote: Remote, businessId: string, db: ShopDatabase): Promise<void> {
  if (!remote.notePulled) return;
  const note = noteOf((await db.meta.get(PULLED_NOTE_KEY))?.value);
  if (!note || note.said) return;
  // A record the backend refused for good and never stored waits in the outbox until it lands,
  // with the rest of its act; whatever rules it was written under, sending it again is judged
  // as it stands.
  const refused = waitingKeys(await refusals(db));
  const older = await db.outbox.where("seq").belowOrEqual(note.seq).toArray();
  if (older.some((row) => !refused.has(refusalKey({ table: row.table, id: row.record_id })))) return;
  try {
    await remote.notePulled(businessId, note.stamp);
  } catch {
    // Said at the next synchronisation; until then the backend judges by what it knew.
    return;
  }
  await db.transaction("rw", db.meta, async () => {
    const now = noteOf((await db.meta.get(PULLED_NOTE_KEY))?.value);
    if (now?.stamp === note.stamp) await db.meta.put({ key: PULLED_NOTE_KEY, value: { ...now, said: true } });
  });
}
