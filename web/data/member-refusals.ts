// What the backend refused from the shop's helpers by the owner's rules, as the owner's devices
// hear of it: the backend keeps each refusal (who, which record, why, how many rows waited with
// it), and the owner's device reads them after a good backup and keeps them in meta, a device
// setting, so that Today and the backup screen show them offline too. Only the owner may read
// or clear them; the backend refuses anyone else.
import { currentDb, getMeta, isSyncTable, type ShopDatabase, type SyncTable } from "./db";
import { useMeta } from "./live";
import { getSupabase } from "./remote/client";
import { rightNames, type Right } from "./rights";

export const MEMBER_REFUSALS_KEY = "member_refusals";

export interface MemberRefusal {
  id: number;
  user_id: string;
  /** The name the member joined with. */
  name: string;
  table: SyncTable;
  record_id: string;
  /** The backend's code: `not_allowed`, `owner_only` or `not_owner`. */
  reason: string;
  /** The helper's right the rule asked for, when it named one. */
  right: Right | null;
  /** Records of the act that waited with the refused one. */
  rows: number;
  first_at: number;
  last_at: number;
  times: number;
}

function isRight(v: unknown): v is Right {
  return typeof v === "string" && (rightNames as readonly string[]).includes(v);
}

/** The refusals of a stored or answered value, dropping what is not one. */
export function readMemberRefusals(value: unknown): MemberRefusal[] {
  if (!Array.isArray(value)) return [];
  const out: MemberRefusal[] = [];
  for (const v of value) {
    if (!v || typeof v !== "object") continue;
    const r = v as Record<string, unknown>;
    const id = Number(r.id);
    if (!Number.isFinite(id) || typeof r.user_id !== "string" || !isSyncTable(r.table) || typeof r.record_id !== "string") continue;
    const num = (x: unknown, fallback: number) => (Number.isFinite(Number(x)) ? Number(x) : fallback);
    out.push({
      id,
      user_id: r.user_id,
      name: typeof r.name === "string" ? r.name : "",
      table: r.table,
      record_id: r.record_id,
      reason: typeof r.reason === "string" ? r.reason : "",
      right: isRight(r.right) ? r.right : null,
      rows: num(r.rows, 1),
      first_at: num(r.first_at, 0),
      last_at: num(r.last_at, 0),
      times: num(r.times, 1),
    });
  }
  return out;
}

async function shopOf(db: ShopDatabase): Promise<string | null> {
  const id = await getMeta("business_id", db);
  return typeof id === "string" && id ? id : null;
}

function store(db: ShopDatabase, list: readonly MemberRefusal[]): Promise<unknown> {
  return list.length ? db.meta.put({ key: MEMBER_REFUSALS_KEY, value: list }) : db.meta.delete(MEMBER_REFUSALS_KEY);
}

/**
 * Reads the shop's refusals from the backend and keeps them, on an owner's device. A failed
 * read keeps what the device had. Answers how many there are.
 */
export async function pullMemberRefusals(db: ShopDatabase = currentDb()): Promise<number> {
  if ((await getMeta("role", db)) === "helper") return 0;
  const business = await shopOf(db);
  if (!business) return 0;
  const { data, error } = await (await getSupabase()).rpc("member_refusals", { p_business: business });
  if (error) throw new Error(error.message);
  const list = readMemberRefusals(data);
  await store(db, list);
  return list.length;
}

/** The owner puts notes away; the backend forgets them for every device of the shop. */
export async function clearMemberRefusals(ids: readonly number[], db: ShopDatabase = currentDb()): Promise<void> {
  const business = await shopOf(db);
  if (!business || ids.length === 0) return;
  const { error } = await (await getSupabase()).rpc("clear_member_refusals", { p_business: business, p_ids: [...ids] });
  if (error) throw new Error(error.message);
  const gone = new Set(ids);
  await db.transaction("rw", db.meta, async () => {
    const list = readMemberRefusals((await db.meta.get(MEMBER_REFUSALS_KEY))?.value);
    await store(db, list.filter((r) => !gone.has(r.id)));
  });
}

/** Refusals of one member's records of one kind, for one reason. */
export interface MemberRefusalGroup {
  user_id: string;
  name: string;
  table: SyncTable;
  reason: string;
  right: Right | null;
  /** Records refused. */
  count: number;
  ids: number[];
  last_at: number;
}

/** The refusals by member, kind of record and reason, the most recent first. */
export function memberRefusalGroups(list: readonly MemberRefusal[]): MemberRefusalGroup[] {
  const groups = new Map<string, MemberRefusalGroup>();
  for (const r of list) {
    const key = [r.user_id, r.table, r.reason, r.right ?? ""].join("\u0000");
    const g = groups.get(key);
    if (g) {
      g.count++;
      g.ids.push(r.id);
      g.last_at = Math.max(g.last_at, r.last_at);
    } else {
      groups.set(key, { user_id: r.user_id, name: r.name, table: r.table, reason: r.reason, right: r.right, count: 1, ids: [r.id], last_at: r.last_at });
    }
  }
  return [...groups.values()].sort((a, b) => b.last_at - a.last_at);
}

/** The refusals the owner's device holds, kept up to date; undefined until first read. */
export function useMemberRefusals(): MemberRefusal[] | undefined {
  const value = useMeta(MEMBER_REFUSALS_KEY);
  return value === undefined ? undefined : readMemberRefusals(value);
}
