// A shop that buys from suppliers: every module on, milk in packets and cartons of 12 that
// tracks expiry, and one supplier. Served beside the built interface.
import { currentDb, setMeta } from "../../data/db";
import { moduleIds } from "../../lib/industries";
import { seedBusiness } from "./seed-business";

declare global {
  interface Window {
    suppliersSeeded?: string;
  }
}

async function seed(): Promise<string> {
  const { business: b, made } = await seedBusiness();
  if (!made) return b.id;
  const d = currentDb();
  const now = Date.now();
  const base = (id: string) => ({ id, business_id: b.id, created_at: now, updated_at: now, deleted_at: null });
  await d.businesses.update(b.id, { modules: Object.fromEntries(moduleIds.map((m) => [m, true])) });
  await d.products.bulkPut([
    {
      ...base("p-milk"), name: "Fresh Milk 500ml", barcode: "6161100000019", base_unit: "pkt", sell_price: 65, cost_price: 45, low_stock_level: 0,
      track_stock: true, units: [{ name: "carton", factor: 12, price: 750, barcode: "" }], level_prices: {}, track_expiry: true, tax_code: "", category: "Dairy",
    },
    {
      ...base("p-soda"), name: "Soda 300ml", barcode: "6001001", base_unit: "pc", sell_price: 60, cost_price: 30, low_stock_level: 0,
      track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Drinks",
    },
    {
      ...base("p-sugar"), name: "Sugar loose", barcode: "", base_unit: "kg", sell_price: 180, cost_price: 140, low_stock_level: 0,
      track_stock: true, units: [], level_prices: {}, track_expiry: false, tax_code: "", category: "Dry goods",
    },
  ]);
  await d.stock_movements.bulkPut(
    ["p-milk", "p-soda"].map((id) => ({ ...base(`m-${id}`), product_id: id, qty: 6, reason: "opening", ref_id: "", note: "", moved_at: now, expires_at: null, batch: "", created_by: "" })),
  );
  await d.suppliers.put({ ...base("s-brookside"), name: "Brookside Dairy", phone: "0722 100 200", notes: "Delivers on Mondays" });
  await setMeta("user_name", "Amani Otieno");
  await d.outbox.clear();
  return b.id;
}

seed().then(
  (id) => (window.suppliersSeeded = id),
  (error) => (window.suppliersSeeded = `failed: ${error}`),
);
