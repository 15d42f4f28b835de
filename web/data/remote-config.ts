// The operator's remote configuration (feature switches, announcements, support contacts, a
// business's suspension) and the one question asked everywhere: is this feature on here?
import { inCountryGate, type CountryGate } from "./basics/countries";
import { useCountry } from "./basics/current-country";
import { moduleOn, type BusinessModules, type ModuleId } from "./basics/industries";
import { currentDb, CURSOR_START, getCursor, getMeta, setMeta, type ShopDatabase } from "./db";
import { useBusiness, useCachedQuery } from "./live";
import { AnonymousCallError, callAnonymousRpc } from "./remote/anonymous";
import { getSupabase, mayHaveSession } from "./remote/client";

// ---------------------------------------------------------------------------------------------
// Feature keys

export const featureKeys = [
  "barcode_scan",
  "mpesa_sms_paste",
  "helpers",
  "quotes",
  "suppliers",
  "receipt_picture",
  "cash_up",
  "expenses",
  "price_levels",
  "credit_limits",
  "returns",
  "auto_reminders",
  "owner_summary",
  "reorder",
  "starter_products",
  "referrals",
  "business_record",
  "expiry_tracking",
  "voice_entry",
  "digital_receipts",
  "deliveries",
  "bookings",
  "staff_pay",
  "serials",
  "variants",
  "production",
  "daftari_import",
  "mpesa_inbox",
  "bluetooth_print",
  "park_sale",
  "etims",
  "pay_qr",
  "photo_bills",
  "ai_help",
  "ai_voice",
  "ai_messages",
  "multi_shop",
  "discounts",
  "gift_cards",
  "layaway",
  "stocktake",
  "labels",
  "staff_performance",
  "accounting_export",
  "shop_activity_log",
] as const;

export type FeatureKey = (typeof featureKeys)[number];

/** Off in this build whatever the remote configuration says. */
export const buildOffFeatures: readonly FeatureKey[] = ["mpesa_sms_paste", "mpesa_inbox", "pay_qr"];

/** What a feature needs of the shop's country. */
export const featureCountryGates: Readonly<Partial<Record<FeatureKey, CountryGate>>> = {
  mpesa_sms_paste: "mpesa_api",
  mpesa_inbox: "mpesa_api",
  pay_qr: "mpesa_api",
  etims: "etims",
};

/** Tools that need a business module as well as their feature key. */
export const toolFeatures = {
  deliveries: "deliveries",
  bookings: "bookings",
  staff: "staff_pay",
  serials: "serials",
  variants: "variants",
  production: "production",
  quotes: "quotes",
  suppliers: "suppliers",
  expiry: "expiry_tracking",
} as const satisfies Partial<Record<ModuleId, FeatureKey>>;

export type TradeTool = keyof typeof toolFeatures;

// ---------------------------------------------------------------------------------------------
// The configuration

export type AnnouncementTone = "info" | "warning" | "critical";

export interface Announcement {
  id: string;
  title_en: string;
  title_sw: string;
  body_en: string;
  body_sw: string;
  link_url: string;
  tone: AnnouncementTone;
}

export interface RemoteConfig {
  /** The business the configuration was composed for; null for an anonymous request. */
  business_id: string | null;
  suspended: boolean;
  suspended_reason: string;
  features: Partial<Record<string, boolean>>;
  announcements: Announcement[];
  support: { whatsapp: string; phone: string } | null;
}

/** The largest accepted age of the cached configuration, in milliseconds. */
export const REMOTE_CONFIG_MAX_AGE_MS = 1_800_000;
export const REMOTE_CONFIG_KEY = "remote_config";
export const DISMISSED_NOTICES_KEY = "dismissed_notices";
export const DISMISSED_NOTICES_KEPT = 50;

function isObject(v: unknown): v is Record<string, unknown> {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

function text(v: unknown): string {
  return typeof v === "string" ? v : "";
}

function parseAnnouncement(v: unknown): Announcement | null {
  if (!isObject(v) || typeof v.id !== "string" || typeof v.title_en !== "string") return null;
  return {
    id: v.id,
    title_en: v.title_en,
    title_sw: text(v.title_sw),
    body_en: text(v.body_en),
    body_sw: text(v.body_sw),
    link_url: text(v.link_url),
    tone: v.tone === "warning" || v.tone === "critical" ? v.tone : "info",
  };
}

/** The backend's answer in the form the interface reads; null when it is not an object. */
export function parseRemoteConfig(raw: unknown): RemoteConfig | null {
  if (!isObject(raw)) return null;
  const features: Record<string, boolean> = {};
  if (isObject(raw.features)) for (const [k, v] of Object.entries(raw.features)) if (typeof v === "boolean") features[k] = v;
  const announcements: Announcement[] = [];
  if (Array.isArray(raw.announcements)) {
    for (const a of raw.announcements) {
      const parsed = parseAnnouncement(a);
      if (parsed) announcements.push(parsed);
    }
  }
  return {
    business_id: typeof raw.business_id === "string" ? raw.business_id : null,
    suspended: raw.suspended === true,
    suspended_reason: text(raw.suspended_reason),
    features,
    announcements,
    support: isObject(raw.support) ? { whatsapp: text(raw.support.whatsapp), phone: text(raw.support.phone) } : null,
  };
}

interface CacheEntry {
  fetched_at: number;
  config: RemoteConfig;
}

function parseCache(v: unknown): CacheEntry | null {
  if (!isObject(v)) return null;
  const config = parseRemoteConfig(v.config);
  if (!config) return null;
  return { fetched_at: typeof v.fetched_at === "number" ? v.fetched_at : 0, config };
}

/** The cached configuration of the current shop, or null. */
export async function cachedRemoteConfig(): Promise<RemoteConfig | null> {
  return parseCache(await getMeta(REMOTE_CONFIG_KEY))?.config ?? null;
}

// The account module will own the session; until then the client's stored session is asked,
// and only when one may exist, so that pages without one never load the client library.
async function sessionUserId(): Promise<string | null> {
  if (!mayHaveSession()) return null;
  const client = await getSupabase();
  const { data } = await client.auth.getSession();
  return data.session?.user?.id ?? null;
}

/**
 * The backend's raw answer: composed for the business when a session user (an anonymous one
 * too) asks for one, else the anonymous answer.
 */
export async function fetchRemoteConfig(businessId?: string | null): Promise<unknown> {
  if (businessId && (await sessionUserId())) {
    const client = await getSupabase();
    const { data, error } = await client.rpc("get_app_config", { p_business: businessId });
    if (error) throw new Error(error.message);
    return data;
  }
  try {
    return await callAnonymousRpc("get_app_config", {});
  } catch (e) {
    if (e instanceof AnonymousCallError) throw new Error(`Config request failed: ${e.status}`);
    throw e;
  }
}

function offline(): boolean {
  const nav = (globalThis as { navigator?: Navigator }).navigator;
  return nav?.onLine === false;
}

/**
 * Whether the backend holds the business already: a pull has read it, or its own record is not
 * waiting for its first push. Until then the backend refuses to compose its configuration.
 */
async function businessOnBackend(db: ShopDatabase, businessId: string): Promise<boolean> {
  if ((await getCursor("businesses", db)) !== CURSOR_START) return true;
  const waiting = await db.outbox.filter((row) => row.table === "businesses" && row.record_id === businessId).first();
  return waiting === undefined;
}

async function load(maxAgeMs: number): Promise<RemoteConfig | null> {
  try {
    const db = currentDb();
    const cache = parseCache(await getMeta(REMOTE_CONFIG_KEY, db));
    if (offline()) return cache?.config ?? null;
    const stored = await getMeta("business_id", db);
    const businessId = typeof stored === "string" && stored ? stored : null;
    const forShop = businessId !== null && (await sessionUserId()) !== null && (await businessOnBackend(db, businessId));
    // An anonymous configuration never serves a signed-in shop, nor the reverse; nor one
    // composed for another business (the device's data may have moved to the account's).
    const fits = cache !== null && (forShop ? cache.config.business_id === businessId : cache.config.business_id === null);
    if (cache && fits && Date.now() - cache.fetched_at < maxAgeMs) return cache.config;
    const config = parseRemoteConfig(await fetchRemoteConfig(forShop ? businessId : null));
    if (!config) return cache?.config ?? null;
    await setMeta(REMOTE_CONFIG_KEY, { fetched_at: Date.now(), config } satisfies CacheEntry, db);
    return config;
  } catch {
    try {
      return await cachedRemoteConfig();
    } catch {
      return null;
    }
  }
}

let inFlight: Promise<RemoteConfig | null> | null = null;

/**
 * The configuration to use: the cache while it is younger than `maxAgeMs` and of the right
 * scope (or whenever the device is offline), else a fresh fetch, stored; on any failure the
 * cache. Single flight: a call during a load gets that load's promise.
 */
export function loadRemoteConfig(maxAgeMs: number = REMOTE_CONFIG_MAX_AGE_MS): Promise<RemoteConfig | null> {
  if (!inFlight) {
    const run = load(maxAgeMs).finally(() => {
      if (inFlight === run) inFlight = null;
    });
    inFlight = run;
  }
  return inFlight;
}

/** Live cached configuration (undefined while it is read), following every new fetch. */
export function useRemoteConfig(): RemoteConfig | null | undefined {
  return useCachedQuery("remoteConfig", cachedRemoteConfig);
}

// ---------------------------------------------------------------------------------------------
// Features and tools

/** Off when this build switches it off, when the country lacks what it needs, or when the configuration says false. */
export function isFeatureOn(config: RemoteConfig | null | undefined, country: string | null | undefined, key: FeatureKey): boolean {
  if (buildOffFeatures.includes(key)) return false;
  const gate = featureCountryGates[key];
  if (gate && !inCountryGate(country, gate)) return false;
  return config?.features[key] ?? true;
}

export function useFeature(key: FeatureKey): boolean {
  const config = useRemoteConfig();
  const country = useCountry();
  return isFeatureOn(config, country.code, key);
}

/** A trade tool is on when its feature key is on, the business is loaded and has the module on. */
export function toolOn(
  tool: TradeTool,
  config: RemoteConfig | null | undefined,
  country: string | null | undefined,
  business: BusinessModules | null | undefined,
): boolean {
  return isFeatureOn(config, country, toolFeatures[tool]) && !!business && moduleOn(business, tool);
}

export function useToolOn(tool: TradeTool): boolean {
  const config = useRemoteConfig();
  const country = useCountry();
  const business = useBusiness();
  return toolOn(tool, config, country.code, business);
}

// ---------------------------------------------------------------------------------------------
// Dismissed announcements

function idList(v: unknown): string[] {
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : [];
}

/** Remembers a dismissed announcement on this device for this shop, keeping the last 50. */
export async function dismissNotice(id: string): Promise<void> {
  const db = currentDb();
  await db.transaction("rw", db.meta, async () => {
    const ids = idList(await getMeta(DISMISSED_NOTICES_KEY, db));
    if (ids.includes(id)) return;
    await setMeta(DISMISSED_NOTICES_KEY, [...ids, id].slice(-DISMISSED_NOTICES_KEPT), db);
  });
}

async function dismissedNotices(): Promise<string[]> {
  return idList(await getMeta(DISMISSED_NOTICES_KEY));
}

/**
 * Live list of dismissed announcement ids (empty when none were dismissed); undefined while it
 * is read, so that a dismissed announcement is not drawn for a moment at start.
 */
export function useDismissedNotices(): string[] | undefined {
  return useCachedQuery("dismissedNotices", dismissedNotices);
}
