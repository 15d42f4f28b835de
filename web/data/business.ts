import { currentDb, getDeviceCode, getMeta, newId, setMeta } from "./db";
import {
  activateCountry,
  activateIndustry,
  countryOf,
  customModules,
  isCountryCode,
  kindPreset,
  nationalPhone,
} from "./business-deps";
import { NO_BUSINESS, putRecord, writeTransaction } from "./writer";

export const BUSINESS_EXISTS = "A business has already been set up on this phone";

export interface OwnerContact {
  name: string;
  /** Normalised digits. */
  whatsapp: string;
  /** Lower case. */
  email: string;
}

export interface HelperRights {
  credit?: boolean;
  prices?: boolean;
  expenses?: boolean;
  products?: boolean;
}

/** The shop's rules. Every key may be missing; readers take `settingDefaults` then. */
export interface BusinessSettings {
  country?: string;
  owner?: OwnerContact;
  set_up_by?: { role: "helper"; name: string; at: number };
  onboarding?: { guided?: boolean; hidden?: boolean; skipped?: string[]; team?: "alone" | "invited" };
  helpers?: Record<string, { name?: string; can?: HelperRights }>;
  staff?: { id: string; name: string; commission: unknown; user_id: string | null; left_at: number | null }[];
  product_commission?: Record<string, { kind: string; value: number }>;
  discounts?: {
    id: string;
    name: string;
    kind: "percent" | "amount";
    value: number;
    applies_to: "sale" | "items";
    product_ids: string[];
    categories: string[];
    on: boolean;
    starts: number | null;
    ends: number | null;
  }[];
  helper_max_discount_pct?: number;
  gift_card_months?: number;
  layaway_cancel_fee?: { kind: "percent" | "amount"; value: number };
  reminder_days?: number[];
  reminders_on?: boolean;
  credit_block?: boolean;
  summary_phone?: string;
  auto_receipt_email?: boolean;
  auto_receipt_whatsapp?: boolean;
  etims_on?: boolean;
  etims_default_tax?: "A" | "B" | "C" | "D" | "E";
  pay_qr?: { type: "till" | "paybill" | "phone"; number: string; account: string };
  [key: string]: unknown;
}

/** The business record: one row per database, for its own business (it has no `business_id`). */
export interface Business {
  id: string;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
  name: string;
  phone: string;
  kra_pin: string;
  address: string;
  receipt_footer: string;
  currency: string;
  preset: string;
  modules: Record<string, boolean>;
  customer_fields: { id: string; label: string }[];
  vat_enabled: boolean;
  vat_rate: number;
  price_levels: { id: string; name: string }[];
  settings: BusinessSettings;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  [field: string]: any;
}

/** What a reader assumes for a settings key that is missing. */
export const settingDefaults = {
  helper_max_discount_pct: 10,
  gift_card_months: 12,
  reminder_days: [0, 3, 7] as number[],
  reminders_on: true,
  credit_block: false,
  summary_phone: "",
  auto_receipt_email: false,
  auto_receipt_whatsapp: false,
  etims_on: false,
} as const;

type DefaultedKey = keyof typeof settingDefaults;

/** A settings value, or its default when the business lacks it. */
export function businessSetting<K extends DefaultedKey>(
  business: { settings?: BusinessSettings | null } | null | undefined,
  key: K,
): (typeof settingDefaults)[K] {
  const v = business?.settings?.[key];
  if (v === undefined || v === null) {
    const d = settingDefaults[key];
    return (Array.isArray(d) ? [...d] : d) as (typeof settingDefaults)[K];
  }
  return v as (typeof settingDefaults)[K];
}

/** The eTIMS tax code of an item without its own: B when VAT is on, else D. */
export function etimsDefaultTax(business: Pick<Business, "vat_enabled" | "settings"> | null | undefined): string {
  return business?.settings?.etims_default_tax ?? (business?.vat_enabled ? "B" : "D");
}

/** A copy of the module switches of the custom business kind. */
export function defaultModules(): Record<string, boolean> {
  return customModules();
}

async function businessIdOnDevice(): Promise<string | undefined> {
  const id = await getMeta("business_id");
  return typeof id === "string" && id ? id : undefined;
}

export async function currentBusiness(): Promise<Business | undefined> {
  const id = await businessIdOnDevice();
  if (!id) return undefined;
  return (await currentDb().businesses.get(id)) as Business | undefined;
}

export interface SetupRequest {
  name: string;
  phone: string;
  industry: string;
  language: string;
  modules?: Record<string, boolean> | null;
  owner: OwnerContact;
  helperName?: string | null;
  country: string;
}

export async function createBusiness(req: SetupRequest): Promise<Business> {
  // A second business would orphan the first one's records and meta on this database.
  if (await businessIdOnDevice()) throw new Error(BUSINESS_EXISTS);
  const country = countryOf(req.country);
  const kind = kindPreset(req.industry, req.language, [], [], newId);
  const now = Date.now();
  const helperName = (req.helperName ?? "").trim();
  const owner: OwnerContact = {
    name: (req.owner?.name ?? "").trim(),
    whatsapp: req.owner?.whatsapp ?? "",
    email: (req.owner?.email ?? "").trim().toLowerCase(),
  };
  const settings: BusinessSettings = { country: country.code, owner };
  if (helperName) settings.set_up_by = { role: "helper", name: helperName, at: now };
  const business: Business = {
    id: newId(),
    name: (req.name ?? "").trim(),
    phone: (req.phone ?? "").trim() || nationalPhone(owner.whatsapp, country.code),
    kra_pin: "",
    address: "",
    receipt_footer: "",
    currency: country.currency,
    preset: kind.preset,
    modules: req.modules ? { ...req.modules } : kind.modules,
    customer_fields: kind.customer_fields,
    vat_enabled: false,
    vat_rate: country.vat || 16,
    price_levels: kind.price_levels,
    settings,
    created_at: now,
    updated_at: now,
    deleted_at: null,
  };

  await getDeviceCode();
  const db = currentDb();
  await writeTransaction(async () => {
    if (await businessIdOnDevice()) throw new Error(BUSINESS_EXISTS);
    await putRecord("businesses", business);
    await setMeta("business_id", business.id);
    await setMeta("role", "owner");
    await setMeta("user_name", helperName || owner.name);
    // Customers kept from before any business existed now belong to this one.
    const orphans = await db.customers.filter((c) => !c.business_id).toArray();
    for (const c of orphans) await putRecord("customers", { ...c, business_id: business.id, updated_at: now });
  });
  activateIndustry(business.preset);
  activateCountry(country.code);
  return business;
}

export type BusinessPatch = Partial<Omit<Business, "id">>;

/**
 * Changes the current business. A function patch is applied inside the write transaction to
 * the row as it stands there, so that a row pulled meanwhile, or another screen's change, is
 * not overwritten by a copy read earlier.
 */
export async function updateBusiness(patch: BusinessPatch | ((current: Business) => BusinessPatch)): Promise<Business> {
  let applied: BusinessPatch = {};
  const next = await writeTransaction(async () => {
    const cur = await currentBusiness();
    if (!cur) throw new Error(NO_BUSINESS);
    applied = typeof patch === "function" ? patch(structuredClone(cur)) : patch;
    const row: Business = { ...cur, ...applied, id: cur.id, updated_at: Date.now() };
    await putRecord("businesses", row);
    return row;
  });
  if ("preset" in applied) activateIndustry(next.preset);
  // A business that never had a country (a shop added without set-up) keeps the device's.
  if ("settings" in applied && isCountryCode(next.settings?.country)) activateCountry(next.settings.country!);
  return next;
}

/** Changes settings keys from the settings as they stand inside the write transaction. */
export function updateSettings(change: (settings: BusinessSettings) => BusinessSettings): Promise<Business> {
  return updateBusiness((cur) => ({ settings: change({ ...(cur.settings ?? {}) }) }));
}

/** Changes the business kind: its modules, and its customer fields and price levels merged. */
export function applyIndustry(kind: string, language: string): Promise<Business> {
  return updateBusiness((cur) => {
    const p = kindPreset(kind, language, cur.customer_fields ?? [], cur.price_levels ?? [], newId);
    return { preset: p.preset, modules: p.modules, customer_fields: p.customer_fields, price_levels: p.price_levels };
  });
}
