// Which business the device's data belongs to once an account is signed in, and the
// membership calls of the team screens.
import { currentDb, getMeta, setMeta, syncTables, type ShopDatabase, type SyncTable } from "../db";
import { keepDeviceUser } from "../device-user";
import { REFUSALS_KEY } from "../refusals";
import { createRemote } from "../remote/adapter";
import { getSupabase } from "../remote/client";
import { pulledOnlyTables, pushOutbox } from "../sync/push";
import { scheduleSync } from "../sync-hook";
import { currentUser } from "./session";

export type Role = "owner" | "helper";

export type LinkResult = { kind: "linked"; role: Role } | { kind: "needs-business" };

export interface LocalDataSummary {
  /** Some table holds rows beyond the business record and what only the backend writes. */
  hasRecords: boolean;
  /** Changes waiting to be sent. */
  waiting: number;
}

export interface Member {
  user_id: string;
  role: Role;
  display_name: string;
}

export const NOT_SIGNED_IN = "Not signed in";
/** Re-homing would throw away changes that could not be sent first. */
export const CHANGES_NOT_SENT =
  "Changes on this phone have not been backed up yet. Connect to the internet and try again, so that nothing is lost.";

// Tables whose rows mean the shop has records of its own worth keeping.
const KEEP_SIGNS: SyncTable[] = ["customers", "products", "sales", "purchases", "suppliers"];
const NOT_RECORDS = new Set<SyncTable>(["businesses", "mpesa_inbox", "etims_invoices"]);

function asRole(v: unknown): Role {
  return v === "helper" ? "helper" : "owner";
}

async function summaryOf(db: ShopDatabase): Promise<LocalDataSummary> {
  let hasRecords = false;
  for (const t of syncTables) {
    if (NOT_RECORDS.has(t)) continue;
    if ((await db.syncTable(t).count()) > 0) {
      hasRecords = true;
      break;
    }
  }
  return { hasRecords, waiting: await db.outbox.count() };
}

export function localDataSummary(): Promise<LocalDataSummary> {
  return summaryOf(currentDb());
}

/** Whether switching the device to another business loses nothing: no records, or nothing waiting. */
export function safeToSwitch(summary: LocalDataSummary): boolean {
  return !summary.hasRecords || summary.waiting === 0;
}

async function keepsRecords(db: ShopDatabase, role: Role): Promise<boolean> {
  if (role !== "owner") return false;
  const businessId = await getMeta("business_id", db);
  if (typeof businessId !== "string" || !businessId) return false;
  for (const t of KEEP_SIGNS) if ((await db.syncTable(t).count()) > 0) return true;
  return false;
}

/**
 * Sends what waits in the outbox to the business it was written for, so that emptying the
 * tables afterwards loses nothing. True when nothing that matters is left waiting.
 */
async function sendBeforeLeaving(db: ShopDatabase): Promise<boolean> {
  if (safeToSwitch(await summaryOf(db))) return true;
  try {
    await pushOutbox(createRemote(await getSupabase()), db);
  } catch {
    // The check below refuses.
  }
  return safeToSwitch(await summaryOf(db));
}

/**
 * Moves the device's records into another business (an owner who has records of their own) or
 * replaces them with that business's (a helper, or an owner without records: the next pull
 * fills the tables). Records are only ever thrown away once their changes reached the backend;
 * when they cannot be sent, nothing changes and this fails with `CHANGES_NOT_SENT`.
 */
export async function rehomeLocalData(businessId: string, role: Role, userId: string | null = currentUser()?.user_id ?? null): Promise<void> {
  const db = currentDb();
  if (!(await keepsRecords(db, role)) && !(await sendBeforeLeaving(db))) throw new Error(CHANGES_NOT_SENT);
  let queued = false;
  await db.transaction("rw", db.tables, async () => {
    const oldId = await getMeta("business_id", db);
    const keep = await keepsRecords(db, role);
    // A change written while the push ran must not be lost either.
    if (!keep && !safeToSwitch(await summaryOf(db))) throw new Error(CHANGES_NOT_SENT);
    await db.outbox.clear();
    // Notes of refused records name records that are about to go (web/data/refusals.ts).
    if (!keep) await db.meta.delete(REFUSALS_KEY);
    if (typeof oldId === "string" && oldId && oldId !== businessId) await db.businesses.delete(oldId);
    const now = Date.now();
    for (const t of syncTables) {
      if (t === "businesses") continue;
      const table = db.syncTable(t);
      // What the backend wrote for the old business is not the new one's: its own comes with the next pull.
      if (!keep || pulledOnlyTables.has(t)) {
        await table.clear();
        continue;
      }
      const rows = await table.toArray();
      if (rows.length === 0) continue;
      await table.bulkPut(rows.map((r) => ({ ...r, business_id: businessId })));
      await db.outbox.bulkAdd(rows.map((r) => ({ table: t, record_id: r.id, at: now })));
      queued = true;
    }
    await setMeta("business_id", businessId, db);
    await setMeta("role", role, db);
    await keepDeviceUser(userId, db);
    // The next pull reads the whole business from its beginning.
    await db.meta.where("key").startsWith("cursor:").delete();
  });
  if (queued) scheduleSync();
}

interface MemberRow {
  business_id: string;
  role: string;
  created_at?: string;
  display_name?: string;
}

/**
 * The name a helper's records are written under: the one the backend keeps for the member (the
 * name they joined with, at most 60 characters), which the backend holds a helper's rows to.
 */
export function memberName(name: unknown): string {
  return Array.from(typeof name === "string" ? name.trim() : "").slice(0, 60).join("").trim();
}

/** The membership the device links to: its own business, else the one the account owns, else the oldest. */
export function chooseMembership(rows: MemberRow[], deviceBusinessId: string | undefined): MemberRow | undefined {
  const here = deviceBusinessId ? rows.find((r) => r.business_id === deviceBusinessId) : undefined;
  if (here) return here;
  const oldestFirst = [...rows].sort(
    (a, b) => (a.created_at ?? "").localeCompare(b.created_at ?? "") || a.business_id.localeCompare(b.business_id),
  );
  return oldestFirst.find((r) => r.role === "owner") ?? oldestFirst[0];
}

/** Links the device's data to the business of the signed-in account. */
export async function linkMembership(): Promise<LinkResult> {
  const client = await getSupabase();
  const { data: auth } = await client.auth.getSession();
  const userId = auth.session?.user?.id;
  if (!userId) throw new Error(NOT_SIGNED_IN);
  const { data, error } = await client.from("members").select("business_id, role, created_at, display_name").eq("user_id", userId);
  if (error) throw new Error(error.message);
  const rows = (data ?? []) as MemberRow[];
  const stored = await getMeta("business_id");
  const deviceBusiness = typeof stored === "string" && stored ? stored : undefined;
  if (rows.length === 0) return deviceBusiness ? { kind: "linked", role: "owner" } : { kind: "needs-business" };
  const chosen = chooseMembership(rows, deviceBusiness)!;
  const role = asRole(chosen.role);
  if (chosen.business_id === deviceBusiness) {
    await setMeta("role", role);
    await keepDeviceUser(userId);
  } else await rehomeLocalData(chosen.business_id, role, userId);
  // A helper writes under their own name, whoever used this device before.
  const name = memberName(chosen.display_name);
  if (role === "helper" && name) await setMeta("user_name", name);
  return { kind: "linked", role };
}

/** Whether the signed-in account (not an anonymous user) belongs to the device's business. */
export async function isMemberHere(): Promise<boolean> {
  const u = currentUser();
  if (!u || u.anonymous) return false;
  const businessId = await getMeta("business_id");
  if (typeof businessId !== "string" || !businessId) return false;
  const client = await getSupabase();
  const { data, error } = await client.from("members").select("user_id").eq("user_id", u.user_id).eq("business_id", businessId).limit(1);
  if (error) throw new Error(error.message);
  return (data ?? []).length > 0;
}

export async function createInvite(businessId: string): Promise<string> {
  const client = await getSupabase();
  const { data, error } = await client.rpc("create_invite", { p_business: businessId });
  if (error) throw new Error(error.message);
  return String(data);
}

/**
 * Joins the business of an invite code as a helper. The device's own records make way for
 * that business's, so what waits to be sent goes first; when it cannot, the code is not used.
 */
export async function acceptInvite(code: string, name: string): Promise<void> {
  const db = currentDb();
  if (!(await sendBeforeLeaving(db))) throw new Error(CHANGES_NOT_SENT);
  const client = await getSupabase();
  const { data, error } = await client.rpc("accept_invite", { p_code: code, p_name: name });
  if (error) throw new Error(error.message);
  await rehomeLocalData(String(data), "helper");
  await setMeta("user_name", memberName(name));
}

export async function listMembers(businessId: string): Promise<Member[]> {
  const client = await getSupabase();
  const { data, error } = await client.from("members").select("user_id, role, display_name").eq("business_id", businessId);
  if (error) throw new Error(error.message);
  return ((data ?? []) as Record<string, unknown>[]).map((r) => ({
    user_id: String(r.user_id),
    role: asRole(r.role),
    display_name: typeof r.display_name === "string" ? r.display_name : "",
  }));
}

export async function removeMember(businessId: string, userId: string): Promise<void> {
  const client = await getSupabase();
  const { error } = await client.from("members").delete().eq("business_id", businessId).eq("user_id", userId);
  if (error) throw new Error(error.message);
}
