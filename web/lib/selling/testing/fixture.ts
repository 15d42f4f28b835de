// A small shop for the selling tests: a business with VAT, three products, one customer, and
// helpers to read back everything the database holds.
import { currentDb, setMeta, syncTables } from "../../../data/db";
import { installMemoryStorage } from "../../../data/testing/memory-storage";
import { resetDataForTests } from "../../../data/testing/reset";

export const T = new Date(2026, 0, 31, 10, 0, 0).getTime();

export const products = {
  sugar: {
    id: "p-sugar", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null,
    name: "Sugar", barcode: "", base_unit: "kg", sell_price: 150, cost_price: 120, low_stock_level: 5,
    track_stock: true, units: [{ name: "bag", factor: 50, price: 7000, barcode: "" }], level_prices: {},
    track_expiry: false, track_serial: false, warranty_months: 0, category: "",
  },
  tray: {
    id: "p-tray", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null,
    name: "Tray", barcode: "", base_unit: "pc", sell_price: 200, cost_price: 100, low_stock_level: 0,
    track_stock: false, units: [], level_prices: {}, track_expiry: false, track_serial: false, warranty_months: 0, category: "",
  },
  phone: {
    id: "p-phone", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null,
    name: "Phone", barcode: "", base_unit: "pc", sell_price: 5000, cost_price: 4000, low_stock_level: 0,
    track_stock: true, units: [], level_prices: {}, track_expiry: false, track_serial: true, warranty_months: 1, category: "",
  },
};

export const customer = {
  id: "c-achieng", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null,
  name: "Achieng", phone: "0712345678", email: "", notes: "", custom: {}, price_level: "", credit_limit: null,
};

/** A fresh device with the shop set up; nothing in the outbox. */
export async function openShop(opts: { vat?: boolean } = {}): Promise<void> {
  await resetDataForTests();
  installMemoryStorage();
  const db = currentDb();
  await setMeta("business_id", "biz");
  await setMeta("user_name", "Wanjiru");
  await setMeta("device_code", "AB");
  await db.businesses.put({
    id: "biz", created_at: 1, updated_at: 1, deleted_at: null, name: "Duka", currency: "KES",
    vat_enabled: opts.vat ?? true, vat_rate: 16, settings: { country: "KE" },
  } as never);
  await db.products.bulkPut(Object.values(products));
  await db.customers.put(customer);
}

/** Rows put straight into a table, as if synchronised from another phone: no outbox row. */
export async function seed(table: (typeof syncTables)[number], rows: object[]): Promise<void> {
  await currentDb().table(table).bulkPut(rows);
}

export type Dump = Record<string, Record<string, unknown>[]> & {
  outbox?: string[];
  counters?: Record<string, unknown>;
};

/**
 * Everything written since `openShop`: each table's rows (the fixture's own rows left out
 * unless they changed), the outbox as "table:id" in order, and the document counters.
 */
export async function dump(): Promise<Dump> {
  const db = currentDb();
  const out: Dump = {};
  for (const table of syncTables) {
    const rows = (await db.table(table).toArray()).filter((row) => row.updated_at !== 1);
    if (rows.length) out[table] = rows.sort((a, b) => a.created_at - b.created_at || order(a, b));
  }
  const outbox = await db.outbox.toArray();
  if (outbox.length) out.outbox = outbox.map((row) => `${row.table}:${row.record_id}`);
  const counters = (await db.meta.toArray()).filter((entry) => entry.key.startsWith("counter:"));
  if (counters.length) out.counters = Object.fromEntries(counters.map((entry) => [entry.key, entry.value]));
  return out;
}

// Rows written in one operation share their time; their content, not their random id, orders them.
function order(a: { id: string }, b: { id: string }): number {
  const ka = JSON.stringify({ ...a, id: "" });
  const kb = JSON.stringify({ ...b, id: "" });
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

export const base = (id: string, at = T) => ({ id, business_id: "biz", created_at: at, updated_at: at, deleted_at: null });
