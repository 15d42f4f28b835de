// The shops held on this device: their summaries, the background pass over the ones that are
// not open, a new shop made from the open one, and a shop of the account put onto the device.
import { roundMoney } from "../basics/amounts";
import { isCountryCode } from "../basics/countries";
import { currentCountry } from "../basics/current-country";
import { startOfDay } from "../basics/days";
import { isRealSale } from "../basics/sale-kinds";
import { currentUser } from "../account";
import { currentBusiness } from "../business";
import {
  addShopDb,
  currentDb,
  DEVICE_USER_KEY,
  deviceKeys,
  getMeta,
  listShopDbs,
  newId,
  setMeta,
  shopDb,
  shopDbName,
  type MetaEntry,
  type OutboxRow,
  type ShopDatabase,
  type SyncRecord,
} from "../db";
import { createRemote } from "../remote/adapter";
import { getSupabase } from "../remote/client";
import { pulledActNotes, syncDatabase, unsettledFailures } from "../sync";
import { viewSession } from "../view-session";
import { NO_BUSINESS } from "../writer";
import { isOnline, LAST_SYNCED_KEY } from "./run";

export const ONLY_THE_OWNER = "Only the owner can";
/** A viewing copy makes no shop of its own: it would be a real database on the administrator's device. */
export const VIEW_ONLY = "view_only";
export const NOT_FOUND = "not_found";
/** A shop not open on this page is synchronised again once this old. */
export const OTHER_SHOP_STALE_MS = 600_000;

export type ShopRole = "owner" | "helper";

export interface ShopSummary {
  db: string;
  business_id: string;
  name: string;
  address: string;
  role: ShopRole;
  open: boolean;
  waiting: number;
  today: { total: number; count: number };
  /** The shop's own currency, which its figures are shown in. */
  currency: string;
  synced_at: number;
}

export interface AccountShop {
  business_id: string;
  name: string;
  address: string;
  role: ShopRole;
}

function text(v: unknown): string {
  return typeof v === "string" ? v : "";
}

/** The summary of one shop database of the device; null for a database without a business. */
export async function shopSummary(db: ShopDatabase, now = Date.now()): Promise<ShopSummary | null> {
  const businessId = await getMeta("business_id", db);
  if (typeof businessId !== "string" || !businessId) return null;
  const business = await db.businesses.get(businessId);
  const role = await getMeta("role", db);
  const synced = await getMeta(LAST_SYNCED_KEY, db);
  const sales = await db.sales.where("sold_at").aboveOrEqual(startOfDay(now)).toArray();
  const real = sales.filter((s) => isRealSale(s as never));
  return {
    db: db.name,
    business_id: businessId,
    name: text(business?.name),
    address: text(business?.address),
    role: role === "helper" ? "helper" : "owner",
    open: db === currentDb(),
    waiting: await db.outbox.count(),
    today: { total: roundMoney(real.reduce((sum, s) => sum + (Number(s.total) || 0), 0)), count: real.length },
    currency: text(business?.currency),
    synced_at: typeof synced === "number" && Number.isFinite(synced) ? synced : 0,
  };
}

/** Every shop of the device that has a business, the open one first; while viewing, the copy alone. */
export async function listShops(): Promise<ShopSummary[]> {
  const cur = currentDb();
  if (viewSession()) {
    const own = await shopSummary(cur);
    return own ? [own] : [];
  }
  const names = listShopDbs();
  const ordered = names.includes(cur.name) ? [cur.name, ...names.filter((n) => n !== cur.name)] : names;
  const out: ShopSummary[] = [];
  for (const name of ordered) {
    const summary = await shopSummary(shopDb(name));
    if (summary) out.push(summary);
  }
  return out;
}

/** The shops of the device, other than the open one, that this person owns. */
export async function ownedOtherShops(): Promise<ShopSummary[]> {
  return (await listShops()).filter((s) => !s.open && s.role === "owner");
}

// ---------------------------------------------------------------------------------------------
// The other shops in the background

let otherPass: Promise<void> | null = null;

async function passOverOtherShops(force: boolean): Promise<void> {
  if (viewSession() || !isOnline() || !currentUser()) return;
  const others = (await listShops()).filter((s) => !s.open);
  if (others.length === 0) return;
  const remote = createRemote(await getSupabase());
  for (const shop of others) {
    const stale = Date.now() - shop.synced_at > OTHER_SHOP_STALE_MS;
    if (!force && !stale && shop.waiting === 0) continue;
    try {
      const db = shopDb(shop.db);
      // Two devices' acts met there are settled once the shop is open again.
      const result = await syncDatabase(remote, shop.business_id, db, pulledActNotes);
      if (unsettledFailures(result.failed).length === 0) await setMeta(LAST_SYNCED_KEY, Date.now(), db);
    } catch {
      // Left stale: the next pass tries it again.
    }
  }
}

/**
 * Synchronises the device's shops that are not open: those asked for (`force`), stale or
 * waiting. Single flight: a call during a pass joins it.
 */
export function syncOtherShops(force = false): Promise<void> {
  if (!otherPass) {
    const pass = passOverOtherShops(force).finally(() => {
      if (otherPass === pass) otherPass = null;
    });
    otherPass = pass;
  }
  return otherPass;
}

// ---------------------------------------------------------------------------------------------
// The account's shops

/** The shops of the signed-in account that this device does not hold, sorted by name. */
export async function findAccountShops(): Promise<AccountShop[]> {
  const user = currentUser();
  if (!user || viewSession()) return [];
  const client = await getSupabase();
  const { data: memberships, error } = await client.from("members").select("business_id, role").eq("user_id", user.user_id);
  if (error) throw new Error(error.message);
  const held = new Set((await listShops()).map((s) => s.business_id));
  const roles = new Map<string, ShopRole>();
  for (const m of (memberships ?? []) as { business_id: string; role?: string | null }[]) {
    if (!held.has(m.business_id)) roles.set(m.business_id, m.role === "owner" ? "owner" : "helper");
  }
  if (roles.size === 0) return [];
  const { data: rows, error: readError } = await client
    .from("businesses")
    .select("id, name, address")
    .in("id", [...roles.keys()])
    .is("deleted_at", null);
  if (readError) throw new Error(readError.message);
  return ((rows ?? []) as { id: string; name?: string | null; address?: string | null }[])
    .map((r) => ({ business_id: r.id, name: text(r.name), address: text(r.address), role: roles.get(r.id) ?? "helper" }))
    .sort((a, b) => a.name.localeCompare(b.name));
}

/** The meta entries of the current database that a new shop database receives. */
export async function deviceMetaEntries(): Promise<MetaEntry[]> {
  const out: MetaEntry[] = [];
  for (const key of [...deviceKeys, "user_name"]) {
    const value = await getMeta(key);
    if (value !== undefined) out.push({ key, value });
  }
  return out;
}

function firstEntries(businessId: string, role: ShopRole): MetaEntry[] {
  const user = currentUser()?.user_id;
  return [
    { key: "business_id", value: businessId },
    { key: "role", value: role },
    ...(user ? [{ key: DEVICE_USER_KEY, value: user }] : []),
    { key: "guide_seen", value: [businessId] },
  ];
}

/** The database of a business, with its first meta entries. */
export async function prepareShopDb(businessId: string, role: ShopRole): Promise<ShopDatabase> {
  // Read from the current database before the new one's transaction starts.
  const copied = await deviceMetaEntries();
  const db = shopDb(shopDbName(businessId));
  await db.transaction("rw", db.meta, () => db.meta.bulkPut([...firstEntries(businessId, role), ...copied]));
  return db;
}

/**
 * Puts a shop of the account onto the device after a full first synchronisation, and answers
 * its database name; the caller switches to it. A failed download leaves the database on the
 * device but not in its list.
 */
export async function downloadShop(shop: Pick<AccountShop, "business_id" | "role">): Promise<string> {
  const db = await prepareShopDb(shop.business_id, shop.role === "helper" ? "helper" : "owner");
  const result = await syncDatabase(createRemote(await getSupabase()), shop.business_id, db);
  if (result.failed.length) throw new Error(result.failed[0].message);
  if (!(await db.businesses.get(shop.business_id))) throw new Error(NOT_FOUND);
  await setMeta(LAST_SYNCED_KEY, Date.now(), db);
  addShopDb(db.name);
  return db.name;
}

// ---------------------------------------------------------------------------------------------
// A new shop

export interface NewShop {
  name: string;
  address: string;
  phone: string;
  copyProducts: boolean;
}

type Recipe = { materials?: { product_id?: unknown }[] } & Record<string, unknown>;

/**
 * Copies of live products for another business: every id is drawn first, so that recipe
 * materials can point at the copies; a material whose product is not copied is dropped.
 */
export function copyProducts(products: SyncRecord[], businessId: string, now: number): SyncRecord[] {
  const live = products.filter((p) => p.deleted_at == null);
  const ids = new Map(live.map((p) => [p.id, newId()]));
  return live.map((p) => {
    const copy: SyncRecord = { ...p, id: ids.get(p.id)!, business_id: businessId, created_at: now, updated_at: now };
    const recipe = p.recipe as Recipe | null | undefined;
    if (recipe && typeof recipe === "object" && Array.isArray(recipe.materials)) {
      const materials = recipe.materials.flatMap((m) => {
        const to = ids.get(String(m?.product_id));
        return to ? [{ ...m, product_id: to }] : [];
      });
      copy.recipe = { ...recipe, materials };
    }
    return copy;
  });
}

/** Makes the database of a new shop from the open one and adds it to the device's list. */
export async function addShop(req: NewShop): Promise<string> {
  if (viewSession()) throw new Error(VIEW_ONLY);
  const current = await currentBusiness();
  if (!current) throw new Error(NO_BUSINESS);
  if (((await getMeta("role")) ?? "owner") !== "owner") throw new Error(ONLY_THE_OWNER);
  const now = Date.now();
  const id = newId();
  const old = current.settings ?? {};
  const settings: Record<string, unknown> = {};
  if (old.owner !== undefined) settings.owner = old.owner;
  if (old.reminder_days !== undefined) settings.reminder_days = old.reminder_days;
  settings.onboarding = { guided: true };
  // A shop without a country would open as Kenyan; the new shop trades where this one does.
  settings.country = isCountryCode(old.country) ? old.country : currentCountry().code;
  const business = {
    ...current,
    id,
    name: req.name.trim(),
    address: req.address.trim(),
    phone: req.phone.trim() || current.phone,
    settings,
    created_at: now,
    updated_at: now,
    deleted_at: null,
  };
  const products = req.copyProducts ? copyProducts(await currentDb().products.toArray(), id, now) : [];
  const meta = [...firstEntries(id, "owner"), ...(await deviceMetaEntries())];
  const db = shopDb(shopDbName(id));
  await db.transaction("rw", db.tables, async () => {
    const outbox: OutboxRow[] = [{ table: "businesses", record_id: id, at: now }];
    for (const p of products) outbox.push({ table: "products", record_id: p.id, at: now });
    await db.businesses.put(business);
    if (products.length) await db.products.bulkPut(products);
    await db.outbox.bulkAdd(outbox);
    await db.meta.bulkPut(meta);
  });
  addShopDb(db.name);
  return db.name;
}
