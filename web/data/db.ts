import Dexie, { type Table, type Transaction } from "dexie";
import { commitNotice } from "./commit-notice";
import { changeCapture } from "./live-changes";
import { readLocal, writeLocal } from "./storage";
import { viewSession } from "./view-session";

// ---------------------------------------------------------------------------------------------
// Records

/** Fields every synchronised row carries. Times are epoch milliseconds. */
export interface BaseFields {
  id: string;
  business_id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
}

/** A row of a synchronised table: the base fields plus the table's own fields. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type SyncRecord = BaseFields & { [field: string]: any };

/** A row of `businesses`: its `id` is the business id, so it carries no `business_id`. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type BusinessRow = Omit<BaseFields, "business_id"> & { [field: string]: any };

export interface OutboxRow {
  seq?: number;
  table: SyncTable;
  record_id: string;
  at: number;
}

export interface MetaEntry {
  key: string;
  value: unknown;
}

/** The synchronised tables, in pull order; the push sends payments ahead of sales (money out after layaways) and stocktakes ahead of stock movements (`pushOrder`). */
export const syncTables = [
  "businesses",
  "customers",
  "suppliers",
  "products",
  "sales",
  "payments",
  "stock_movements",
  "purchases",
  "expenses",
  "cash_ups",
  "returns",
  "reminder_log",
  "deliveries",
  "appointments",
  "production_runs",
  "layaways",
  "gift_cards",
  "stocktakes",
  "stocktake_counts",
  "activity_log",
  "mpesa_inbox",
  "etims_invoices",
] as const;

export type SyncTable = (typeof syncTables)[number];

export function isSyncTable(name: unknown): name is SyncTable {
  return typeof name === "string" && (syncTables as readonly string[]).includes(name);
}

// ---------------------------------------------------------------------------------------------
// Schema

// Each version lists only the stores it adds or changes; Dexie keeps the others. A new
// database is created straight at the last version and runs no upgrade.
export const v2Stores = {
  businesses: "id",
  customers: "id, name",
  suppliers: "id, name",
  products: "id, name, barcode",
  sales: "id, customer_id, sold_at",
  payments: "id, customer_id, supplier_id, sale_id, purchase_id",
  stock_movements: "id, product_id, ref_id",
  purchases: "id, supplier_id, purchased_at",
  outbox: "++seq",
  meta: "key",
};

/** The stores of the first version, as the oldest databases on devices hold them. */
export const v1Stores = {
  customers: "id, name, updatedAt",
  outbox: "++seq, [table+recordId]",
};

type Row = Record<string, unknown>;

function isMissing(v: unknown): boolean {
  return v === undefined || v === null;
}

function fillDefaults(row: Row, defaults: Record<string, () => unknown>): void {
  for (const [field, make] of Object.entries(defaults)) if (isMissing(row[field])) row[field] = make();
}

async function upgradeTo2(tx: Transaction): Promise<void> {
  // Outbox rows of the first version name records by their old shape; the converted
  // customers are queued again when a business is created.
  await tx.table("outbox").clear();
  const now = Date.now();
  await tx
    .table("customers")
    .toCollection()
    .modify((c: Row) => {
      c.business_id = "";
      c.custom = {};
      c.created_at = typeof c.createdAt === "number" ? c.createdAt : now;
      c.updated_at = typeof c.updatedAt === "number" ? c.updatedAt : now;
      c.deleted_at = typeof c.deletedAt === "number" ? c.deletedAt : null;
      delete c.createdAt;
      delete c.updatedAt;
      delete c.deletedAt;
    });
}

async function upgradeTo3(tx: Transaction): Promise<void> {
  const steps: [string, Record<string, () => unknown>][] = [
    ["businesses", { price_levels: () => [], settings: () => ({}) }],
    ["customers", { price_level: () => "", credit_limit: () => null, email: () => "" }],
    ["products", { level_prices: () => ({}), track_expiry: () => false, category: () => "" }],
    ["stock_movements", { expires_at: () => null, batch: () => "" }],
    ["sales", { receipt_token: () => "" }],
  ];
  for (const [table, defaults] of steps) {
    await tx
      .table(table)
      .toCollection()
      .modify((row: Row) => fillDefaults(row, defaults));
  }
}

/** One shop's database: the 22 synchronised tables, the outbox and the meta store. */
export class ShopDatabase extends Dexie {
  businesses!: Table<BusinessRow, string>;
  customers!: Table<SyncRecord, string>;
  suppliers!: Table<SyncRecord, string>;
  products!: Table<SyncRecord, string>;
  sales!: Table<SyncRecord, string>;
  payments!: Table<SyncRecord, string>;
  stock_movements!: Table<SyncRecord, string>;
  purchases!: Table<SyncRecord, string>;
  expenses!: Table<SyncRecord, string>;
  cash_ups!: Table<SyncRecord, string>;
  returns!: Table<SyncRecord, string>;
  reminder_log!: Table<SyncRecord, string>;
  deliveries!: Table<SyncRecord, string>;
  appointments!: Table<SyncRecord, string>;
  production_runs!: Table<SyncRecord, string>;
  layaways!: Table<SyncRecord, string>;
  gift_cards!: Table<SyncRecord, string>;
  stocktakes!: Table<SyncRecord, string>;
  stocktake_counts!: Table<SyncRecord, string>;
  activity_log!: Table<SyncRecord, string>;
  mpesa_inbox!: Table<SyncRecord, string>;
  etims_invoices!: Table<SyncRecord, string>;
  outbox!: Table<OutboxRow, number>;
  meta!: Table<MetaEntry, string>;

  constructor(name: string = defaultDbName()) {
    // Strict durability: a transaction reports success only once the data is on disk, so a
    // sale that the screen shows as saved survives a power cut.
    super(name, { chromeTransactionDurability: "strict" });
    // Committed writes are handed to the live data as they stand (web/data/live-changes.ts).
    this.use(changeCapture(() => this.name));
    // A save is answered as soon as its commit is heard (web/data/commit-notice.ts).
    this.use(commitNotice());
    this.version(1).stores(v1Stores);
    this.version(2).stores(v2Stores).upgrade(upgradeTo2);
    this.version(3)
      .stores({ expenses: "id, spent_at", cash_ups: "id, day", returns: "id, sale_id, customer_id", reminder_log: "id, customer_id" })
      .upgrade(upgradeTo3);
    this.version(4).stores({
      deliveries: "id, sale_id, customer_id, status",
      appointments: "id, customer_id, starts_at",
      production_runs: "id, product_id, made_at",
    });
    this.version(5).stores({ mpesa_inbox: "id, paid_at", etims_invoices: "id, sale_id" });
    this.version(6).stores({
      layaways: "id, customer_id, status",
      gift_cards: "id, code",
      stocktakes: "id, status",
      stocktake_counts: "id, stocktake_id, product_id",
      activity_log: "id, at, action",
    });
  }

  /** The table of a synchronised store by name. */
  syncTable(name: SyncTable): Table<SyncRecord, string> {
    return this.table(name) as Table<SyncRecord, string>;
  }
}

// ---------------------------------------------------------------------------------------------
// Names and the device's list of shops

export const FIRST_SHOP_DB = "pembrix";
export const SHOP_DB_PREFIX = "tellimoro-shop-";
export const VIEW_DB_PREFIX = "tellimoro-view-";
export const SHOPS_KEY = "tellimoro.shops";
export const SHOP_KEY = "tellimoro.shop";

export function shopDbName(businessId: string): string {
  return SHOP_DB_PREFIX + businessId;
}

export function isShopDbName(name: unknown): name is string {
  return typeof name === "string" && (name === FIRST_SHOP_DB || name.startsWith(SHOP_DB_PREFIX));
}

/** The further shops of `tellimoro.shops`, cleaned: valid names only, no `pembrix`, no repeats. */
export function readFurtherShops(raw: string | null): string[] {
  if (raw === null) return [];
  let v: unknown;
  try {
    v = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(v)) return [];
  const out: string[] = [];
  for (const name of v) if (isShopDbName(name) && name !== FIRST_SHOP_DB && !out.includes(name)) out.push(name);
  return out;
}

export function listShopDbs(): string[] {
  if (viewSession()) return [FIRST_SHOP_DB];
  return [FIRST_SHOP_DB, ...readFurtherShops(readLocal(SHOPS_KEY))];
}

export function currentShopDbName(): string {
  const stored = readLocal(SHOP_KEY);
  return stored !== null && listShopDbs().includes(stored) ? stored : FIRST_SHOP_DB;
}

export function addShopDb(name: string): void {
  if (!isShopDbName(name) || name === FIRST_SHOP_DB) return;
  const further = readFurtherShops(readLocal(SHOPS_KEY));
  if (further.includes(name)) return;
  writeLocal(SHOPS_KEY, JSON.stringify([...further, name]));
}

/** Chooses another shop of the device; a full page load reopens every module on it. */
export function switchShop(name: string): void {
  if (!listShopDbs().includes(name)) return;
  if (!writeLocal(SHOP_KEY, name)) return;
  const loc = (globalThis as { location?: Location }).location;
  loc?.assign("/app");
}

function defaultDbName(): string {
  return viewSession()?.db ?? currentShopDbName();
}

// ---------------------------------------------------------------------------------------------
// Open databases

let current: ShopDatabase | null = null;
const opened = new Map<string, ShopDatabase>();

/** The database of the current shop (or of the viewing copy), fixed for the life of the page. */
export function currentDb(): ShopDatabase {
  if (!current) {
    const db = new ShopDatabase(defaultDbName());
    current = db;
    opened.set(db.name, db);
    void requestPersistentStorage();
  }
  return current;
}

export function shopDb(name: string): ShopDatabase {
  const cur = currentDb();
  if (name === cur.name) return cur;
  let db = opened.get(name);
  if (!db) {
    db = new ShopDatabase(name);
    opened.set(name, db);
  }
  return db;
}

let persistAsked = false;

/**
 * Asks the browser to keep this site's storage under storage pressure. Browsers without the
 * call, or that refuse, leave the storage as it is.
 */
export async function requestPersistentStorage(): Promise<boolean> {
  if (persistAsked) return false;
  persistAsked = true;
  try {
    const storage = (globalThis as { navigator?: Navigator }).navigator?.storage;
    if (!storage || typeof storage.persist !== "function") return false;
    if (typeof storage.persisted === "function" && (await storage.persisted())) return true;
    return await storage.persist();
  } catch {
    return false;
  }
}

/**
 * Closes and forgets every database opened on this page, and deletes them when asked; for
 * tests, which open many pages' worth of databases in one process.
 */
export async function resetDbsForTests(opts: { delete?: boolean } = {}): Promise<void> {
  const dbs = [...opened.values()];
  opened.clear();
  current = null;
  persistAsked = false;
  for (const db of dbs) {
    db.close();
    if (opts.delete) await Dexie.delete(db.name);
  }
}

// ---------------------------------------------------------------------------------------------
// Meta entries

export async function getMeta<T = unknown>(key: string, db: ShopDatabase = currentDb()): Promise<T | undefined> {
  const entry = await db.meta.get(key);
  return entry?.value as T | undefined;
}

export async function setMeta(key: string, value: unknown, db: ShopDatabase = currentDb()): Promise<void> {
  await db.meta.put({ key, value });
}

export async function deleteMeta(key: string, db: ShopDatabase = currentDb()): Promise<void> {
  await db.meta.delete(key);
}

/** The account whose role the device holds, kept next to `role` (web/data/device-user.ts). */
export const DEVICE_USER_KEY = "user_id";

/** Keys copied from the current database into a database made for a new or downloaded shop. */
export const deviceKeys = ["pin", "biometric_unlock", "pin_tries", "printer", "device_code"] as const;

/**
 * Writes a device-wide key into every shop database of the device (undefined removes it).
 * A database that has no business yet is left alone, except the current one; `othersOnly`
 * leaves the current one alone too, for a value already written there.
 */
export async function setDeviceMeta(key: string, value: unknown, opts: { othersOnly?: boolean } = {}): Promise<void> {
  const cur = currentDb();
  const dbs = viewSession() ? [cur] : listShopDbs().map(shopDb);
  for (const db of dbs) {
    if (opts.othersOnly && db === cur) continue;
    await db.transaction("rw", db.meta, async () => {
      if (db !== cur && (await getMeta(SHOP_BUSINESS_KEY, db)) === undefined) return;
      if (value === undefined) await db.meta.delete(key);
      else await db.meta.put({ key, value });
    });
  }
}

const SHOP_BUSINESS_KEY = "business_id";

// ---------------------------------------------------------------------------------------------
// Generated values

export function newId(): string {
  return crypto.randomUUID();
}

const TOKEN_ALPHABET = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
const DEVICE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

function randomText(length: number, alphabet: string): string {
  const bytes = crypto.getRandomValues(new Uint8Array(length));
  let out = "";
  for (const b of bytes) out += alphabet[b % alphabet.length];
  return out;
}

/** A receipt token for receipt links. */
export function newToken(): string {
  return randomText(20, TOKEN_ALPHABET);
}

export async function getDeviceCode(): Promise<string> {
  const db = currentDb();
  return db.transaction("rw", db.meta, async () => {
    const stored = await getMeta("device_code", db);
    if (typeof stored === "string" && stored) return stored;
    const code = randomText(2, DEVICE_ALPHABET);
    await setMeta("device_code", code, db);
    return code;
  });
}

function counterKey(kind: string): string {
  return `counter:${kind}`;
}

export async function counterValue(kind: string): Promise<number> {
  const v = await getMeta(counterKey(kind));
  return typeof v === "number" && Number.isFinite(v) ? v : 0;
}

/**
 * The next number of a kind, stored. Inside a caller's write transaction it commits with the
 * record that uses it; outside one it is still read and written atomically.
 */
export async function nextCounter(kind: string): Promise<number> {
  const db = currentDb();
  return db.transaction("rw", db.meta, async () => {
    const next = (await counterValue(kind)) + 1;
    await setMeta(counterKey(kind), next, db);
    return next;
  });
}

export type DocumentKind = "sale" | "quote" | "opening" | "purchase" | "layaway";

export const documentPrefixes: Record<DocumentKind, string> = {
  sale: "INV",
  quote: "QUO",
  opening: "OB",
  purchase: "PUR",
  layaway: "L",
};

export function formatDocumentNumber(kind: DocumentKind, deviceCode: string, counter: number): string {
  const prefix = documentPrefixes[kind];
  if (!prefix) throw new Error(`Unknown document kind: ${String(kind)}`);
  return `${prefix}-${deviceCode}${String(counter).padStart(4, "0")}`;
}

/** The next document number of a kind on this device, for example INV-AB0001. */
export async function documentNumber(kind: DocumentKind): Promise<string> {
  if (!documentPrefixes[kind]) throw new Error(`Unknown document kind: ${String(kind)}`);
  const db = currentDb();
  return db.transaction("rw", db.meta, async () => {
    const n = await nextCounter(kind);
    return formatDocumentNumber(kind, await getDeviceCode(), n);
  });
}

// ---------------------------------------------------------------------------------------------
// Pull cursors

export const CURSOR_START = "1970-01-01T00:00:00Z";

export async function getCursor(table: string, db: ShopDatabase = currentDb()): Promise<string> {
  const v = await getMeta(`cursor:${table}`, db);
  return typeof v === "string" ? v : CURSOR_START;
}

export async function setCursor(table: string, cursor: string, db: ShopDatabase = currentDb()): Promise<void> {
  await setMeta(`cursor:${table}`, cursor, db);
}

export async function clearCursors(): Promise<void> {
  await currentDb().meta.where("key").startsWith("cursor:").delete();
}
